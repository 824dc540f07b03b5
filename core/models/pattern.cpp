#include "core/models/pattern.h"

#include <algorithm>
#include <limits>

#include "core/codec/codec.h"

namespace orv {
namespace {

// The compact form every pattern is stored in ("[2,2,1]", "[]"), read without the JSON
// parser: a school's lessons are loaded many times a minute and most carry a pattern.
// Only texts that are plainly a valid array of integers in range are taken here: no
// white space, no leading zeros, at most 18 digits a number. Anything else, valid or
// not, is none, and the full parser decides.
std::optional<std::vector<std::int64_t>> parse_compact_pattern(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::int64_t> out;
  if (text.size() == 2) return out;
  out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  std::size_t i = 1;
  const std::size_t end = text.size() - 1;
  while (true) {
    const bool negative = text[i] == '-';
    if (negative) ++i;
    const std::size_t first_digit = i;
    std::int64_t value = 0;
    while (i < end && text[i] >= '0' && text[i] <= '9') {
      // A longer number is left to the full parser before it could overflow here.
      if (i - first_digit == 18) return std::nullopt;
      value = value * 10 + (text[i++] - '0');
    }
    const std::size_t digits = i - first_digit;
    if (digits == 0 || (digits > 1 && text[first_digit] == '0') || (negative && value == 0))
      return std::nullopt;
    out.push_back(negative ? -value : value);
    if (i == end) return out;
    if (text[i] != ',' || ++i == end) return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<std::int64_t>> parse_pattern(std::string_view text) {
  if (auto compact = parse_compact_pattern(text)) return compact;
  std::optional<Json> parsed = codec::parse_value(text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  const Json& value = *parsed;
  std::vector<std::int64_t> out;
  out.reserve(value.size());
  for (const Json& e : value) {
    if (e.is_number_integer() && !e.is_number_unsigned()) {
      out.push_back(e.get<std::int64_t>());
    } else if (e.is_number_unsigned() &&
               e.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      out.push_back(static_cast<std::int64_t>(e.get<std::uint64_t>()));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string pattern_to_json(const std::vector<std::int64_t>& pattern) { return Json(pattern).dump(); }

}  // namespace orv
