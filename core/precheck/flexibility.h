#pragma once
// How much room a timetable version leaves each teacher and class: what it must give, at
// how many hours that could happen, the hours pinned lessons already hold, and the other
// hours its lessons could take that its own blocked hours would close. The rules screen
// asks for it while blocked hours are painted. Pure; reads no table and never fails.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/precheck/hour_accounting.h"
#include "core/precheck/index.h"
#include "core/solver/build_input.h"
#include "core/solver/input.h"

namespace orv::precheck {

struct FlexibilityRow {
  std::int64_t id = 0;  // teacher id or class id
  std::int64_t load = 0;
  std::int64_t available = 0;
  std::vector<std::int64_t> fixed_hours;  // ascending
  std::vector<std::int64_t> own_hours;    // ascending, none of fixed_hours
  bool operator==(const FlexibilityRow&) const = default;
};

struct FlexibilityReport {
  std::vector<FlexibilityRow> teachers;  // ascending teacher id
  std::vector<FlexibilityRow> classes;   // input order, classes with lessons only
};

// The blocked hours of the version split by rule level, as hash sets. Every lesson has an
// entry by class lesson: the builder's list for it, else its blocked_lesson_hours.
struct ExcludedHours {
  std::unordered_map<std::int64_t, HourSet> by_class_lesson;
  std::unordered_map<std::int64_t, HourSet> by_teacher;
  std::unordered_map<std::int64_t, HourSet> by_class;
};
ExcludedHours excluded_hours(const solver::SolverInput& input, const solver::BlockedHourBreakdown& breakdown);

// The fixed pass keeps only hours that a pinned lesson holds; the free pass every hour
// the entity's lessons could take when its own blocked hours are left aside.
enum class FlexPass { Fixed, Free };

struct TeacherLesson {
  const solver::SolverClass* cls = nullptr;
  const solver::SolverLesson* lesson = nullptr;
  std::vector<std::int64_t> teachers;  // the lesson's teacher list
};
using TeacherLessonLists = std::map<std::int64_t, std::vector<TeacherLesson>>;

// Every lesson under each of its teachers, in input order.
TeacherLessonLists teacher_lesson_lists(const solver::SolverInput& input);

// The hours of one lesson, in class order, that pass the teacher hour filter for
// `teacher` in `pass`.
std::vector<std::int64_t> flexibility_lesson_hours(const PrecheckIndex& index, const TeacherLesson& entry,
                                                   const ExcludedHours& excluded, std::int64_t teacher,
                                                   FlexPass pass);

std::vector<FlexibilityRow> collect_teacher_flexibility(const TeacherLessonLists& lists, const PrecheckIndex& index,
                                                        const ExcludedHours& excluded,
                                                        const std::map<std::int64_t, TeacherHours>& resources);

std::vector<FlexibilityRow> collect_class_flexibility(const PrecheckIndex& index, const ExcludedHours& excluded);

FlexibilityReport compute_schedule_flexibility(const solver::SolverInput& input,
                                               const solver::BlockedHourBreakdown& breakdown);

}  // namespace orv::precheck
