#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv {

// A stored pattern text as a list of block lengths: a JSON array of 64-bit integers,
// white space allowed around it, nothing after it; anything else is no list.
std::optional<std::vector<std::int64_t>> parse_pattern(std::string_view text);

}  // namespace orv
