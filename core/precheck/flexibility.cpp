/*
 * Works out, per teacher and per class, which hours are held by fixed lessons and which further
 * hours are open. Both kinds of row come from two passes over the lessons: the fixed pass admits
 * only hours a lesson already holds, and the free pass also admits unheld hours that get through
 * the exclusion tests. compute_schedule_flexibility prepares the index, the resource table and the
 * exclusion sets, and the two collect functions turn them into rows through make_row.
 */
#include "core/precheck/flexibility.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "core/solver/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;
using solver::list_has_hour;

namespace {

// hours_of returns a reference, so a missing key needs an empty set that outlives the call.
const HourSet kNoHours;

const HourSet& hours_of(const std::unordered_map<std::int64_t, HourSet>& map, std::int64_t key) {
  auto it = map.find(key);
  return it == map.end() ? kNoHours : it->second;
}

std::unordered_map<std::int64_t, HourSet> to_sets(const std::unordered_map<std::int64_t, std::vector<std::int64_t>>& lists) {
  std::unordered_map<std::int64_t, HourSet> out;
  out.reserve(lists.size());
  for (const auto& [key, hours] : lists) out.emplace(key, HourSet(hours.begin(), hours.end()));
  return out;
}

// Whether another teacher of the lesson, or the class itself, closes an hour that the
// lesson does not hold already. The row's own teacher closes every such hour in the
// fixed pass and none in the free pass.
bool others_close_hour(const TeacherLesson& entry, const ExcludedHours& excluded, std::int64_t teacher, FlexPass pass,
                       std::int64_t h) {
  if (hours_of(excluded.by_class, entry.cls->class_id).contains(h)) return true;
  for (std::int64_t j : entry.teachers) {
    // In the row of teacher 7, for a lesson shared with teacher 9, an hour excluded by 9 is closed
    // in both passes, while one excluded only by 7 stays open in the free pass. Returning true in
    // the fixed pass is what limits that pass to held hours.
    if (j == teacher) {
      if (pass == FlexPass::Fixed) return true;
      continue;
    }
    if (hours_of(excluded.by_teacher, j).contains(h)) return true;
  }
  return false;
}

// The row: fixed = the fixed pass, own = the free pass without the fixed hours.
FlexibilityRow make_row(std::int64_t id, std::int64_t load, std::int64_t available, const std::set<std::int64_t>& free,
                        const std::set<std::int64_t>& fixed) {
  FlexibilityRow row{id, load, available, {fixed.begin(), fixed.end()}, {}};
  // set_difference needs both ranges sorted, which std::set provides. Free {1, 2, 3} and fixed {2}
  // give own_hours {1, 3}.
  std::set_difference(free.begin(), free.end(), fixed.begin(), fixed.end(), std::back_inserter(row.own_hours));
  return row;
}

// The class hour filter: some lesson of the class does not exclude h and either holds it
// or, in the free pass, has no teacher who excludes it.
bool class_hour_passes(const SolverClass& cls, const ExcludedHours& excluded, FlexPass pass, std::int64_t h) {
  for (const SolverLesson& l : cls.lessons) {
    // The lesson's own exclusion comes first, so it rules out even an hour the lesson holds;
    // another lesson of the class can still let the hour pass.
    if (hours_of(excluded.by_class_lesson, l.class_lesson_id).contains(h)) continue;
    if (list_has_hour(l.assigned_lesson_hours, h)) return true;
    if (pass == FlexPass::Free) {
      const std::vector<std::int64_t> teachers = solver::lesson_teacher_ids(l);
      // A lesson with no teachers passes this test, as none_of is true on an empty list.
      if (std::none_of(teachers.begin(), teachers.end(),
                       [&](std::int64_t t) { return hours_of(excluded.by_teacher, t).contains(h); }))
        return true;
    }
  }
  return false;
}

FlexibilityRow build_class_flexibility_row(const PrecheckIndex& index, const SolverClass& cls,
                                           const ExcludedHours& excluded) {
  std::set<std::int64_t> free, fixed;
  for (std::int64_t h : cls.lesson_hours) {
    if (!index.school_hours.contains(h)) continue;
    // An hour that passes the fixed test passes the free one too, since a held hour is accepted
    // before the pass is looked at; fixed is thus a subset of free.
    if (class_hour_passes(cls, excluded, FlexPass::Fixed, h)) fixed.insert(h);
    if (class_hour_passes(cls, excluded, FlexPass::Free, h)) free.insert(h);
  }
  const auto available = static_cast<std::int64_t>(class_available_hours(index.school_hours, cls).size());
  return make_row(cls.class_id, class_week_demand(index.input, cls).required, available, free, fixed);
}

}  // namespace

