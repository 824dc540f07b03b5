/*
 * A single greedy pass: the indexes of the rows to fill are sorted by first hour, then each row
 * scans its candidates and keeps the smallest FillRank. Three containers local to the call carry
 * earlier choices into later rows: the hours taken, the hours given and the end of each teacher's
 * latest block. A choice is not revisited, so an early row can use up a candidate that a later row
 * needed. The result holds indexes into `rows`, so it is valid only while the rows and their
 * candidates keep their order.
 */
#include "core/substitution/fill_plan.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/substitution/candidates.h"

namespace orv::substitution {
namespace {

bool has_badge(const SubstituteCandidate& c, std::string_view badge) {
  return std::find(c.badges.begin(), c.badges.end(), badge) != c.badges.end();
}

}  // namespace

FillPlan plan_fill(const std::vector<SubstitutionDayRow>& rows, std::int64_t first_open_period) {
  std::vector<std::size_t> order;
  // The last two digits of an hour code are the period: 203 is period 3, left out when
  // first_open_period is 4.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].stale && rows[i].status == "pending" && rows[i].hour % 100 >= first_open_period) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rows[a].hour < rows[b].hour; });

  TeacherHours taken_hours;
  std::unordered_map<std::int64_t, std::int64_t> block_end, hours_given;
  FillPlan plan;
  for (std::size_t r : order) {
    const SubstitutionDayRow& row = rows[r];
    const std::int64_t n = std::max<std::int64_t>(row.hours, 1);
    std::optional<std::size_t> best;
    FillRank best_rank;
    for (std::size_t c = 0; c < row.candidates.size(); ++c) {
      const SubstituteCandidate& cand = row.candidates[c];
      bool taken = false;
      // Every hour of the block has to be free: hour 203 with 2 hours tests 203 and 204.
      for (std::int64_t i = 0; i < n && !taken; ++i) taken = taken_hours.contains(teacher_hour(cand.teacher_id, row.hour + i));
      if (taken) continue;
      const auto end = block_end.find(cand.teacher_id);
      const auto given_it = hours_given.find(cand.teacher_id);
      const std::int64_t given = given_it == hours_given.end() ? 0 : given_it->second;
      FillRank rank;
      // block_end is one past the last hour: a block of 2 hours from 203 ends at 205, so only a
      // row starting at 205 continues it.
      rank.continuity = end != block_end.end() && end->second == row.hour ? 0 : 1;
      rank.free_day = has_badge(cand, "free_day") ? 1 : 0;
      rank.duty = has_badge(cand, "duty") ? 0 : 1;
      // Gives 0 to 3, the class weighing more than the subject: class alone is 1, subject or group
      // alone is 2, neither is 3.
      rank.class_match = (has_badge(cand, "same_class") ? 0 : 2) +
                         (has_badge(cand, "same_subject") || has_badge(cand, "same_group") ? 0 : 1);
      rank.day_load = cand.day_lessons + given;
      rank.month_load = cand.month_subs + given;
      rank.code = cand.code;
      if (!best || rank < best_rank) {
        best = c;
        best_rank = std::move(rank);
      }
    }
    if (!best) {
      ++plan.pending;
      continue;
    }
    const std::int64_t t = row.candidates[*best].teacher_id;
    for (std::int64_t i = 0; i < n; ++i) taken_hours.insert(teacher_hour(t, row.hour + i));
    hours_given[t] += n;
    block_end[t] = row.hour + n;
    plan.assigned.push_back(FillChoice{r, *best});
  }
  return plan;
}

}  // namespace orv::substitution
