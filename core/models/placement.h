#pragma once
// Records of manual placement in the timetable grid: what the interface sends to place
// lessons and to put a grid back, and what the placement check answers for each hour.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/audit.h"
#include "core/models/schedule_rows.h"

namespace orv {

// --- Inputs -------------------------------------------------------------------------------

struct ScheduleAssignmentInput {
  std::int64_t class_subject_id = 0;
  std::int64_t hour = 0;  // HourCode; its range is the command's check
};
ORV_RECORD(ScheduleAssignmentInput, ORV_FIELD(class_subject_id), ORV_FIELD(hour));

// The whole grid of a version for the interface's undo steps; written by the snapshot
// command and read back unchanged. Each list holds flat (id, hour) pairs, ordered by hour
// and then id when written. The record takes lists of any length: an odd one is refused
// by the restoring command, before it writes anything.
struct GridSnapshot {
  std::vector<std::int64_t> assignments;      // class_subject_id, hour, ...
  std::vector<std::int64_t> class_locks;      // class_id, hour, ...
  std::vector<std::int64_t> teacher_locks;    // teacher_id, hour, ...
  std::vector<std::int64_t> classroom_locks;  // classroom_id, hour, ...
  std::string status;
};
ORV_RECORD(GridSnapshot,
           ORV_FIELD(assignments),
           ORV_FIELD(class_locks),
           ORV_FIELD(teacher_locks),
           ORV_FIELD(classroom_locks),
           ORV_FIELD(status));

// --- Blockers -----------------------------------------------------------------------------
// Reasons that forbid a placement; the placement commands also put them, in this form,
// into the details of the error with which they refuse one.

enum class LockScope { Class, Teacher, Classroom };
ORV_ENUM(LockScope, "class", "teacher", "classroom");

struct Blocker;

namespace blocker {
struct HourNotInSchoolHours {
  bool operator==(const HourNotInSchoolHours&) const = default;
};
struct HourNotInClassHours {
  std::int64_t class_id = 0;
  bool operator==(const HourNotInClassHours&) const = default;
};
struct TeacherNotAssigned {
  bool operator==(const TeacherNotAssigned&) const = default;
};
// The class already has lesson `class_subject_id` at the hour.
struct ClassBusy {
  std::int64_t class_id = 0;
  std::int64_t class_subject_id = 0;
  std::int64_t subject_id = 0;
  bool operator==(const ClassBusy&) const = default;
};
struct TeacherBusy {
  std::int64_t teacher_id = 0;
  std::int64_t class_subject_id = 0;
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  bool operator==(const TeacherBusy&) const = default;
};
struct ClassroomBusy {
  std::int64_t classroom_id = 0;
  std::int64_t class_subject_id = 0;
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  bool operator==(const ClassroomBusy&) const = default;
};
// The hour is locked empty for the class, teacher or classroom `entity_id`.
struct LockedEmpty {
  LockScope scope = LockScope::Class;
  std::int64_t entity_id = 0;
  bool operator==(const LockedEmpty&) const = default;
};
// A lesson that moves together with the tested one is blocked; `inner` is its own reason.
struct GroupMemberBlocked {
  std::int64_t class_id = 0;
  std::int64_t class_subject_id = 0;
  codec::Boxed<Blocker> inner;
  bool operator==(const GroupMemberBlocked&) const;
};
}  // namespace blocker

ORV_VARIANT_RECORD(blocker::HourNotInSchoolHours, "hour_not_in_school_hours");
ORV_VARIANT_RECORD(blocker::HourNotInClassHours, "hour_not_in_class_hours", ORV_FIELD(class_id));
ORV_VARIANT_RECORD(blocker::TeacherNotAssigned, "teacher_not_assigned");
ORV_VARIANT_RECORD(blocker::ClassBusy, "class_busy", ORV_FIELD(class_id), ORV_FIELD(class_subject_id),
                   ORV_FIELD(subject_id));
ORV_VARIANT_RECORD(blocker::TeacherBusy, "teacher_busy", ORV_FIELD(teacher_id), ORV_FIELD(class_subject_id),
                   ORV_FIELD(class_id), ORV_FIELD(subject_id));
ORV_VARIANT_RECORD(blocker::ClassroomBusy, "classroom_busy", ORV_FIELD(classroom_id), ORV_FIELD(class_subject_id),
                   ORV_FIELD(class_id), ORV_FIELD(subject_id));
ORV_VARIANT_RECORD(blocker::LockedEmpty, "locked_empty", ORV_FIELD(scope), ORV_FIELD(entity_id));

// A class rather than an alias, so that a group member's blocker can hold another one.
struct Blocker : std::variant<blocker::HourNotInSchoolHours, blocker::HourNotInClassHours, blocker::TeacherNotAssigned,
                              blocker::ClassBusy, blocker::TeacherBusy, blocker::ClassroomBusy, blocker::LockedEmpty,
                              blocker::GroupMemberBlocked> {
  using variant::variant;
  const variant& alternatives() const { return *this; }
};

inline bool blocker::GroupMemberBlocked::operator==(const GroupMemberBlocked& o) const {
  return class_id == o.class_id && class_subject_id == o.class_subject_id &&
         (*inner).alternatives() == (*o.inner).alternatives();
}

}  // namespace orv

