/*
 * Checks the shape of a solver input and answers small questions about its lessons, hour lists and
 * block patterns. Hours are codes of day * 100 + period, and the arithmetic on them (adding 1 for
 * the next period, dividing by 100 for the day) relies on the ranges that input_is_well_formed
 * checks. Settings are resolved from the lesson to its subject to the global value.
 * collect_pairs_sorted yields the span order that pick_threshold_entry compares by rank, and
 * lesson_block_start_hours joins the class's hours with the fixed hours of other lessons from the
 * context.
 */
#include "core/precheck/input_helpers.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <unordered_set>

#include "core/precheck/shared_ops.h"

namespace orv::precheck {

using solver::SolverInput;
using solver::SolverLesson;
using solver::list_has_hour;

namespace {

// The first entry of a subject is the one that counts, even when it leaves a value unset that a
// later entry sets.
const solver::SolverLessonConfig* subject_config(const SolverInput& input, std::int64_t lesson_id) {
  for (const auto& c : input.lesson_config)
    if (c.lesson_id == lesson_id) return &c;
  return nullptr;
}

// A school hour the checks can step through: inside the week's codes, and not the last
// possible period of a day, so that hour + 1 never names the next day's period 0.
bool steppable_hour(std::int64_t h) { return h >= 0 && h <= 699 && h % 100 != 99; }

bool lesson_is_well_formed(const SolverLesson& l) {
  if (l.duration < 1 || l.pattern.empty()) return false;
  std::int64_t sum = 0;
  for (std::int64_t b : l.pattern) {
    // Rejected before the sum is compared, since a pattern such as [3, -1] would otherwise match a
    // duration of 2.
    if (b < 1) return false;
    sum += b;
  }
  return sum == l.duration;
}

}  // namespace

bool input_is_well_formed(const SolverInput& input) {
  for (std::int64_t h : input.school_hours)
    if (!steppable_hour(h)) return false;
  const std::unordered_set<std::int64_t> school(input.school_hours.begin(), input.school_hours.end());
  // Declared outside the class loop, so a class lesson id repeated in another class is found as
  // well.
  std::unordered_set<std::int64_t> class_ids, lesson_ids;
  for (const auto& c : input.classes) {
    if (!class_ids.insert(c.class_id).second) return false;
    const std::unordered_set<std::int64_t> class_hours(c.lesson_hours.begin(), c.lesson_hours.end());
    for (const auto& l : c.lessons) {
      if (!lesson_ids.insert(l.class_lesson_id).second) return false;
      if (!lesson_is_well_formed(l)) return false;
      // Both sets are needed: a class may list an hour that is not a school hour, and a school
      // hour may be missing from the class.
      for (std::int64_t h : l.assigned_lesson_hours)
        if (!school.contains(h) || !class_hours.contains(h)) return false;
    }
  }
  return true;
}

bool effective_split_two_hour_blocks(const SolverInput& input, const SolverLesson& lesson) {
  // A lesson's own false ends the search here; the subject and global values are then not read.
  if (lesson.split_two_hour_blocks) return *lesson.split_two_hour_blocks;
  if (const auto* c = subject_config(input, lesson.lesson_id); c && c->split_two_hour_blocks)
    return *c->split_two_hour_blocks;
  if (input.global_config && input.global_config->split_two_hour_blocks)
    return *input.global_config->split_two_hour_blocks;
  return false;
}

std::vector<HourList> build_day_lists(const SolverInput& input, const SolverLesson& lesson) {
  std::vector<HourList> out{lesson.pattern};
  // Only the exact pattern [2] gets the alternative; [2, 1] and [2, 2] keep their single entry.
  // The lesson's own pattern is always first, so the result is never empty.
  if (lesson.pattern == HourList{2} && effective_split_two_hour_blocks(input, lesson)) out.push_back({1, 1});
  return out;
}

std::optional<std::int64_t> resolve_pattern_min_gap(const SolverInput& input, const SolverLesson& lesson) {
  if (lesson.pattern_min_gap) return lesson.pattern_min_gap;
  if (const auto* c = subject_config(input, lesson.lesson_id); c && c->pattern_min_gap) return c->pattern_min_gap;
  if (input.global_config) return input.global_config->pattern_min_gap;
  return std::nullopt;
}

HourList lesson_teachers_main_first(const SolverLesson& lesson) {
  // Starts as a list of one element. With teacher_id 7 and teacher_ids 3, 7, 3 the result is 7, 3.
  HourList out{lesson.teacher_id};
  for (std::int64_t t : lesson.teacher_ids)
    if (!list_has_hour(out, t)) out.push_back(t);
  return out;
}

bool list_contains_entry(const solver::SolverLessonGroup& group, std::int64_t class_id, std::int64_t class_lesson_id,
                         std::int64_t lesson_id) {
  // Once a group lists class lesson ids, its subject and classes are ignored, even when the id is
  // not found.
  if (!group.class_lesson_ids.empty()) return list_has_hour(group.class_lesson_ids, class_lesson_id);
  return lesson_id == group.lesson_id && list_has_hour(group.classes, class_id);
}

std::vector<std::pair<std::int64_t, std::int64_t>> hour_runs(const HourList& hours) {
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  if (hours.empty()) return runs;
  HourList sorted = hours;
  std::sort(sorted.begin(), sorted.end());
  runs.emplace_back(sorted[0], sorted[0]);
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Hours 103, 101, 201, 102 give the runs (101, 103) and (201, 201). Days stay apart because a
    // well-formed week has no period 99, whose successor would be the next day's period 0.
    if (sorted[i] == runs.back().second + 1) runs.back().second = sorted[i];
    else runs.emplace_back(sorted[i], sorted[i]);
  }
  return runs;
}

