#pragma once
// Small collection passes of the placement check and its readers.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/grid/placement_context.h"

namespace orv::grid {

// last - first + 1 of every [first, last] span, in the set's order.
std::vector<std::int64_t> span_lengths(const std::set<std::pair<std::int64_t, std::int64_t>>& spans);

// The smallest hour v with lo <= v < hi among the general no-split hours and those of
// the subject; none when no hour lies in the range.
std::optional<std::int64_t> smallest_hour_in_range(const PlacementContext& ctx, std::int64_t subject_id,
                                                   std::int64_t lo, std::int64_t hi);

// The teachers, in the given order, whose split-same-teacher rule is on.
std::vector<std::int64_t> collect_ids_with_lookup(const PlacementContext& ctx,
                                                  const std::vector<std::int64_t>& teachers);

// The class of each member lesson, 0 for a member the context does not know; one entry
// per member, in member order.
std::vector<std::int64_t> collect_ids_in_map(const PlacementContext& ctx, const std::vector<std::int64_t>& members);

}  // namespace orv::grid