template <>
struct orv::codec::Codec<orv::Blocker> {
  static OJson write(const Blocker& b) { return Codec<std::decay_t<decltype(b.alternatives())>>::write(b); }
  // Defined below, once the group member's blocker, which holds a Blocker, is declared.
  static void write_text(const Blocker& b, std::string& out);
};

namespace orv {

// Declared once Blocker is complete: the field list holds the box.
ORV_VARIANT_RECORD(blocker::GroupMemberBlocked, "group_member_blocked", ORV_FIELD(class_id),
                   ORV_FIELD(class_subject_id), ORV_FIELD(inner));

}  // namespace orv

inline void orv::codec::Codec<orv::Blocker>::write_text(const Blocker& b, std::string& out) {
  append_compact(b.alternatives(), out);
}

namespace orv {

// --- Warnings -----------------------------------------------------------------------------
// Findings that allow a placement but are shown to the user; each is reported once per
// check, hence the comparisons.

namespace warning {
// A blocked hour of a rule of the version (in manual placement it only warns); the
// owners the rule does not name are none. `soft`: the rule only asks to keep the hour free.
struct BlockedHour {
  ConstraintScope scope = ConstraintScope::Global;
  std::optional<std::int64_t> class_id;
  std::optional<std::int64_t> subject_id;
  std::optional<std::int64_t> teacher_id;
  bool soft = false;
  bool operator==(const BlockedHour&) const = default;
};
// More hours on the day than the largest block of the lesson's pattern.
struct PatternDayOverflow {
  std::int64_t day_hours = 0;
  std::int64_t max_block = 0;
  bool operator==(const PatternDayOverflow&) const = default;
};
struct PatternDaysExceeded {
  std::int64_t days = 0;
  std::int64_t max_days = 0;
  bool operator==(const PatternDaysExceeded&) const = default;
};
// The runs of consecutive hours (`spans`) do not match the pattern's blocks.
struct PatternBlockMismatch {
  std::vector<std::int64_t> pattern;
  std::vector<std::int64_t> spans;
  bool operator==(const PatternBlockMismatch&) const = default;
};
// A block would cross `hour`, a no-split hour of the subject or of the whole version.
struct NoSplitBoundary {
  std::int64_t hour = 0;
  bool operator==(const NoSplitBoundary&) const = default;
};
// `day_hours` counts the new hour too.
struct TeacherDailyMax {
  std::int64_t teacher_id = 0;
  std::int64_t daily_max = 0;
  std::int64_t day_hours = 0;
  bool operator==(const TeacherDailyMax&) const = default;
};
// The class has another subject of the same teacher on that day.
struct SplitSameTeacher {
  std::int64_t class_id = 0;
  std::int64_t teacher_id = 0;
  std::int64_t other_subject_id = 0;
  bool operator==(const SplitSameTeacher&) const = default;
};
// The class has another subject of the same subject group name on that day.
struct SplitGroupName {
  std::int64_t class_id = 0;
  std::int64_t other_subject_id = 0;
  bool operator==(const SplitGroupName&) const = default;
};
}  // namespace warning

ORV_VARIANT_RECORD(warning::BlockedHour, "blocked_hour", ORV_FIELD(scope), ORV_FIELD(class_id), ORV_FIELD(subject_id),
                   ORV_FIELD(teacher_id), ORV_FIELD(soft));
ORV_VARIANT_RECORD(warning::PatternDayOverflow, "pattern_day_overflow", ORV_FIELD(day_hours), ORV_FIELD(max_block));
ORV_VARIANT_RECORD(warning::PatternDaysExceeded, "pattern_days_exceeded", ORV_FIELD(days), ORV_FIELD(max_days));
ORV_VARIANT_RECORD(warning::PatternBlockMismatch, "pattern_block_mismatch", ORV_FIELD(pattern), ORV_FIELD(spans));
ORV_VARIANT_RECORD(warning::NoSplitBoundary, "no_split_boundary", ORV_FIELD(hour));
ORV_VARIANT_RECORD(warning::TeacherDailyMax, "teacher_daily_max", ORV_FIELD(teacher_id), ORV_FIELD(daily_max),
                   ORV_FIELD(day_hours));
ORV_VARIANT_RECORD(warning::SplitSameTeacher, "split_same_teacher", ORV_FIELD(class_id), ORV_FIELD(teacher_id),
                   ORV_FIELD(other_subject_id));
ORV_VARIANT_RECORD(warning::SplitGroupName, "split_group_name", ORV_FIELD(class_id), ORV_FIELD(other_subject_id));

using PlacementWarning =
    std::variant<warning::BlockedHour, warning::PatternDayOverflow, warning::PatternDaysExceeded,
                 warning::PatternBlockMismatch, warning::NoSplitBoundary, warning::TeacherDailyMax,
                 warning::SplitSameTeacher, warning::SplitGroupName>;

// --- Results ------------------------------------------------------------------------------

// The lesson group whose members are placed and removed together.
struct LessonGroupRef {
  std::int64_t lesson_group_id = 0;
  std::vector<std::int64_t> member_class_subject_ids;
  std::vector<std::int64_t> class_ids;
};
ORV_RECORD(LessonGroupRef, ORV_FIELD(lesson_group_id), ORV_FIELD(member_class_subject_ids), ORV_FIELD(class_ids));

// No blockers: the lesson may go to the hour.
struct PlacementCheck {
  std::vector<Blocker> blockers;
  std::vector<PlacementWarning> warnings;
};
ORV_RECORD(PlacementCheck, ORV_FIELD(blockers), ORV_FIELD(warnings));

// Only the hours with at least one blocker or warning are in `hours`.
struct LessonPlacements {
  std::int64_t class_subject_id = 0;
  std::optional<LessonGroupRef> group;
  std::map<std::int64_t, PlacementCheck> hours;
};
ORV_RECORD(LessonPlacements, ORV_FIELD(class_subject_id), ORV_FIELD(group), ORV_FIELD(hours));

ORV_RECORD(ScheduleAssignment,
           ORV_FIELD(id),
           ORV_FIELD(schedule_id),
           ORV_FIELD(class_subject_id),
           ORV_FIELD(hour),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// `created`: the lesson itself and the lessons placed with it.
struct PlacementResult {
  std::vector<ScheduleAssignment> created;
  std::vector<PlacementWarning> warnings;
};
ORV_RECORD(PlacementResult, ORV_FIELD(created), ORV_FIELD(warnings));

// What clearing the pins outside the school hours removed (`locks`: class locks).
struct ClearPinsResult {
  std::int64_t assignments = 0;
  std::int64_t locks = 0;
};
ORV_RECORD(ClearPinsResult, ORV_FIELD(assignments), ORV_FIELD(locks));

// What a restore wrote: placements, and class, teacher and classroom locks together.
struct RestoreCounts {
  std::uint64_t assignments = 0;
  std::uint64_t locks = 0;
};
ORV_RECORD(RestoreCounts, ORV_FIELD(assignments), ORV_FIELD(locks));

}  // namespace orv
