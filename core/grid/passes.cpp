/*
 * Gathers small lists and a minimum out of the placement context and hour spans for the placement
 * check, without changing either.
 */
#include "core/grid/passes.h"

namespace orv::grid {

std::vector<std::int64_t> span_lengths(const std::set<std::pair<std::int64_t, std::int64_t>>& spans) {
  std::vector<std::int64_t> lengths;
  lengths.reserve(spans.size());
  // Hours of one day are consecutive codes, so 201 to 203 gives 3. Gaps inside a span count as
  // part of it.
  for (const auto& [first, last] : spans) lengths.push_back(last - first + 1);
  return lengths;
}

std::optional<std::int64_t> smallest_hour_in_range(const PlacementContext& ctx, std::int64_t subject_id,
                                                   std::int64_t lo, std::int64_t hi) {
  std::optional<std::int64_t> smallest;
  auto visit = [&](const std::vector<std::int64_t>& hours) {
    // The upper bound is left out: for lo 201 and hi 203 the hours 201 and 202 qualify, 203 does
    // not. The lists need no order, as every entry is compared.
    for (std::int64_t v : hours)
      if (lo <= v && v < hi && (!smallest || v < *smallest)) smallest = v;
  };
  visit(ctx.no_split_hours);
  if (auto it = ctx.subject_no_split_hours.find(subject_id); it != ctx.subject_no_split_hours.end()) visit(it->second);
  return smallest;
}

std::vector<std::int64_t> collect_ids_with_lookup(const PlacementContext& ctx,
                                                  const std::vector<std::int64_t>& teachers) {
  std::vector<std::int64_t> flagged;
  for (std::int64_t t : teachers)
    if (splits_same_teacher(ctx, t)) flagged.push_back(t);
  return flagged;
}

std::vector<std::int64_t> collect_ids_in_map(const PlacementContext& ctx, const std::vector<std::int64_t>& members) {
  std::vector<std::int64_t> classes;
  classes.reserve(members.size());
  for (std::int64_t m : members) {
    auto it = ctx.lessons.find(m);
    // The 0 keeps the result aligned with `members` index by index.
    classes.push_back(it == ctx.lessons.end() ? 0 : it->second.class_id);
  }
  return classes;
}

}  // namespace orv::grid
