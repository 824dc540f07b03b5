/*
 * Filters hour lists by day and gathers occupant keys for the audit's checks. The two list filters
 * keep order and repeats, and the other two hour collectors are built on them.
 */
#include "core/audit/passes.h"

namespace orv::audit {

std::vector<std::int64_t> collect_matching_ids(const std::vector<std::int64_t>& hours, std::int64_t day) {
  std::vector<std::int64_t> out;
  for (std::int64_t h : hours)
    if (grid::day_of(h) == day) out.push_back(h);
  return out;
}

std::vector<std::int64_t> collect_hours_on_days(const std::vector<std::int64_t>& hours, std::int64_t day_a,
                                                std::int64_t day_b) {
  std::vector<std::int64_t> out;
  for (std::int64_t h : hours)
    if (grid::day_of(h) == day_a || grid::day_of(h) == day_b) out.push_back(h);
  return out;
}

std::vector<std::int64_t> collect_ids_b(const std::set<std::int64_t>& hours, std::int64_t day_a, std::int64_t day_b) {
  // Copied from an ordered set, so the result comes out ascending.
  return collect_hours_on_days(std::vector<std::int64_t>(hours.begin(), hours.end()), day_a, day_b);
}

std::vector<std::int64_t> collect_ids_via_lookup(
    std::int64_t day, const std::vector<solver::SolverLesson>& lessons, const std::set<std::int64_t>& subject_ids,
    const std::unordered_map<std::int64_t, std::vector<std::int64_t>>& hours_of) {
  std::vector<std::int64_t> out;
  for (const solver::SolverLesson& l : lessons) {
    if (!subject_ids.contains(l.lesson_id)) continue;
    auto it = hours_of.find(l.class_lesson_id);
    if (it == hours_of.end()) continue;
    // Nothing is sorted or merged: two lessons at the same hour put it in twice, and a caller that
    // needs order has to sort.
    for (std::int64_t h : collect_matching_ids(it->second, day)) out.push_back(h);
  }
  return out;
}

std::unordered_set<std::int64_t> insert_ids_into_set_c(const grid::PlacementContext& ctx,
                                                       const std::vector<std::int64_t>& class_subject_ids) {
  std::unordered_set<std::int64_t> keys;
  // The set's size is the number of occupants: three lessons, two of them in one group, give 2
  // keys.
  for (std::int64_t id : class_subject_ids) keys.insert(grid::lesson_group_key(ctx, id));
  return keys;
}

}  // namespace orv::audit