ExcludedHours excluded_hours(const SolverInput& input, const solver::BlockedHourBreakdown& breakdown) {
  ExcludedHours out{{}, to_sets(breakdown.by_teacher), to_sets(breakdown.by_class)};
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) {
      auto it = breakdown.by_lesson.find(l.class_lesson_id);
      // A lesson missing from the breakdown falls back on its own blocked hours; one present with
      // an empty list keeps the empty list.
      const std::vector<std::int64_t>& hours = it != breakdown.by_lesson.end() ? it->second : l.blocked_lesson_hours;
      out.by_class_lesson[l.class_lesson_id] = HourSet(hours.begin(), hours.end());
    }
  return out;
}

TeacherLessonLists teacher_lesson_lists(const SolverInput& input) {
  TeacherLessonLists out;
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) {
      std::vector<std::int64_t> teachers = solver::lesson_teacher_ids(l);
      // A lesson with two teachers is entered under both, with the full teacher list so that
      // others_close_hour can tell the row's teacher from the rest. The entries point into input,
      // which has to outlive them.
      for (std::int64_t t : teachers) out[t].push_back(TeacherLesson{&c, &l, teachers});
    }
  return out;
}

std::vector<std::int64_t> flexibility_lesson_hours(const PrecheckIndex& index, const TeacherLesson& entry,
                                                   const ExcludedHours& excluded, std::int64_t teacher,
                                                   FlexPass pass) {
  const SolverLesson& lesson = *entry.lesson;
  const HourSet& rule_blocked = hours_of(excluded.by_class_lesson, lesson.class_lesson_id);
  std::vector<std::int64_t> out;
  for (std::int64_t h : entry.cls->lesson_hours) {
    if (!index.school_hours.contains(h) || rule_blocked.contains(h)) continue;
    // A held hour skips the teacher and class exclusions but not the lesson's own, which were
    // tested just above. The pin test comes last and applies to held hours as well.
    if (!list_has_hour(lesson.assigned_lesson_hours, h) && others_close_hour(entry, excluded, teacher, pass, h)) continue;
    if (pins_leave_hour(index, *entry.cls, lesson, entry.teachers, h)) out.push_back(h);
  }
  return out;
}

std::vector<FlexibilityRow> collect_teacher_flexibility(const TeacherLessonLists& lists, const PrecheckIndex& index,
                                                        const ExcludedHours& excluded,
                                                        const std::map<std::int64_t, TeacherHours>& resources) {
  std::vector<FlexibilityRow> rows;
  rows.reserve(lists.size());
  for (const auto& [teacher, entries] : lists) {
    // The sets merge the hours of the teacher's lessons, so an hour open to two lessons counts
    // once.
    std::set<std::int64_t> free, fixed;
    for (const TeacherLesson& entry : entries) {
      for (std::int64_t h : flexibility_lesson_hours(index, entry, excluded, teacher, FlexPass::Free)) free.insert(h);
      for (std::int64_t h : flexibility_lesson_hours(index, entry, excluded, teacher, FlexPass::Fixed)) fixed.insert(h);
    }
    // Both tables are built over the same lessons and teacher lists.
    const TeacherHours& resource = resources.at(teacher);
    // The load and the available count come from the resource table, not from the two passes, so
    // available need not equal the number of fixed and own hours together.
    rows.push_back(make_row(teacher, resource.load, static_cast<std::int64_t>(resource.hours.size()), free, fixed));
  }
  return rows;
}

std::vector<FlexibilityRow> collect_class_flexibility(const PrecheckIndex& index, const ExcludedHours& excluded) {
  std::vector<FlexibilityRow> rows;
  // Classes without lessons get no row, so the result can be shorter than the class list.
  for (const SolverClass& c : index.input.classes)
    if (!c.lessons.empty()) rows.push_back(build_class_flexibility_row(index, c, excluded));
  return rows;
}

FlexibilityReport compute_schedule_flexibility(const SolverInput& input, const solver::BlockedHourBreakdown& breakdown) {
  const PrecheckIndex index = index_solver_input(input);
  const JointRepeats repeats = build_input_lookup_maps(input);
  // The teacher repeats are found over the whole input and feed the resource table, so they have
  // to be computed before it.
  const std::map<std::int64_t, TeacherHours> resources = build_resource_hours(input.classes, index, repeats.teachers);
  const ExcludedHours excluded = excluded_hours(input, breakdown);
  return {collect_teacher_flexibility(teacher_lesson_lists(input), index, excluded, resources),
          collect_class_flexibility(index, excluded)};
}

}  // namespace orv::precheck
