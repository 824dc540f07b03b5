#pragma once
// The days the blocks of a unit can take where they go on different days, any two more
// than a gap apart.
#include <array>
#include <optional>
#include <vector>

#include "engine/model.h"

namespace engine {

using DaySet = std::array<bool, kDays>;

// Per block, the days among its `usable` ones on which some spacing of all the blocks,
// each within its own usable days, puts it; none where the blocks cannot be spaced.
std::optional<std::vector<DaySet>> spaced_days(const std::vector<DaySet>& usable, int min_gap);

}  // namespace engine
