#pragma once
// The pre-check's index of one solver input, the hour sets that every phase reads, and
// the settings resolved once for all phases.
//
// Free hours of a lesson (lesson_free_hours): the class hours h, in class order, that
//   1. are school hours,
//   2. are not hard blocked for the lesson (soft blocked hours count as free),
//   3. hold no fixed lesson of the class except the same subject, or a parallel group
//      (same division, another set group) of the lesson's own division,
//   4. hold no fixed lesson of one of its teachers in another class, unless a lesson
//      group holds both lessons.
// Candidate hours: the free hours and the lesson's own fixed hours, whatever they are.
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/solver/input.h"

namespace orv::precheck {

using HourSet = std::unordered_set<std::int64_t>;

struct ClassPin {
  std::optional<std::int64_t> division_id;
  std::int64_t lesson_id = 0;
  std::optional<std::int64_t> student_group_id;
};

struct TeacherPin {
  std::int64_t class_id = 0, class_lesson_id = 0, lesson_id = 0;
};

template <class Pin>
using PinsByHour = std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, std::vector<Pin>>>;

// Every fixed hour of every lesson, under its class and under each of its teachers, in
// the order met (classes, lessons and fixed hours in input order).
struct PrecheckIndex {
  const solver::SolverInput& input;
  HourSet school_hours;
  PinsByHour<ClassPin> class_pins;      // class_id -> hour -> pins
  PinsByHour<TeacherPin> teacher_pins;  // teacher_id -> hour -> pins
};

// The index refers to `input`, which must outlive it.
PrecheckIndex index_solver_input(const solver::SolverInput& input);

// Rules 3 and 4 of the free hours at one hour; `teachers` are the lesson's teachers.
bool pins_leave_hour(const PrecheckIndex& index, const solver::SolverClass& cls, const solver::SolverLesson& lesson,
                     const std::vector<std::int64_t>& teachers, std::int64_t hour);

HourSet lesson_free_hours(const PrecheckIndex& index, const solver::SolverClass& cls, const solver::SolverLesson& lesson);

// The free hours and the lesson's fixed hours, ascending, each once.
std::vector<std::int64_t> candidate_hours(const PrecheckIndex& index, const solver::SolverClass& cls,
                                          const solver::SolverLesson& lesson);

// class_lesson_id -> candidate hours of every lesson (a later lesson with the same id
// replaces an earlier one).
using CandidateHourMap = std::unordered_map<std::int64_t, HourSet>;
CandidateHourMap candidate_hours_by_lesson(const PrecheckIndex& index);

// The class hours that are school hours and that at least one lesson of the class may
// use (not blocked for all of them); none for a class without lessons.
std::set<std::int64_t> class_available_hours(const HourSet& school_hours, const solver::SolverClass& cls);

// The class week: the class hours that are school hours, each once.
std::set<std::int64_t> class_week_hours(const std::vector<std::int64_t>& lesson_hours, const HourSet& school_hours);

// The occupant key of a lesson: -(k + 1) for the first lesson group k that holds it, else
// its class lesson id, so that the lessons of one group count as one occupant.
std::int64_t occupant_key(const solver::SolverInput& input, std::int64_t class_id, const solver::SolverLesson& lesson);

// Effective settings, resolved alike wherever a check needs them.
// A teacher's first settings entry when it sets the value, else the global value, else
// false.
bool split_class_same_teacher_lessons(const solver::SolverInput& input, std::int64_t teacher_id);
// Only a global value of true.
bool split_class_lesson_groups(const solver::SolverInput& input);
// A teacher's first settings entry when set, else the global value; a negative value
// means no limit.
std::optional<std::int64_t> teacher_daily_max_lesson_hour(const solver::SolverInput& input, std::int64_t teacher_id);
// The first settings entry of a teacher, if any.
const solver::SolverTeacherConfig* first_teacher_config(const solver::SolverInput& input, std::int64_t teacher_id);

// A teacher rule: the teacher's first settings entry when it sets the value, else the
// global value, else absent.
template <class T>
std::optional<T> teacher_setting(const solver::SolverInput& input, std::int64_t teacher_id,
                                 std::optional<T> solver::SolverTeacherConfig::*own,
                                 std::optional<T> solver::SolverGlobalConfig::*global) {
  if (const auto* c = first_teacher_config(input, teacher_id); c && c->*own) return c->*own;
  return input.global_config ? (*input.global_config).*global : std::nullopt;
}

// A teacher's first settings entry when it sets the value, else the global value.
std::optional<std::int64_t> teacher_max_days(const solver::SolverInput& input, std::int64_t teacher_id);
bool teacher_no_consecutive_days(const solver::SolverInput& input, std::int64_t teacher_id);

}  // namespace orv::precheck