std::vector<HourList> index_combinations(std::int64_t n, std::int64_t k) {
  std::vector<HourList> out;
  if (n < 0 || k < 0 || k > n) return out;
  HourList pick(static_cast<std::size_t>(k));
  std::iota(pick.begin(), pick.end(), 0);
  while (true) {
    // With k = 0 the empty pick is stored once, then i starts at -1 and the function returns.
    out.push_back(pick);
    // The rightmost position that can still move up, then everything after it follows.
    std::int64_t i = k - 1;
    while (i >= 0 && pick[i] == n - k + i) --i;
    if (i < 0) return out;
    // For n = 4 and k = 2, after [0, 3] the last position is at its maximum, so the first moves to
    // 1 and the reset below gives [1, 2].
    ++pick[i];
    for (std::int64_t j = i + 1; j < k; ++j) pick[j] = pick[j - 1] + 1;
  }
}

std::vector<std::pair<std::int64_t, std::int64_t>> collect_pairs_sorted(const HourList& hours) {
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> day_range;  // day -> (smallest, largest)
  for (std::int64_t h : hours) {
    // The first hour of a day opens the range as both its smallest and its largest; later ones can
    // only widen it.
    auto [it, fresh] = day_range.try_emplace(h / 100, h, h);
    if (!fresh) {
      it->second.first = std::min(it->second.first, h);
      it->second.second = std::max(it->second.second, h);
    }
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const auto& [day, range] : day_range) out.emplace_back(range.second - range.first + 1, day);
  // The map delivers days in ascending order and the stable sort keeps that order among equal
  // spans. Hours 101, 104, 203 give (4, 1), (1, 2).
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return out;
}

std::optional<std::pair<std::int64_t, std::int64_t>> pick_threshold_entry(
    const std::vector<std::pair<std::int64_t, std::int64_t>>& pairs, const HourList& blocks) {
  if (pairs.empty()) return std::nullopt;
  HourList sorted = blocks;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Must come before the comparison, which would read past the end of the blocks. Spans 3, 2, 1
    // against blocks 3, 2 return the third pair here.
    if (i == sorted.size()) return pairs[i];
    if (pairs[i].first > sorted[i]) return pairs[i];
  }
  // Each span fits its block. The result alone does not tell this case from a first pair that is
  // too long.
  return pairs[0];
}

