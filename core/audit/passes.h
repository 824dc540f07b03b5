#pragma once
// Small collection passes of the audit: the focus hours of its findings and the occupant
// keys of its resource-conflict step.
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/grid/placement_context.h"
#include "core/solver/input.h"

namespace orv::audit {

// The hours, in list order, that lie on `day`.
std::vector<std::int64_t> collect_matching_ids(const std::vector<std::int64_t>& hours, std::int64_t day);

// The hours, in list order, that lie on `day_a` or on `day_b`.
std::vector<std::int64_t> collect_hours_on_days(const std::vector<std::int64_t>& hours, std::int64_t day_a,
                                                std::int64_t day_b);
// The same over an ordered set of hours.
std::vector<std::int64_t> collect_ids_b(const std::set<std::int64_t>& hours, std::int64_t day_a, std::int64_t day_b);

// For each lesson of the list, in order, whose subject is in `subject_ids`: its hours in
// `hours_of` that lie on `day`, in that list's order. A lesson without an entry adds
// nothing.
std::vector<std::int64_t> collect_ids_via_lookup(
    std::int64_t day, const std::vector<solver::SolverLesson>& lessons, const std::set<std::int64_t>& subject_ids,
    const std::unordered_map<std::int64_t, std::vector<std::int64_t>>& hours_of);

// The occupant key of each class subject: its lesson group's complement when it belongs
// to one, else its own id. The lessons of one group so count once.
std::unordered_set<std::int64_t> insert_ids_into_set_c(const grid::PlacementContext& ctx,
                                                       const std::vector<std::int64_t>& class_subject_ids);

}  // namespace orv::audit
