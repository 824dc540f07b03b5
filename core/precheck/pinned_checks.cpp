/*
 * Groups the fixed hours by teacher, class and lesson and appends an issue to the run's list
 * wherever they break a rule. An hour number holds its day in the hundreds, so dividing by 100
 * gives the day on which the rules compare. The entry function at the end first builds the teacher
 * table, which the teacher rules read from the run, then goes through the classes, then handles
 * the gaps. The gap step takes the result of the shared gap check and uses its lesson set to avoid
 * naming a lesson twice.
 */
#include "core/precheck/pinned_checks.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "core/precheck/input_helpers.h"
#include "core/precheck/min_gap.h"
#include "core/precheck/shared_ops.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverLesson;

namespace {

// The daily and the consecutive-day rule name the lowest offending day, because the day map
// iterates in ascending order and both loops break at the first hit.
void check_teacher_pins(PrecheckRun& run) {
  for (const auto& [teacher, days] : run.teacher_pinned_days) {
    // The hours are a set, so two lessons fixed at the same hour count once. With a maximum of 2,
    // the hours 201, 202 and 203 give 3 > 2 and an issue, while exactly two hours pass.
    if (const auto max = teacher_daily_max_lesson_hour(run.input, teacher))
      for (const auto& [day, pinned] : days)
        if (static_cast<std::int64_t>(pinned.hours.size()) > *max) {
          run.issues.emplace_back(TeacherDailyMaxPinned{teacher, day, *max,
                                                        static_cast<std::int64_t>(pinned.hours.size()),
                                                        pinned.from_placement});
          break;
        }
    // A limit below 1 is ignored here. One day with a placed lesson is enough to set the placement
    // flag, since the count rests on all the days together.
    if (const auto max_days = teacher_max_days(run.input, teacher); max_days && *max_days >= 1) {
      const auto count = static_cast<std::int64_t>(days.size());
      const bool placed = std::any_of(days.begin(), days.end(), [](const auto& d) { return d.second.from_placement; });
      if (count > *max_days) run.issues.emplace_back(TeacherMaxDaysPinned{teacher, *max_days, count, placed});
    }
    if (teacher_no_consecutive_days(run.input, teacher))
      for (const auto& [day, pinned] : days)
        if (auto next = days.find(day + 1); next != days.end()) {
          run.issues.emplace_back(
              TeacherNoConsecutivePinned{teacher, day, day + 1, pinned.from_placement || next->second.from_placement});
          break;
        }
  }
}

struct SplitPinEntry {
  std::optional<std::int64_t> division_id;
  std::int64_t subject_id = 0;
  bool from_placement = false;
  std::optional<std::int64_t> student_group_id;
};

// Two entries clash when their subjects differ, unless they are different student groups of the
// same division. Subjects 4 and 9 in division 2 pass for groups 1 and 2, but clash if both have
// group 1 or if either lacks a division or group.
bool clash(const SplitPinEntry& a, const SplitPinEntry& b) {
  if (a.subject_id == b.subject_id) return false;
  return !(a.division_id && b.division_id && *a.division_id == *b.division_id && a.student_group_id &&
           b.student_group_id && *a.student_group_id != *b.student_group_id);
}

// The first clashing pair of the list.
std::optional<std::pair<const SplitPinEntry*, const SplitPinEntry*>> first_clash(const std::vector<SplitPinEntry>& list) {
  // The returned pointers refer into the list, so it must outlive them and must not grow
  // meanwhile; the callers search only after all entries are collected.
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (clash(list[i], list[j])) return std::pair{&list[i], &list[j]};
  return std::nullopt;
}

void check_class_split_pins(PrecheckRun& run, const SolverClass& c) {
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<SplitPinEntry>> by_teacher_day;
  std::map<std::pair<std::string, std::int64_t>, std::vector<SplitPinEntry>> by_group_day;
  const bool split_groups = split_class_lesson_groups(run.input);
  for (const auto& l : c.lessons) {
    if (l.assigned_lesson_hours.empty()) continue;
    const SplitPinEntry entry{l.division_id, l.lesson_id, l.assigned_from_placement, l.student_group_id};
    // The days come as a set, so a lesson fixed at 201 and 202 is entered once for day 2.
    for (std::int64_t day : collect_sorted_ids(l.assigned_lesson_hours)) {
      for (std::int64_t t : solver::lesson_teacher_ids(l))
        if (split_class_same_teacher_lessons(run.input, t)) by_teacher_day[{t, day}].push_back(entry);
      if (split_groups && l.lesson_group && !l.lesson_group->empty())
        by_group_day[{*l.lesson_group, day}].push_back(entry);
    }
  }
  // The map is ordered by teacher and then day, so the reported clash falls on the teacher's
  // lowest clashing day in this class, and later days are skipped.
  std::unordered_set<std::int64_t> teachers_done;
  for (const auto& [key, list] : by_teacher_day) {
    if (teachers_done.contains(key.first)) continue;
    if (auto pair = first_clash(list)) {
      teachers_done.insert(key.first);
      run.issues.emplace_back(SplitTeacherSameDayPinned{c.class_id, key.first, key.second, pair->first->subject_id,
                                                        pair->second->subject_id,
                                                        pair->first->from_placement || pair->second->from_placement});
    }
  }
  std::set<std::string> groups_done;
  for (const auto& [key, list] : by_group_day) {
    if (groups_done.contains(key.first)) continue;
    if (auto pair = first_clash(list)) {
      groups_done.insert(key.first);
      run.issues.emplace_back(SplitGroupSameDayPinned{c.class_id, key.second, pair->first->subject_id,
                                                      pair->second->subject_id,
                                                      pair->first->from_placement || pair->second->from_placement});
    }
  }
}

void check_min_gap_pins(PrecheckRun& run, const std::unordered_set<std::int64_t>& no_fit_lessons) {
  std::unordered_set<std::int64_t> groups_done;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons) {
      // Lessons already named by a no-fit issue are left out, so the same gap is not reported
      // twice.
      if (l.assigned_lesson_hours.empty() || l.pattern.empty() || no_fit_lessons.contains(l.class_lesson_id)) continue;
      const std::optional<std::int64_t> gap = resolve_pattern_min_gap(run.input, l);
      if (!gap || *gap < 1) continue;
      const std::set<std::int64_t> days = collect_sorted_ids(l.assigned_lesson_hours);
      std::optional<std::pair<std::int64_t, std::int64_t>> close;
      // Comparing neighbours in the sorted set is enough, since the closest two days are always
      // neighbours. A gap of 1 needs a difference of at least 2: days 2 and 3 are too close, days
      // 2 and 4 are not.
      for (auto it = days.begin(); it != days.end() && std::next(it) != days.end() && !close; ++it)
        if (*std::next(it) - *it <= *gap) close = std::pair{*it, *std::next(it)};
      if (!close) continue;
      const auto variants = build_day_lists(run.input, l);
      // The gap only matters between blocks, so a lesson without a variant of at least two entries
      // is skipped.
      if (std::none_of(variants.begin(), variants.end(), [](const HourList& v) { return v.size() >= 2; })) continue;
      const std::int64_t key = occupant_key(run.input, c.class_id, l);
      // Only negative keys are reported once; lessons with other keys each get their own issue.
      // The key is stored after a close pair was found, so a member whose days are fine does not
      // silence the others.
      if (key < 0 && !groups_done.insert(key).second) continue;
      run.issues.emplace_back(
          LessonMinGapPinned{c.class_id, l.lesson_id, *gap, close->first, close->second, l.assigned_from_placement});
    }
}

}  // namespace

