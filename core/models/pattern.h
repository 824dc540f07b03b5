#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A stored pattern text as a list of block lengths: a JSON array of 64-bit integers,
// white space allowed around it, nothing after it; anything else is no list.
std::optional<std::vector<std::int64_t>> parse_pattern(std::string_view text);

// The stored text of a pattern: compact JSON without spaces, "[2,2,1]"; "[]" when empty.
std::string pattern_to_json(const std::vector<std::int64_t>& pattern);

}  // namespace orv
