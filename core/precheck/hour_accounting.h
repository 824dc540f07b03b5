#pragma once
// Hour counts for the capacity checks and the flexibility analysis: what a class really
// needs when its divided groups run side by side, which teacher or classroom makes it
// need more, what each teacher must give and where, which joint-group resources would be
// counted twice, and the smallest set of a class's lessons that cannot all be placed.
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/precheck/index.h"
#include "core/precheck/issues.h"
#include "core/solver/input.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

struct ClassDemand {
  std::int64_t required = 0;
  std::optional<ClassCapacityCulprit> culprit;
};

// The durations of the lessons without a student group, plus per division the largest of
// one group's total and the hours that one teacher or classroom gives to the division's
// group lessons (a lesson group's lessons counted once). The culprit is the resource
// whose hours exceed its division's largest group total by the most (teachers first,
// then classrooms, each by division and id; an equal excess keeps the earlier). A lesson
// with a student group but no division counts nowhere.
ClassDemand class_week_demand(const solver::SolverInput& input, const solver::SolverClass& cls);

using IdPairSet = std::unordered_set<std::pair<std::int64_t, std::int64_t>, solver::IdPairHash>;

// (class_lesson_id, resource) of every lesson-group member after the first that shares a
// teacher or classroom with an earlier member of its group.
struct JointRepeats {
  IdPairSet teachers;
  IdPairSet classrooms;
};
JointRepeats build_input_lookup_maps(const solver::SolverInput& input);

struct TeacherHours {
  HourSet hours;          // where any of the teacher's lessons may be held
  std::int64_t load = 0;  // what the teacher must give, joint lessons once
};
std::map<std::int64_t, TeacherHours> build_resource_hours(const std::vector<solver::SolverClass>& classes,
                                                          const PrecheckIndex& index,
                                                          const IdPairSet& teacher_repeats);

// One lesson of a class for the room search: the hours it needs and the hours open to it.
struct LessonEntry {
  const solver::SolverLesson* lesson = nullptr;
  std::int64_t hours = 0;
  HourSet open_hours;
};

struct LessonSetWithoutRoom {
  Ids subject_ids;
  std::int64_t required = 0, available = 0;
  bool operator==(const LessonSetWithoutRoom&) const = default;
};

// When the entries need more hours than the union of their open hours holds.
std::optional<LessonSetWithoutRoom> lesson_set_without_room(const std::vector<LessonEntry>& entries);

// The smallest failing subset (of at least two) of a class's entries, the first in bit
// mask order among equals; divided groups are represented by one lesson per division
// (the one with the most blocks). Searched up to 12 entries; from 13 on the whole list is
// tested once.
std::optional<LessonSetWithoutRoom> smallest_lesson_set_without_room(const std::vector<LessonEntry>& entries);

}  // namespace orv::precheck