// Hour 203 goes to day 2 of each teacher of the lesson. The placement flag is only ever switched
// on, so one placed lesson marks the whole day, whatever the order of the lessons.
TeacherPinnedDays build_teacher_pinned_days(const solver::SolverInput& input) {
  TeacherPinnedDays out;
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons)
      for (std::int64_t h : l.assigned_lesson_hours)
        for (std::int64_t t : solver::lesson_teacher_ids(l)) {
          PinnedDay& day = out[t][h / 100];
          day.hours.insert(h);
          day.from_placement = day.from_placement || l.assigned_from_placement;
        }
  return out;
}

// The teacher table must be filled before the teacher rules run. The loops move the issues out of
// the gap result but leave its lesson set intact, which the pin check between them still needs.
void check_pinned_hours(PrecheckRun& run) {
  run.teacher_pinned_days = build_teacher_pinned_days(run.input);
  check_teacher_pins(run);
  for (const auto& c : run.input.classes) check_class_split_pins(run, c);
  MinGapFitResult min_gap = check_min_gap_fit(run.input);
  run.counters.day_fit_cache_hits = min_gap.cache_hits;
  for (auto& issue : min_gap.no_fit) run.issues.emplace_back(std::move(issue));
  check_min_gap_pins(run, min_gap.no_fit_lessons);
  for (auto& issue : min_gap.overload) run.issues.emplace_back(std::move(issue));
}

}  // namespace orv::precheck
