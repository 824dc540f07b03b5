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

// One duty cell of a duty engine result. `day` counts across the whole cycle
// (week * 7 + weekday) when the roster's cycle is longer than a week.
struct DutyAssignmentOut {
  std::int64_t teacher_id = 0;
  std::int64_t day = 0;
  std::int64_t location_id = 0;

  bool operator==(const DutyAssignmentOut&) const = default;
};
ORV_RECORD(DutyAssignmentOut, ORV_FIELD(teacher_id), ORV_FIELD(day), ORV_FIELD(location_id));

// The engine's statistics of a partial solve, passed on unread. Every key may be left out.
struct PartialStats {
  std::int64_t total_hours = 0;
  std::int64_t placed_hours = 0;
  std::int64_t unplaced_hours = 0;
  std::int64_t unplaced_lessons = 0;
  std::int64_t incomplete_lessons = 0;
  std::int64_t dropped_lessons = 0;
  bool optimal = false;
  double bound_hours = 0;

  bool operator==(const PartialStats&) const = default;
};
ORV_RECORD(PartialStats,
           ORV_FIELD(total_hours).defaulted(),
           ORV_FIELD(placed_hours).defaulted(),
           ORV_FIELD(unplaced_hours).defaulted(),
           ORV_FIELD(unplaced_lessons).defaulted(),
           ORV_FIELD(incomplete_lessons).defaulted(),
           ORV_FIELD(dropped_lessons).defaulted(),
           ORV_FIELD(optimal).defaulted(),
           ORV_FIELD(bound_hours).defaulted());

// The engine's statistics of a compaction; only `mode` is looked at (it must be
// "compact", which an engine too old to compact never sends).
struct CompactStats {
  std::string mode;
  std::int64_t gaps_before = 0;
  std::int64_t gaps_after = 0;
  std::int64_t moved_hours = 0;
  std::int64_t moved_lessons = 0;
  bool optimal = false;
  std::int64_t gap_bound = 0;
  bool stage2 = false;

  bool operator==(const CompactStats&) const = default;
};
ORV_RECORD(CompactStats,
           ORV_FIELD(mode).defaulted(),
           ORV_FIELD(gaps_before).defaulted(),
           ORV_FIELD(gaps_after).defaulted(),
           ORV_FIELD(moved_hours).defaulted(),
           ORV_FIELD(moved_lessons).defaulted(),
           ORV_FIELD(optimal).defaulted(),
           ORV_FIELD(gap_bound).defaulted(),
           ORV_FIELD(stage2).defaulted());

// The answer of a partial solve: the engine's proposal, not yet stored. `status` is
// "partial" when the engine could not place everything, else "ok".
struct PartialPreview {
  std::string status;
  std::vector<ScheduledLessonOutput> lessons;
  PartialStats stats;
};
ORV_RECORD(PartialPreview, ORV_FIELD(status), ORV_FIELD(lessons), ORV_FIELD(stats));

// The answer of a compacting solve.
struct CompactPreview {
  std::vector<ScheduledLessonOutput> lessons;
  CompactStats stats;
};
ORV_RECORD(CompactPreview, ORV_FIELD(lessons), ORV_FIELD(stats));

// `kind`: "teacher", "class" or "classroom" with an id, or "fill_unplaced". The words and
// the need of an id are the solve commands' checks, which answer a coded error.
struct SolveScopeArg {
  std::string kind;
  std::optional<std::int64_t> id;
};
ORV_RECORD(SolveScopeArg, ORV_FIELD(kind), ORV_FIELD(id));

}  // namespace orv
