/*
 * Stateless helpers that the checks share: they convert and filter hour numbers, split or number
 * id lists, and collect the teachers named by the issues so far. Hours are read as day times 100
 * plus a position within the day, so consecutive numbers are consecutive hours only within one
 * hundred.
 */
#include "core/precheck/shared_ops.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "core/precheck/input_helpers.h"

namespace orv::precheck {

// The context stores pointers to the lessons, so the input must outlive it and its lesson lists
// must not change. Only lessons with fixed hours are listed, under each of their teachers.
HourContext build_hour_context(const solver::SolverInput& input) {
  HourContext context{input, HourSet(input.school_hours.begin(), input.school_hours.end()), {}};
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) {
      if (l.assigned_lesson_hours.empty()) continue;
      for (std::int64_t t : lesson_teachers_main_first(l)) context.teacher_lessons[t].emplace_back(c.class_id, &l);
    }
  return context;
}

// Returns the distinct days of the hours, ascending: 101, 102 and 305 give 1 and 3.
std::set<std::int64_t> collect_sorted_ids(std::span<const std::int64_t> hours) {
  std::set<std::int64_t> days;
  for (std::int64_t h : hours) days.insert(h / 100);
  return days;
}

std::int64_t longest_hour_run(std::span<const std::int64_t> hours) {
  if (hours.empty()) return 0;
  std::vector<std::int64_t> sorted(hours.begin(), hours.end());
  std::sort(sorted.begin(), sorted.end());
  std::int64_t best = 1, run = 1;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const std::int64_t d = sorted[i - 1], e = sorted[i];
    // The day comparison stops a run at the end of a day: 199 and 200 are consecutive numbers but
    // lie on days 1 and 2. The hours 101, 102 and 104 give a longest run of 2.
    run = (e == d + 1 && e / 100 == d / 100) ? run + 1 : 1;
    best = std::max(best, run);
  }
  return best;
}

// Covers just the issue kinds listed here, unlike teachers_in_issues, which accepts any kind with
// a teacher id.
std::unordered_set<std::int64_t> reported_teacher_ids(const PrecheckIssues& issues) {
  std::unordered_set<std::int64_t> ids;
  for (const PrecheckIssue& issue : issues) {
    if (const auto* i = std::get_if<TeacherCapacity>(&issue)) ids.insert(i->teacher_id);
    else if (const auto* i = std::get_if<TeacherDailyMax>(&issue)) ids.insert(i->teacher_id);
    else if (const auto* i = std::get_if<TeacherMaxDaysInfeasible>(&issue)) ids.insert(i->teacher_id);
    else if (const auto* i = std::get_if<TeacherNoConsecutiveDaysInfeasible>(&issue)) ids.insert(i->teacher_id);
    else if (const auto* i = std::get_if<PinnedConflict>(&issue); i && i->resource == PinnedResource::Teacher)
      ids.insert(i->entity_id);
  }
  return ids;
}

// Cuts the bytes into rows, adds up the given positions in each row and returns the distinct
// totals, ascending. Bytes 1 2 3 4 0 1 with row length 3 and positions 0 and 2 give 4 and 5. No
// bytes give an empty list, not a null result.
std::optional<std::vector<std::int64_t>> list_chunk_sums(std::span<const std::uint8_t> bytes, std::int64_t row_length,
                                                         std::span<const std::int64_t> positions,
                                                         std::int64_t largest_total) {
  if (row_length < 1 || largest_total < 0) return std::nullopt;
  std::vector<bool> seen(static_cast<std::size_t>(largest_total) + 1, false);
  const std::size_t r = static_cast<std::size_t>(row_length);
  for (std::size_t start = 0; start < bytes.size(); start += r) {
    const std::span<const std::uint8_t> row = bytes.subspan(start, std::min(r, bytes.size() - start));
    std::int64_t total = 0;
    for (std::int64_t p : positions) {
      // The last row may be shorter than the others, and a position beyond its end fails the whole
      // call.
      if (p < 0 || static_cast<std::size_t>(p) >= row.size()) return std::nullopt;
      total += row[static_cast<std::size_t>(p)];
    }
    // The total indexes the table of seen totals, so the limit must be tested before the write.
    if (total > largest_total) return std::nullopt;
    seen[static_cast<std::size_t>(total)] = true;
  }
  std::vector<std::int64_t> totals;
  for (std::size_t t = 0; t < seen.size(); ++t)
    if (seen[t]) totals.push_back(static_cast<std::int64_t>(t));
  return totals;
}

// Keeps a start only if every hour of its block is usable. With length 2 and usable hours 101, 102
// and 104, start 101 stays and 102 goes, since 103 is missing. A length below 1 leaves the list as
// it is.
void filter_block_starts(std::vector<std::int64_t>& starts, std::int64_t length, const HourSet& usable) {
  if (length < 1) return;
  std::erase_if(starts, [&](std::int64_t s) {
    if (usable.empty()) return true;
    for (std::int64_t k = 0; k < length; ++k)
      if (!usable.contains(s + k)) return true;
    return false;
  });
}

// An id goes first only if it is in both the set and the key's entry; without an entry, all ids go
// second. Both lists keep the input order.
std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> partition_ids(
    std::vector<std::int64_t> ids, const std::set<std::int64_t>& in_set,
    const std::map<std::int64_t, std::set<std::int64_t>>& by_key, std::int64_t key) {
  std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> out;
  const auto entry = by_key.find(key);
  for (std::int64_t x : ids) {
    const bool inside = in_set.contains(x) && entry != by_key.end() && entry->second.contains(x);
    (inside ? out.first : out.second).push_back(x);
  }
  return out;
}

std::unordered_map<std::int64_t, std::int64_t> position_map(std::span<const std::int64_t> ids, std::int64_t first) {
  std::unordered_map<std::int64_t, std::int64_t> positions;
  // A repeated id keeps its first position, since emplace does not overwrite: ids 7, 9, 7 counted
  // from 1 give 7 at 1 and 9 at 2.
  for (std::size_t i = 0; i < ids.size(); ++i) positions.emplace(ids[i], first + static_cast<std::int64_t>(i));
  return positions;
}

std::unordered_set<std::int64_t> teachers_in_issues(const PrecheckIssues& issues) {
  std::unordered_set<std::int64_t> ids;
  for (const PrecheckIssue& issue : issues)
    std::visit(
        [&](const auto& i) {
          using I = std::decay_t<decltype(i)>;
          // This kind keeps its id in entity_id, which is a teacher only for that resource. The
          // other branches are chosen at compile time by the type of teacher_id, optional or
          // plain, and kinds without one add nothing.
          if constexpr (std::is_same_v<I, PinnedConflict>) {
            if (i.resource == PinnedResource::Teacher) ids.insert(i.entity_id);
          } else if constexpr (requires { i.teacher_id.has_value(); }) {
            if (i.teacher_id) ids.insert(*i.teacher_id);
          } else if constexpr (requires { ids.insert(i.teacher_id); }) {
            ids.insert(i.teacher_id);
          }
        },
        issue);
  return ids;
}

}  // namespace orv::precheck
