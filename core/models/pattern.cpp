#include "core/models/pattern.h"

#include <limits>

#include "core/codec/codec.h"

namespace orv {

std::optional<std::vector<std::int64_t>> parse_pattern(std::string_view text) {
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