HourList lesson_block_start_hours(const HourContext& context, const solver::SolverClass& cls,
                                  const SolverLesson& lesson, std::int64_t block, bool include_pinned) {
  const std::unordered_set<std::int64_t> blocked(lesson.blocked_lesson_hours.begin(), lesson.blocked_lesson_hours.end());
  HourList candidates;
  for (std::int64_t h : cls.lesson_hours)
    if (context.school_hour_set.contains(h) && !blocked.contains(h)) candidates.push_back(h);
  if (include_pinned) {
    // Own fixed hours join even when blocked; the set keeps those already listed from entering
    // twice. They are appended at the end, hence the sort.
    HourSet present(candidates.begin(), candidates.end());
    for (std::int64_t h : lesson.assigned_lesson_hours)
      if (present.insert(h).second) candidates.push_back(h);
    std::sort(candidates.begin(), candidates.end());
  }
  const HourSet candidate_set(candidates.begin(), candidates.end());
  const HourSet own_fixed(lesson.assigned_lesson_hours.begin(), lesson.assigned_lesson_hours.end());

  // Fixed hours of the class's other subjects, unless a parallel group of the same
  // division: those run beside this lesson.
  const bool grouped = lesson.division_id && lesson.student_group_id;
  HourSet class_fixed;
  for (const auto& other : cls.lessons) {
    // Another lesson of the same subject does not close an hour, matching the same-subject rule
    // for pins in the index.
    if (&other == &lesson || other.lesson_id == lesson.lesson_id) continue;
    if (grouped && other.division_id == lesson.division_id && other.student_group_id &&
        other.student_group_id != lesson.student_group_id)
      continue;
    class_fixed.insert(other.assigned_lesson_hours.begin(), other.assigned_lesson_hours.end());
  }

  // Fixed hours of the teachers' lessons in other classes, unless taught jointly with this
  // one in a lesson group.
  auto share_group = [&](std::int64_t other_class, const SolverLesson& other) {
    // Here the other lesson is tested with its own subject, so a group without listed lesson ids
    // needs both subjects to match.
    for (const auto& g : context.input.lesson_groups)
      if (list_contains_entry(g, cls.class_id, lesson.class_lesson_id, lesson.lesson_id) &&
          list_contains_entry(g, other_class, other.class_lesson_id, other.lesson_id))
        return true;
    return false;
  };
  HourSet teacher_fixed;
  for (std::int64_t t : lesson_teachers_main_first(lesson)) {
    auto it = context.teacher_lessons.find(t);
    if (it == context.teacher_lessons.end()) continue;
    for (const auto& [other_class, other] : it->second) {
      // Lessons of this class are left to class_fixed, which knows the exception for parallel
      // groups.
      if (other_class == cls.class_id || share_group(other_class, *other)) continue;
      teacher_fixed.insert(other->assigned_lesson_hours.begin(), other->assigned_lesson_hours.end());
    }
  }

  HourList starts;
  for (std::int64_t s : candidates) {
    bool whole = true;
    // A block of 3 at 102 needs 103 and 104 among the candidates; a block of 1 skips the loop.
    for (std::int64_t k = 1; k < block && whole; ++k) whole = candidate_set.contains(s + k);
    if (!whole) continue;
    if (!include_pinned && own_fixed.contains(s)) continue;
    // Only the start hour is tested here; the later hours of the block need only be candidates.
    if (class_fixed.contains(s) || teacher_fixed.contains(s)) continue;
    if (block >= 2) {
      bool crosses = false;
      // A no-split hour b stands for the boundary between b and b + 1. A block of 3 at 102 has
      // boundaries at 102 and 103 inside it, so b = 104 does not drop the start.
      for (std::int64_t b : lesson.nosplit_lesson_hours) crosses = crosses || (b >= s && b <= s + block - 2);
      if (crosses) continue;
    }
    starts.push_back(s);
  }
  return starts;
}

}  // namespace orv::precheck
