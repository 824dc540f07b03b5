#pragma once
// The teacher supply: how many of the hours to be taught can be covered at once, when a
// teacher gives one lesson an hour, a class (or class group) takes one lesson an hour and
// a lesson puts at most one block on a day; and, when every other check is silent,
// teacher_supply_shortage for the smallest set of days (one to three) that shows a
// shortage in the classes without a free hour, else for the whole week.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/precheck/run_state.h"

namespace orv::precheck {

struct SupplyCount {
  std::int64_t need = 0, avail = 0;
  bool operator==(const SupplyCount&) const = default;
};

// Without a window `need` is the durations of the lessons taking part; with one, the
// class hours inside it.
SupplyCount count_teacher_supply(const solver::SolverInput& input, const CandidateHourMap& usable,
                                 const HourSet& class_hours, const HourSet* window,
                                 const std::unordered_set<std::int64_t>* classes);

// The classes without a free hour: every lesson whole-class with a pattern that sums to
// its duration, and as many class hours that are school hours as their durations.
std::unordered_set<std::int64_t> exact_fit_class_ids(const std::vector<solver::SolverClass>& classes, const HourSet& school);

// The day sets the shortage is looked for on, in the order tried: every single day, then
// every pair, then every triple of the (ascending) week days, each size in lexicographic
// order.
std::vector<Ids> supply_day_sets(const Ids& days);

// Appends teacher_supply_shortage when the list is still empty.
void check_teacher_supply(PrecheckRun& run);

}  // namespace orv::precheck
