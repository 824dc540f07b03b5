#pragma once
// Records of solving that cross the command interface: a placed lesson of an engine
// result and the scope of a solve.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"

namespace orv {

// One placed lesson. The engine writes it, the preview commands hand it to the
// interface, and the interface sends it back unchanged to be applied, so one form serves
// all three. A block of `lesson_hours` is [first, last], both included; its shape is
// checked where the hours are expanded, not here. Without hours, `lesson_hours` is none.
struct ScheduledLessonOutput {
  std::int64_t class_lesson_id = 0;  // the class subject
  std::int64_t class_id = 0;
  std::int64_t lesson_id = 0;  // the subject
  std::optional<std::int64_t> teacher_id;
  std::optional<std::int64_t> classroom_id;
  std::vector<std::int64_t> teacher_ids;
  std::vector<std::int64_t> classroom_ids;
  std::int64_t duration = 0;  // weekly hours
  std::optional<std::vector<std::vector<std::int64_t>>> lesson_hours;

  bool operator==(const ScheduledLessonOutput&) const = default;
};
ORV_RECORD(ScheduledLessonOutput,
           ORV_FIELD(class_lesson_id),
           ORV_FIELD(class_id),
           ORV_FIELD(lesson_id),
           ORV_FIELD(teacher_id),
           ORV_FIELD(classroom_id),
           ORV_FIELD(teacher_ids).defaulted(),
           ORV_FIELD(classroom_ids).defaulted(),
           ORV_FIELD(duration),
           ORV_FIELD(lesson_hours));

// `kind`: "teacher", "class" or "classroom" with an id, or "fill_unplaced". The words and
// the need of an id are the solve commands' checks, which answer a coded error.
struct SolveScopeArg {
  std::string kind;
  std::optional<std::int64_t> id;
};
ORV_RECORD(SolveScopeArg, ORV_FIELD(kind), ORV_FIELD(id));

}  // namespace orv
