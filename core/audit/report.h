/*
 * Defines the records an audit hands out and registers them with the codec. Checks raise findings
 * as plain aggregates, AuditFinding holds one of any kind, and AuditReport joins the list with the
 * summary and the rows. A kind lives in three places that have to agree: its struct, its entry in
 * the variant and its ORV_VARIANT_RECORD line. The checks fill the structs by position, so field
 * order binds them too: two neighbouring integers swapped would still compile.
 */
#pragma once
// The audit report of one placed timetable version, and its JSON form.
//
// A finding is one record of a fixed kind that carries only ids, counts, hour codes and a
// few fixed words; the interface words it. Its JSON object starts with "kind", then the
// record's fields in declaration order, then "focus" (where the interface should look).
// Every field is always written: an absent optional id as null. The kinds are listed in
// AuditFinding in their fixed order; the report keeps the findings in the order the
// checks raised them.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/audit.h"

namespace orv::audit {

using Ids = std::vector<std::int64_t>;
using OptId = std::optional<std::int64_t>;

// entity_id has to be read together with view: it is a class id under Class, a teacher id under
// Teacher and a classroom id under Classroom. hours may be empty, which leaves just the timetable
// to show.
struct AuditFocus {
  FocusView view = FocusView::Class;
  std::int64_t entity_id = 0;
  Ids hours;
  bool operator==(const AuditFocus&) const = default;
};

namespace finding {

// lesson_missing and lesson_over: placed on-grid hours against the weekly hours.
template <int Kind>
struct HourCount {
  // Kind does nothing but make two distinct types of one layout, so that the variant and summarize
  // can tell them apart. LessonMissing is raised with placed below needed, LessonOver with placed
  // above; equal counts raise neither.
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0, placed = 0, needed = 0;
  AuditFocus focus;
  bool operator==(const HourCount&) const = default;
};
using LessonMissing = HourCount<0>;
using LessonOver = HourCount<1>;

// These hours are not part of placed in HourCount: a lesson that needs 4 hours, with 3 on the grid
// and 1 off it, raises this record and a LessonMissing with placed 3.
struct OffGrid {
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0;
  Ids hours;
  AuditFocus focus;
  bool operator==(const OffGrid&) const = default;
};

struct NoTeacher {
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0;
  AuditFocus focus;
  bool operator==(const NoTeacher&) const = default;
};

// One record per class, with the hours ascending. A lock counts when its hour is off the class's
// grid and no lesson of the class is placed there.
struct LockOffGrid {
  std::int64_t class_id = 0;
  Ids hours;
  AuditFocus focus;
  bool operator==(const LockOffGrid&) const = default;
};

// class_subject_ids holds every lesson of the class at that hour, ascending and without repeats,
// also those that could share it with some of the others.
struct ClassConflict {
  std::int64_t class_id = 0, hour = 0;
  Ids class_subject_ids;
  AuditFocus focus;
  bool operator==(const ClassConflict&) const = default;
};

// Lessons are named one by one although a lesson group counts as one occupant, so the list can be
// longer than the number of occupants.
struct TeacherConflict {
  std::int64_t teacher_id = 0, hour = 0;
  Ids class_subject_ids;
  AuditFocus focus;
  bool operator==(const TeacherConflict&) const = default;
};

struct ClassroomConflict {
  std::int64_t classroom_id = 0, hour = 0;
  Ids class_subject_ids;
  AuditFocus focus;
  bool operator==(const ClassroomConflict&) const = default;
};

// Names the classes of the group, not its lessons. subject_id is that of the first member, or 0
// when the context does not know that lesson.
struct GroupSplit {
  std::int64_t subject_id = 0;
  Ids class_ids;
  AuditFocus focus;
  bool operator==(const GroupSplit&) const = default;
};

// class_id and the focus hours are those of the first lesson in the list; where the others are
// placed is not recorded.
struct ParallelSplit {
  std::int64_t class_id = 0;
  Ids class_subject_ids;
  AuditFocus focus;
  bool operator==(const ParallelSplit&) const = default;
};

// blocked_hour (a hard rule) and soft_hour_used (a soft one).
template <bool Soft>
struct BlockedAt {
  // The flag makes two types that are counted differently: a BlockedHour adds 1 to violations
  // whatever its hours, a SoftHourUsed with 3 hours adds 3 to soft_used.
  ConstraintScope scope = ConstraintScope::Global;
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0;
  OptId teacher_id;
  Ids hours;
  AuditFocus focus;
  bool operator==(const BlockedAt&) const = default;
};
using BlockedHour = BlockedAt<false>;
using SoftHourUsed = BlockedAt<true>;

// day and span describe one day: the widest for DayOverflow, otherwise the one picked against the
// pattern. pattern is the solver entry's own, not one of the options tried.
struct PatternBroken {
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0;
  PatternBrokenReason reason = PatternBrokenReason::DayOverflow;
  std::int64_t day = 0, span = 0;
  Ids pattern;
  AuditFocus focus;
  bool operator==(const PatternBroken&) const = default;
};

// hour is the last one before the boundary: a record with hour 4 is about the step from 4 to 5.
struct NoSplitBoundary {
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0, hour = 0;
  AuditFocus focus;
  bool operator==(const NoSplitBoundary&) const = default;
};

// day_a comes before day_b, and they differ by at most min_gap, as days 1 and 2 do with a gap of
// 1.
struct MinGap {
  std::int64_t class_subject_id = 0, class_id = 0, subject_id = 0, min_gap = 0, day_a = 0, day_b = 0;
  AuditFocus focus;
  bool operator==(const MinGap&) const = default;
};

// The seven teacher kinds from here to TeacherConsecutiveDays have no branch of their own in
// summarize, so each finding adds 1 to violations.
struct TeacherDailyMax {
  std::int64_t teacher_id = 0, day = 0, day_hours = 0, daily_max = 0;
  AuditFocus focus;
  bool operator==(const TeacherDailyMax&) const = default;
};

struct TeacherDailyMin {
  std::int64_t teacher_id = 0, day = 0, day_hours = 0, daily_min = 0;
  AuditFocus focus;
  bool operator==(const TeacherDailyMin&) const = default;
};

struct TeacherMaxGap {
  std::int64_t teacher_id = 0, day = 0, gap = 0, max_gap = 0, from_hour = 0, to_hour = 0;
  AuditFocus focus;
  bool operator==(const TeacherMaxGap&) const = default;
};

struct TeacherWeeklyFree {
  std::int64_t teacher_id = 0, free = 0, max_free = 0;
  AuditFocus focus;
  bool operator==(const TeacherWeeklyFree&) const = default;
};

struct TeacherMinDays {
  std::int64_t teacher_id = 0, days = 0, min_days = 0;
  AuditFocus focus;
  bool operator==(const TeacherMinDays&) const = default;
};

struct TeacherMaxDays {
  std::int64_t teacher_id = 0, days = 0, max_days = 0;
  AuditFocus focus;
  bool operator==(const TeacherMaxDays&) const = default;
};

struct TeacherConsecutiveDays {
  std::int64_t teacher_id = 0, day_a = 0, day_b = 0;
  AuditFocus focus;
  bool operator==(const TeacherConsecutiveDays&) const = default;
};

// subject_ids is ascending and holds at least two ids, as a clash needs two different subjects.
struct SplitSameTeacher {
  std::int64_t class_id = 0, teacher_id = 0, day = 0;
  Ids subject_ids;
  AuditFocus focus;
  bool operator==(const SplitSameTeacher&) const = default;
};

// The group name is not carried, so two names that clash on one day give two records for the same
// class and day.
struct SplitGroupName {
  std::int64_t class_id = 0, day = 0;
  Ids subject_ids;
  AuditFocus focus;
  bool operator==(const SplitGroupName&) const = default;
};

// Exactly one of teacher_id and classroom_id is set; `hours` is a count of weekly hours.
struct GroupResourceShared {
  std::int64_t class_id = 0;
  OptId teacher_id, classroom_id;
  Ids class_subject_ids;
  std::int64_t hours = 0;
  AuditFocus focus;
  bool operator==(const GroupResourceShared&) const = default;
};

// heaviest is above lightest in each record raised, since level groups are skipped. The lessons
// are those of all the division's groups, not just of the two extremes.
struct GroupHoursUnbalanced {
  std::int64_t class_id = 0, division_id = 0, heaviest = 0, lightest = 0;
  Ids class_subject_ids;
  AuditFocus focus;
  bool operator==(const GroupHoursUnbalanced&) const = default;
};

}  // namespace finding

// The kinds in their fixed order: a finding's index is its kind number.
using AuditFinding =
    std::variant<finding::LessonMissing, finding::LessonOver, finding::OffGrid, finding::NoTeacher,
                 finding::LockOffGrid, finding::ClassConflict, finding::TeacherConflict, finding::ClassroomConflict,
                 finding::GroupSplit, finding::ParallelSplit, finding::BlockedHour, finding::SoftHourUsed,
                 finding::PatternBroken, finding::NoSplitBoundary, finding::MinGap, finding::TeacherDailyMax,
                 finding::TeacherDailyMin, finding::TeacherMaxGap, finding::TeacherWeeklyFree,
                 finding::TeacherMinDays, finding::TeacherMaxDays, finding::TeacherConsecutiveDays,
                 finding::SplitSameTeacher, finding::SplitGroupName, finding::GroupResourceShared,
                 finding::GroupHoursUnbalanced>;

struct AuditSummary {
  // A finding goes into one counter at most. missing counts lessons while soft_used counts hours,
  // so the counters do not add up to the number of findings. placed_hours stays within
  // total_hours, because a lesson adds no more than its weekly hours.
  std::int64_t total_hours = 0, placed_hours = 0, missing = 0, conflicts = 0, violations = 0, data_issues = 0,
               soft_used = 0;
  bool operator==(const AuditSummary&) const = default;
};

struct AuditTeacherRow {
  std::int64_t teacher_id = 0, hours = 0, days = 0, free_hours = 0, single_hour_days = 0, longest_day = 0;
  bool operator==(const AuditTeacherRow&) const = default;
};

// hours counts distinct busy hours, so two groups taught at the same time add one.
struct AuditClassRow {
  std::int64_t class_id = 0, hours = 0, free_hours = 0;
  bool operator==(const AuditClassRow&) const = default;
};

struct AuditReport {
  AuditSummary summary;
  std::vector<AuditFinding> findings;
  std::vector<AuditTeacherRow> teachers;
  std::vector<AuditClassRow> classes;
  bool operator==(const AuditReport&) const = default;
};

}  // namespace orv::audit

namespace orv {

ORV_RECORD(audit::AuditFocus, ORV_FIELD(view), ORV_FIELD(entity_id), ORV_FIELD(hours));

// ORV_BLOCKED_FIELDS expands this list too, so it has to stay defined until the last kind that
// uses it, MinGap, is registered.
#define ORV_LESSON_FIELDS ORV_FIELD(class_subject_id), ORV_FIELD(class_id), ORV_FIELD(subject_id)
// The string is the word written as the kind, so changing it changes the JSON without any compile
// error.
ORV_VARIANT_RECORD(audit::finding::LessonMissing, "lesson_missing", ORV_LESSON_FIELDS, ORV_FIELD(placed),
                   ORV_FIELD(needed), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::LessonOver, "lesson_over", ORV_LESSON_FIELDS, ORV_FIELD(placed), ORV_FIELD(needed),
                   ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::OffGrid, "off_grid", ORV_LESSON_FIELDS, ORV_FIELD(hours), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::NoTeacher, "no_teacher", ORV_LESSON_FIELDS, ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::LockOffGrid, "lock_off_grid", ORV_FIELD(class_id), ORV_FIELD(hours),
                   ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::ClassConflict, "class_conflict", ORV_FIELD(class_id), ORV_FIELD(hour),
                   ORV_FIELD(class_subject_ids), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherConflict, "teacher_conflict", ORV_FIELD(teacher_id), ORV_FIELD(hour),
                   ORV_FIELD(class_subject_ids), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::ClassroomConflict, "classroom_conflict", ORV_FIELD(classroom_id), ORV_FIELD(hour),
                   ORV_FIELD(class_subject_ids), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::GroupSplit, "group_split", ORV_FIELD(subject_id), ORV_FIELD(class_ids),
                   ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::ParallelSplit, "parallel_split", ORV_FIELD(class_id), ORV_FIELD(class_subject_ids),
                   ORV_FIELD(focus));
// scope stands before the lesson ids, as in BlockedAt. One list serves both instantiations, which
// keeps their fields the same.
#define ORV_BLOCKED_FIELDS \
  ORV_FIELD(scope), ORV_LESSON_FIELDS, ORV_FIELD(teacher_id), ORV_FIELD(hours), ORV_FIELD(focus)
ORV_VARIANT_RECORD(audit::finding::BlockedHour, "blocked_hour", ORV_BLOCKED_FIELDS);
ORV_VARIANT_RECORD(audit::finding::SoftHourUsed, "soft_hour_used", ORV_BLOCKED_FIELDS);
#undef ORV_BLOCKED_FIELDS
ORV_VARIANT_RECORD(audit::finding::PatternBroken, "pattern_broken", ORV_LESSON_FIELDS, ORV_FIELD(reason),
                   ORV_FIELD(day), ORV_FIELD(span), ORV_FIELD(pattern), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::NoSplitBoundary, "no_split_boundary", ORV_LESSON_FIELDS, ORV_FIELD(hour),
                   ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::MinGap, "min_gap", ORV_LESSON_FIELDS, ORV_FIELD(min_gap), ORV_FIELD(day_a),
                   ORV_FIELD(day_b), ORV_FIELD(focus));
#undef ORV_LESSON_FIELDS
ORV_VARIANT_RECORD(audit::finding::TeacherDailyMax, "teacher_daily_max", ORV_FIELD(teacher_id), ORV_FIELD(day),
                   ORV_FIELD(day_hours), ORV_FIELD(daily_max), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherDailyMin, "teacher_daily_min", ORV_FIELD(teacher_id), ORV_FIELD(day),
                   ORV_FIELD(day_hours), ORV_FIELD(daily_min), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherMaxGap, "teacher_max_gap", ORV_FIELD(teacher_id), ORV_FIELD(day),
                   ORV_FIELD(gap), ORV_FIELD(max_gap), ORV_FIELD(from_hour), ORV_FIELD(to_hour), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherWeeklyFree, "teacher_weekly_free", ORV_FIELD(teacher_id), ORV_FIELD(free),
                   ORV_FIELD(max_free), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherMinDays, "teacher_min_days", ORV_FIELD(teacher_id), ORV_FIELD(days),
                   ORV_FIELD(min_days), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherMaxDays, "teacher_max_days", ORV_FIELD(teacher_id), ORV_FIELD(days),
                   ORV_FIELD(max_days), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::TeacherConsecutiveDays, "teacher_consecutive_days", ORV_FIELD(teacher_id),
                   ORV_FIELD(day_a), ORV_FIELD(day_b), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::SplitSameTeacher, "split_same_teacher", ORV_FIELD(class_id), ORV_FIELD(teacher_id),
                   ORV_FIELD(day), ORV_FIELD(subject_ids), ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::SplitGroupName, "split_group_name", ORV_FIELD(class_id), ORV_FIELD(day),
                   ORV_FIELD(subject_ids), ORV_FIELD(focus));
// Both optional ids are listed, so a room finding still writes teacher_id, as null.
ORV_VARIANT_RECORD(audit::finding::GroupResourceShared, "group_resource_shared", ORV_FIELD(class_id),
                   ORV_FIELD(teacher_id), ORV_FIELD(classroom_id), ORV_FIELD(class_subject_ids), ORV_FIELD(hours),
                   ORV_FIELD(focus));
ORV_VARIANT_RECORD(audit::finding::GroupHoursUnbalanced, "group_hours_unbalanced", ORV_FIELD(class_id),
                   ORV_FIELD(division_id), ORV_FIELD(heaviest), ORV_FIELD(lightest), ORV_FIELD(class_subject_ids),
                   ORV_FIELD(focus));

// Fields are named by hand, so one added to the struct has to be added to its list here as well.
ORV_RECORD(audit::AuditSummary, ORV_FIELD(total_hours), ORV_FIELD(placed_hours), ORV_FIELD(missing),
           ORV_FIELD(conflicts), ORV_FIELD(violations), ORV_FIELD(data_issues), ORV_FIELD(soft_used));
ORV_RECORD(audit::AuditTeacherRow, ORV_FIELD(teacher_id), ORV_FIELD(hours), ORV_FIELD(days), ORV_FIELD(free_hours),
           ORV_FIELD(single_hour_days), ORV_FIELD(longest_day));
ORV_RECORD(audit::AuditClassRow, ORV_FIELD(class_id), ORV_FIELD(hours), ORV_FIELD(free_hours));
ORV_RECORD(audit::AuditReport, ORV_FIELD(summary), ORV_FIELD(findings), ORV_FIELD(teachers), ORV_FIELD(classes));

}  // namespace orv
