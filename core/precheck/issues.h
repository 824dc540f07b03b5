/*
 * Declares each finding as a plain value type and joins them in one variant, so a list of findings
 * is an ordinary vector. A record consists of its data, a compile-time kind word and a `fields`
 * method that passes key and value pairs to a visitor. Nested rows follow the same `fields`
 * convention but have no kind, so they appear only inside a record. A new kind needs both its
 * struct and an entry in the variant, and a new enum used in a record needs a word overload.
 */
#pragma once
// The findings of the pre-check. Each finding is one record of a fixed kind that carries
// only ids, counts, hour codes, flags and a few fixed words; the interface turns them
// into sentences. A record lists its fields once, in `fields`, in the order they are
// written, and the one writer below walks that list, so the key order of the JSON form
// cannot drift from the record.
//
// JSON form: {"kind":"<word>", fields...} with no white space. Integers in decimal, an
// absent optional integer as null, flags as true/false, lists as arrays, rows as nested
// objects by the same rules. Only the `culprit` of class_capacity is left out when
// absent, and inside a culprit its teacher_id and classroom_id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::precheck {

using Ids = std::vector<std::int64_t>;
using OptId = std::optional<std::int64_t>;

// ---------------------------------------------------------------------------------------
// Fixed words.

enum class DayLoadCause { WorkDays, Blocks, DailyMin, WeeklyFree };
// word() settles this enum with a single comparison against Week, so a third enumerator would be
// written as "days" until word() is extended.
enum class MinGapCause { Week, Days };
// Each enumerator has its own case in word(); one added here without a case would be written as
// "incompatible".
enum class ParallelLinkReason { PinnedApart, Resource, Split, Pattern, Incompatible };
// Tells which kind of id PinnedConflict::entity_id holds. The fallback word is "class".
enum class PinnedResource { Class, Teacher, Classroom };
// The fallback word is "global", which is also the default source of a MinGapRule.
enum class MinGapSource { Class, Subject, Global, Mixed };

// The JSON writer calls word with the enum field itself, so overload resolution picks the text and
// an enum without an overload does not compile. The views refer to string literals and stay valid
// for the whole run.
std::string_view word(DayLoadCause v);
std::string_view word(MinGapCause v);
std::string_view word(ParallelLinkReason v);
std::string_view word(PinnedResource v);
std::string_view word(MinGapSource v);

// ---------------------------------------------------------------------------------------
// Nested rows.

struct PrecheckLessonRef {
  std::int64_t class_id = 0, subject_id = 0, class_lesson_id = 0;
  // The comma operator evaluates from left to right, which fixes the order in which the visitor
  // sees the keys. Swapping two calls changes the JSON, while swapping two members does not.
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("class_lesson_id", class_lesson_id);
  }
  // Being defaulted, it takes in a new member without further work, whereas `fields` has to be
  // extended by hand before that member reaches the JSON. Lists compare element by element, so the
  // same ids in another order make two rows unequal.
  bool operator==(const PrecheckLessonRef&) const = default;
};

// For hour 203 (day 2, period 3) with need 5 and avail 4 the row is
// {"hour":203,"need":5,"avail":4}.
struct HourNeedRow {
  std::int64_t hour = 0, need = 0, avail = 0;
  template <class F> void fields(F&& f) const { f("hour", hour), f("need", need), f("avail", avail); }
  bool operator==(const HourNeedRow&) const = default;
};

// Repeats the three ids of PrecheckLessonRef as its own members, so they stand directly in the
// object beside the hours and not in a nested one.
struct LockedLessonHours {
  std::int64_t class_id = 0, subject_id = 0, class_lesson_id = 0;
  Ids hours;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("class_lesson_id", class_lesson_id), f("hours", hours),
        f("from_placement", from_placement);
  }
  bool operator==(const LockedLessonHours&) const = default;
};

struct ClassCapacityCulprit {
  OptId teacher_id, classroom_id;  // left out of the JSON when absent
  std::int64_t hours = 0;
  Ids class_lesson_ids;
  template <class F> void fields(F&& f) const {
    // The value is passed, not the optional: handing over the optional itself would write null
    // instead of leaving the key out. With both ids absent, "hours" becomes the first key and the
    // writer puts no comma before it.
    if (teacher_id) f("teacher_id", *teacher_id);
    if (classroom_id) f("classroom_id", *classroom_id);
    f("hours", hours), f("class_lesson_ids", class_lesson_ids);
  }
  bool operator==(const ClassCapacityCulprit&) const = default;
};

// An empty subject_ids is still written, as []. The three numbers share one type, so setting them
// by name avoids a silent swap of hours and fillable.
struct ClassDayHours {
  std::int64_t day = 0, hours = 0, fillable = 0;
  Ids subject_ids;
  template <class F> void fields(F&& f) const {
    f("day", day), f("hours", hours), f("fillable", fillable), f("subject_ids", subject_ids);
  }
  bool operator==(const ClassDayHours&) const = default;
};

// Kept apart from TeacherDayMaxLoad, though both are a day and a number: TeacherDayLoadInfeasible
// carries a list of each, and the distinct types keep one from being assigned to the other.
struct TeacherDayFree {
  std::int64_t day = 0, free = 0;
  template <class F> void fields(F&& f) const { f("day", day), f("free", free); }
  bool operator==(const TeacherDayFree&) const = default;
};

// Its number is written under max_load, so a reader can tell the row from a TeacherDayFree even
// without the surrounding key.
struct TeacherDayMaxLoad {
  std::int64_t day = 0, max_load = 0;
  template <class F> void fields(F&& f) const { f("day", day), f("max_load", max_load); }
  bool operator==(const TeacherDayMaxLoad&) const = default;
};

// Its four keys are written whatever the source is. A default rule gives
// {"source":"global","min_gap":null,"subject_id":null,"class_id":null}.
struct MinGapRule {
  MinGapSource source = MinGapSource::Global;
  OptId min_gap, subject_id, class_id;
  template <class F> void fields(F&& f) const {
    f("source", source), f("min_gap", min_gap), f("subject_id", subject_id), f("class_id", class_id);
  }
  bool operator==(const MinGapRule&) const = default;
};

// ---------------------------------------------------------------------------------------
// The 47 kinds, in declaration order (a kind's index in PrecheckIssue is its position).

#define ORV_ISSUE_KIND(word_text) \
  static constexpr std::string_view kind = word_text;

// As the first alternative of the variant, this is what a default-constructed PrecheckIssue holds,
// so an issue that was never assigned reads as no_lessons.
struct NoLessons {
  ORV_ISSUE_KIND("no_lessons")
  template <class F> void fields(F&&) const {}
  bool operator==(const NoLessons&) const = default;
};

// Concerns one teacher, whose id stands once at the top, while the lessons follow as a list of
// rows.
struct TeacherLessonsNoRoom {
  ORV_ISSUE_KIND("teacher_lessons_no_room")
  std::int64_t teacher_id = 0;
  // Each row carries its own class_id, so the list can span several classes.
  std::vector<PrecheckLessonRef> lessons;
  std::int64_t required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("lessons", lessons), f("required", required), f("available", available);
  }
  bool operator==(const TeacherLessonsNoRoom&) const = default;
};

struct ClassDayFill {
  ORV_ISSUE_KIND("class_day_fill")
  std::int64_t class_id = 0, capacity = 0, demand = 0, slack = 0;
  // Each row names its day, so the list does not depend on covering the week or on starting at day
  // 0.
  std::vector<ClassDayHours> days;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("capacity", capacity), f("demand", demand), f("slack", slack), f("days", days);
  }
  bool operator==(const ClassDayFill&) const = default;
};

struct ClassLessonsNoRoom {
  ORV_ISSUE_KIND("class_lessons_no_room")
  std::int64_t class_id = 0;
  // Subjects only: two lessons of the same subject in the class cannot be told apart by this list.
  Ids subject_ids;
  std::int64_t required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_ids", subject_ids), f("required", required), f("available", available);
  }
  bool operator==(const ClassLessonsNoRoom&) const = default;
};

struct ClassOddDayBlocks {
  ORV_ISSUE_KIND("class_odd_day_blocks")
  std::int64_t class_id = 0, capacity = 0, demand = 0, slack = 0;
  // Two plain lists, not rows, so the type itself does not force them to the same length.
  Ids odd_days, odd_day_hours;
  std::int64_t coverable = 0;
  Ids unreachable_days;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("capacity", capacity), f("demand", demand), f("slack", slack), f("odd_days", odd_days),
        f("odd_day_hours", odd_day_hours), f("coverable", coverable), f("unreachable_days", unreachable_days);
  }
  bool operator==(const ClassOddDayBlocks&) const = default;
};

struct TeacherSupplyShortage {
  ORV_ISSUE_KIND("teacher_supply_shortage")
  Ids days;
  // Written beside `days`, not in place of it, so both keys are present whether the flag is set or
  // not.
  bool whole_week = false;
  Ids class_ids;
  std::int64_t need = 0, avail = 0;
  template <class F> void fields(F&& f) const {
    f("days", days), f("whole_week", whole_week), f("class_ids", class_ids), f("need", need), f("avail", avail);
  }
  bool operator==(const TeacherSupplyShortage&) const = default;
};

// The same thirteen keys are written for every cause. Limits that are not set appear as null,
// which keeps them distinct from a limit of 0.
struct TeacherDayLoadInfeasible {
  ORV_ISSUE_KIND("teacher_day_load_infeasible")
  std::int64_t teacher_id = 0, required = 0;
  // A record whose cause is never assigned is written with "work_days".
  DayLoadCause cause = DayLoadCause::WorkDays;
  OptId available;
  std::vector<TeacherDayMaxLoad> days;
  OptId daily_max, min_days, max_days;
  bool no_consecutive = false;
  OptId daily_min, max_free, forced_free;
  // Rows of another type than `days` above, each with its day and its free count.
  std::vector<TeacherDayFree> free_days;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("required", required), f("cause", cause), f("available", available),
        f("days", days), f("daily_max", daily_max), f("min_days", min_days), f("max_days", max_days),
        f("no_consecutive", no_consecutive), f("daily_min", daily_min), f("max_free", max_free),
        f("forced_free", forced_free), f("free_days", free_days);
  }
  bool operator==(const TeacherDayLoadInfeasible&) const = default;
};

struct TeacherDayTotalsInfeasible {
  ORV_ISSUE_KIND("teacher_day_totals_infeasible")
  Ids days;
  std::int64_t need = 0;
  // Independent of each other: the type allows one, both or neither, and an absent one is written
  // as null.
  OptId below, above;
  Ids teacher_ids;
  template <class F> void fields(F&& f) const {
    f("days", days), f("need", need), f("below", below), f("above", above), f("teacher_ids", teacher_ids);
  }
  bool operator==(const TeacherDayTotalsInfeasible&) const = default;
};

// Has no ids at the top level. Each item names its own lesson, so one finding can gather lessons
// of several classes.
struct LockOffClassHours {
  ORV_ISSUE_KIND("lock_off_class_hours")
  std::vector<LockedLessonHours> items;
  template <class F> void fields(F&& f) const { f("items", items); }
  bool operator==(const LockOffClassHours&) const = default;
};

struct ParallelLinkInconsistent {
  ORV_ISSUE_KIND("parallel_link_inconsistent")
  std::int64_t class_id = 0, subject_a = 0, subject_b = 0;
  // The default equals the fallback word of this enum, so an unset reason and an unknown one read
  // alike.
  ParallelLinkReason reason = ParallelLinkReason::Incompatible;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_a", subject_a), f("subject_b", subject_b), f("reason", reason);
  }
  bool operator==(const ParallelLinkInconsistent&) const = default;
};

struct LessonGroupInconsistent {
  ORV_ISSUE_KIND("lesson_group_inconsistent")
  std::int64_t subject_id = 0;
  Ids class_ids;
  // Plain integers that are written in each case. Left unset they come out as 0, not null, so they
  // have to be filled along with class_ids.
  std::int64_t class_a = 0, class_b = 0;
  template <class F> void fields(F&& f) const {
    f("subject_id", subject_id), f("class_ids", class_ids), f("class_a", class_a), f("class_b", class_b);
  }
  bool operator==(const LessonGroupInconsistent&) const = default;
};

// Raised for school hours at which the classes without a spare hour need more teachers than can be
// there. Both lists have the same row type, so exchanging them compiles and only the key tells
// them apart.
struct HourTeacherShortage {
  ORV_ISSUE_KIND("hour_teacher_shortage")
  std::vector<HourNeedRow> hours, table;
  template <class F> void fields(F&& f) const { f("hours", hours), f("table", table); }
  bool operator==(const HourTeacherShortage&) const = default;
};

struct ClassCapacity {
  ORV_ISSUE_KIND("class_capacity")
  std::int64_t class_id = 0, required = 0, available = 0;
  std::optional<ClassCapacityCulprit> culprit;  // left out of the JSON when absent
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("required", required), f("available", available);
    // The writer has a branch for an optional integer but none for an optional row, so the culprit
    // is unwrapped here; passing the optional itself would stop at the writer's static_assert.
    if (culprit) f("culprit", *culprit);
  }
  bool operator==(const ClassCapacity&) const = default;
};

// The record is an aggregate of four integers, so positional braces depend on the order
// teacher_id, required, available, pinned.
struct TeacherCapacity {
  ORV_ISSUE_KIND("teacher_capacity")
  std::int64_t teacher_id = 0, required = 0, available = 0, pinned = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("required", required), f("available", available), f("pinned", pinned);
  }
  bool operator==(const TeacherCapacity&) const = default;
};

// Here the limit stands second, before required. The braces {7, 5, 30, 25} mean teacher 7,
// daily_max 5, required 30, available 25, not the order of TeacherCapacity.
struct TeacherDailyMax {
  ORV_ISSUE_KIND("teacher_daily_max")
  std::int64_t teacher_id = 0, daily_max = 0, required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("daily_max", daily_max), f("required", required), f("available", available);
  }
  bool operator==(const TeacherDailyMax&) const = default;
};

// Like TeacherCapacity but keyed by classroom and without a pinned count.
struct ClassroomCapacity {
  ORV_ISSUE_KIND("classroom_capacity")
  std::int64_t classroom_id = 0, required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("classroom_id", classroom_id), f("required", required), f("available", available);
  }
  bool operator==(const ClassroomCapacity&) const = default;
};

// A block of 3 against a longest run of 2 gives "block":3,"max_run":2 after the class and subject
// ids.
struct BlockTooLong {
  ORV_ISSUE_KIND("block_too_long")
  std::int64_t class_id = 0, subject_id = 0, block = 0, max_run = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("block", block), f("max_run", max_run);
  }
  bool operator==(const BlockTooLong&) const = default;
};

// Names a single subject by subject_id, where ClassLessonsNoRoom carries the list subject_ids; a
// reader has to look for the key that fits the kind.
struct LessonNoRoom {
  ORV_ISSUE_KIND("lesson_no_room")
  std::int64_t class_id = 0, subject_id = 0, required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("required", required), f("available", available);
  }
  bool operator==(const LessonNoRoom&) const = default;
};

// Keeps the order of TeacherDailyMax, with the limit before required and available.
struct TeacherMaxDaysInfeasible {
  ORV_ISSUE_KIND("teacher_max_days_infeasible")
  std::int64_t teacher_id = 0, max_days = 0, required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("max_days", max_days), f("required", required), f("available", available);
  }
  bool operator==(const TeacherMaxDaysInfeasible&) const = default;
};

// Reports one count, spreadable, against the limit; there is no required and available pair as in
// the maximum-days record.
struct TeacherMinDaysInfeasible {
  ORV_ISSUE_KIND("teacher_min_days_infeasible")
  std::int64_t teacher_id = 0, min_days = 0, spreadable = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("min_days", min_days), f("spreadable", spreadable);
  }
  bool operator==(const TeacherMinDaysInfeasible&) const = default;
};

// The block length comes last here, whereas BlockTooLong has it third, so the two cannot share
// positional braces.
struct LessonDaysInfeasible {
  ORV_ISSUE_KIND("lesson_days_infeasible")
  std::int64_t class_id = 0, subject_id = 0, required = 0, available = 0, block = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("required", required), f("available", available),
        f("block", block);
  }
  bool operator==(const LessonDaysInfeasible&) const = default;
};

// Class and teacher stand once, and the subjects form a list under them.
struct SplitTeacherDaysInfeasible {
  ORV_ISSUE_KIND("split_teacher_days_infeasible")
  std::int64_t class_id = 0, teacher_id = 0;
  Ids subject_ids;
  std::int64_t required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("teacher_id", teacher_id), f("subject_ids", subject_ids), f("required", required),
        f("available", available);
  }
  bool operator==(const SplitTeacherDaysInfeasible&) const = default;
};

// The same fields as SplitTeacherDaysInfeasible without teacher_id. That key is missing
// altogether, not null.
struct SplitGroupDaysInfeasible {
  ORV_ISSUE_KIND("split_group_days_infeasible")
  std::int64_t class_id = 0;
  Ids subject_ids;
  std::int64_t required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_ids", subject_ids), f("required", required), f("available", available);
  }
  bool operator==(const SplitGroupDaysInfeasible&) const = default;
};

// Has class_ids but no single class_id, since the finding belongs to the group as a whole.
struct GroupNoCommonSlot {
  ORV_ISSUE_KIND("group_no_common_slot")
  std::int64_t subject_id = 0;
  Ids class_ids;
  std::int64_t required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("subject_id", subject_id), f("class_ids", class_ids), f("required", required), f("available", available);
  }
  bool operator==(const GroupNoCommonSlot&) const = default;
};

// Each side is a class with its own hour list, written as class_a, hours_a, class_b, hours_b.
// Equality compares the lists in order, so [101, 102] and [102, 101] make two findings differ.
struct GroupLockMismatch {
  ORV_ISSUE_KIND("group_lock_mismatch")
  std::int64_t subject_id = 0;
  Ids class_ids;
  std::int64_t class_a = 0;
  Ids hours_a;
  std::int64_t class_b = 0;
  Ids hours_b;
  // Written even when false, so the key is present in each object of this kind.
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("subject_id", subject_id), f("class_ids", class_ids), f("class_a", class_a), f("hours_a", hours_a),
        f("class_b", class_b), f("hours_b", hours_b), f("from_placement", from_placement);
  }
  bool operator==(const GroupLockMismatch&) const = default;
};

// Carries class_ids for the group and class_id for one class. The keys differ by one letter but
// have different types, a list and an integer.
struct GroupPinBlockedHour {
  ORV_ISSUE_KIND("group_pin_blocked_hour")
  std::int64_t subject_id = 0;
  Ids class_ids;
  std::int64_t class_id = 0, hour = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("subject_id", subject_id), f("class_ids", class_ids), f("class_id", class_id), f("hour", hour),
        f("from_placement", from_placement);
  }
  bool operator==(const GroupPinBlockedHour&) const = default;
};

// The setting that shares this name is a plain yes or no, so there is no limit field to report,
// unlike in TeacherMaxDaysInfeasible.
struct TeacherNoConsecutiveDaysInfeasible {
  ORV_ISSUE_KIND("teacher_no_consecutive_days_infeasible")
  std::int64_t teacher_id = 0, required = 0, available = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("required", required), f("available", available);
  }
  bool operator==(const TeacherNoConsecutiveDaysInfeasible&) const = default;
};

// Has no required and available counts; the single day is its only detail beyond the ids.
struct LessonSplitNoFit {
  ORV_ISSUE_KIND("lesson_split_no_fit")
  std::int64_t class_id = 0, subject_id = 0, day = 0;
  template <class F> void fields(F&& f) const { f("class_id", class_id), f("subject_id", subject_id), f("day", day); }
  bool operator==(const LessonSplitNoFit&) const = default;
};

// Names the pair by subject, not by class lesson id. Nothing in the type orders subject_a and
// subject_b, so exchanging them gives a record that compares unequal.
struct SplitTeacherSameDayPinned {
  ORV_ISSUE_KIND("split_teacher_same_day_pinned")
  std::int64_t class_id = 0, teacher_id = 0, day = 0, subject_a = 0, subject_b = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("teacher_id", teacher_id), f("day", day), f("subject_a", subject_a),
        f("subject_b", subject_b), f("from_placement", from_placement);
  }
  bool operator==(const SplitTeacherSameDayPinned&) const = default;
};

// The counterpart of SplitTeacherSameDayPinned without teacher_id, which shifts the day to second
// place in positional braces.
struct SplitGroupSameDayPinned {
  ORV_ISSUE_KIND("split_group_same_day_pinned")
  std::int64_t class_id = 0, day = 0, subject_a = 0, subject_b = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("day", day), f("subject_a", subject_a), f("subject_b", subject_b),
        f("from_placement", from_placement);
  }
  bool operator==(const SplitGroupSameDayPinned&) const = default;
};

// pinned_days is a number of days, not a list of them, although LessonMinGapDaysOverload uses a
// similar name, pattern_days, for a list.
struct TeacherMinDaysPinned {
  ORV_ISSUE_KIND("teacher_min_days_pinned")
  std::int64_t teacher_id = 0, min_days = 0, pinned_days = 0, reachable = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("min_days", min_days), f("pinned_days", pinned_days), f("reachable", reachable),
        f("from_placement", from_placement);
  }
  bool operator==(const TeacherMinDaysPinned&) const = default;
};

// Holds five integers of one type, with the block before the limit it is compared to:
// "block":3,"daily_max":2 reads as a block one hour over the limit.
struct LessonBlockOverDailyMax {
  ORV_ISSUE_KIND("lesson_block_over_daily_max")
  std::int64_t class_id = 0, subject_id = 0, teacher_id = 0, block = 0, daily_max = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("teacher_id", teacher_id), f("block", block),
        f("daily_max", daily_max);
  }
  bool operator==(const LessonBlockOverDailyMax&) const = default;
};

// The record names a day, so pinned belongs to that day; the pinned field of TeacherCapacity
// stands without one.
struct TeacherDailyMaxPinned {
  ORV_ISSUE_KIND("teacher_daily_max_pinned")
  std::int64_t teacher_id = 0, day = 0, daily_max = 0, pinned = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("day", day), f("daily_max", daily_max), f("pinned", pinned),
        f("from_placement", from_placement);
  }
  bool operator==(const TeacherDailyMaxPinned&) const = default;
};

// Sets two limits of one teacher against each other, so it needs no day and no lesson ids.
struct TeacherDailyMinOverMax {
  ORV_ISSUE_KIND("teacher_daily_min_over_max")
  std::int64_t teacher_id = 0, daily_min = 0, daily_max = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("daily_min", daily_min), f("daily_max", daily_max);
  }
  bool operator==(const TeacherDailyMinOverMax&) const = default;
};

// Has the teacher's required count where TeacherDailyMinOverMax has the second limit; otherwise
// the two have the same shape.
struct TeacherDailyMinLoad {
  ORV_ISSUE_KIND("teacher_daily_min_load")
  std::int64_t teacher_id = 0, daily_min = 0, required = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("daily_min", daily_min), f("required", required);
  }
  bool operator==(const TeacherDailyMinLoad&) const = default;
};

// Here pinned comes before available, the reverse of TeacherCapacity, so filling it by position in
// the other order would swap the two counts silently.
struct TeacherDailyMinPinned {
  ORV_ISSUE_KIND("teacher_daily_min_pinned")
  std::int64_t teacher_id = 0, day = 0, daily_min = 0, pinned = 0, available = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("day", day), f("daily_min", daily_min), f("pinned", pinned),
        f("available", available), f("from_placement", from_placement);
  }
  bool operator==(const TeacherDailyMinPinned&) const = default;
};

// Like TeacherMinDaysPinned, but with no reachable count; pinned_days is again a number and not a
// list.
struct TeacherMaxDaysPinned {
  ORV_ISSUE_KIND("teacher_max_days_pinned")
  std::int64_t teacher_id = 0, max_days = 0, pinned_days = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("max_days", max_days), f("pinned_days", pinned_days),
        f("from_placement", from_placement);
  }
  bool operator==(const TeacherMaxDaysPinned&) const = default;
};

// The two days are plain values, and the type does not require day_a to be the earlier one.
struct TeacherNoConsecutivePinned {
  ORV_ISSUE_KIND("teacher_no_consecutive_pinned")
  std::int64_t teacher_id = 0, day_a = 0, day_b = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("day_a", day_a), f("day_b", day_b), f("from_placement", from_placement);
  }
  bool operator==(const TeacherNoConsecutivePinned&) const = default;
};

// min_gap is a plain integer here and so is never null, unlike the min_gap inside a MinGapRule.
struct LessonMinGapPinned {
  ORV_ISSUE_KIND("lesson_min_gap_pinned")
  std::int64_t class_id = 0, subject_id = 0, min_gap = 0, day_a = 0, day_b = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("min_gap", min_gap), f("day_a", day_a), f("day_b", day_b),
        f("from_placement", from_placement);
  }
  bool operator==(const LessonMinGapPinned&) const = default;
};

struct LessonMinGapNoFit {
  ORV_ISSUE_KIND("lesson_min_gap_no_fit")
  std::int64_t subject_id = 0;
  // pattern holds block lengths, not ids; it shares the Ids alias only because both are integer
  // lists. A lesson of three hours in two blocks has [2, 1] here.
  Ids class_ids, class_lesson_ids, pattern;
  // Written as a nested object under "rule", so its subject_id and class_id do not collide with
  // the keys of this record.
  MinGapRule rule;
  MinGapCause cause = MinGapCause::Week;
  std::int64_t need_days = 0, week_days = 0;
  Ids days;
  template <class F> void fields(F&& f) const {
    f("subject_id", subject_id), f("class_ids", class_ids), f("class_lesson_ids", class_lesson_ids),
        f("pattern", pattern), f("rule", rule), f("cause", cause), f("need_days", need_days),
        f("week_days", week_days), f("days", days);
  }
  bool operator==(const LessonMinGapNoFit&) const = default;
};

// teacher_id and class_id are both optional and are written as null when absent, unlike the
// teacher_id of a ClassCapacityCulprit, whose key is then left out.
struct LessonMinGapDaysOverload {
  ORV_ISSUE_KIND("lesson_min_gap_days_overload")
  OptId teacher_id, class_id;
  Ids days;
  std::int64_t required = 0, available = 0;
  OptId daily_max;
  Ids class_lesson_ids;
  bool whole = false;
  MinGapRule rule;
  // An optional count beside a list: with nothing to report, this is written as null and
  // pattern_days as [].
  OptId pattern_blocks;
  Ids pattern_days;
  std::int64_t week_days = 0;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("class_id", class_id), f("days", days), f("required", required),
        f("available", available), f("daily_max", daily_max), f("class_lesson_ids", class_lesson_ids),
        f("whole", whole), f("rule", rule), f("pattern_blocks", pattern_blocks), f("pattern_days", pattern_days),
        f("week_days", week_days);
  }
  bool operator==(const LessonMinGapDaysOverload&) const = default;
};

// The limit max_gap comes before the measured gap, both in the braces and in the JSON.
struct TeacherMaxGapPinned {
  ORV_ISSUE_KIND("teacher_max_gap_pinned")
  std::int64_t teacher_id = 0, day = 0, max_gap = 0, gap = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("day", day), f("max_gap", max_gap), f("gap", gap),
        f("from_placement", from_placement);
  }
  bool operator==(const TeacherMaxGapPinned&) const = default;
};

// Has no day field; its two counts stand for the teacher as a whole.
struct TeacherWeeklyFreePinned {
  ORV_ISSUE_KIND("teacher_weekly_free_pinned")
  std::int64_t teacher_id = 0, max_free = 0, forced = 0;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("teacher_id", teacher_id), f("max_free", max_free), f("forced", forced), f("from_placement", from_placement);
  }
  bool operator==(const TeacherWeeklyFreePinned&) const = default;
};

// blocked_hour is a plain integer, and 0 is itself a valid hour code (day 0, period 0), so a zero
// here cannot be read as "no hour".
struct LessonLockBlockNoFit {
  ORV_ISSUE_KIND("lesson_lock_block_no_fit")
  std::int64_t class_id = 0, subject_id = 0, hour = 0, span = 0, block = 0, blocked_hour = 0;
  bool nosplit = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("hour", hour), f("span", span), f("block", block),
        f("blocked_hour", blocked_hour), f("nosplit", nosplit);
  }
  bool operator==(const LessonLockBlockNoFit&) const = default;
};

// Reports an hour that fixed hours fill twice for one class, classroom or teacher. entity_id has a
// meaning only together with resource: teacher 5 and classroom 5 both have entity_id 5.
struct PinnedConflict {
  ORV_ISSUE_KIND("pinned_conflict")
  PinnedResource resource = PinnedResource::Class;
  std::int64_t entity_id = 0, hour = 0;
  Ids class_lesson_ids;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("resource", resource), f("entity_id", entity_id), f("hour", hour), f("class_lesson_ids", class_lesson_ids),
        f("from_placement", from_placement);
  }
  bool operator==(const PinnedConflict&) const = default;
};

// days_pinned is a count, spelled the other way round than pinned_days in the teacher records, so
// the JSON keys differ too. pattern holds block lengths, as in LessonMinGapNoFit.
struct LessonLockPatternMismatch {
  ORV_ISSUE_KIND("lesson_lock_pattern_mismatch")
  std::int64_t class_id = 0, subject_id = 0, day = 0, span = 0, days_pinned = 0, blocks = 0;
  Ids pattern;
  bool from_placement = false;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("subject_id", subject_id), f("day", day), f("span", span),
        f("days_pinned", days_pinned), f("blocks", blocks), f("pattern", pattern), f("from_placement", from_placement);
  }
  bool operator==(const LessonLockPatternMismatch&) const = default;
};

struct ClassDayParity {
  ORV_ISSUE_KIND("class_day_parity")
  std::int64_t class_id = 0, capacity = 0, demand = 0;
  std::int64_t odd_days = 0;  // a count here, unlike the day list of class_odd_day_blocks
  // The list beside the count: two odd days of 5 and 7 hours read
  // "odd_days":2,"odd_day_hours":[5,7].
  Ids odd_day_hours;
  std::int64_t odd_blocks = 0, slack = 0;
  template <class F> void fields(F&& f) const {
    f("class_id", class_id), f("capacity", capacity), f("demand", demand), f("odd_days", odd_days),
        f("odd_day_hours", odd_day_hours), f("odd_blocks", odd_blocks), f("slack", slack);
  }
  bool operator==(const ClassDayParity&) const = default;
};

#undef ORV_ISSUE_KIND

using PrecheckIssue = std::variant<
    NoLessons, TeacherLessonsNoRoom, ClassDayFill, ClassLessonsNoRoom, ClassOddDayBlocks, TeacherSupplyShortage,
    TeacherDayLoadInfeasible, TeacherDayTotalsInfeasible, LockOffClassHours, ParallelLinkInconsistent,
    LessonGroupInconsistent, HourTeacherShortage, ClassCapacity, TeacherCapacity, TeacherDailyMax, ClassroomCapacity,
    BlockTooLong, LessonNoRoom, TeacherMaxDaysInfeasible, TeacherMinDaysInfeasible, LessonDaysInfeasible,
    SplitTeacherDaysInfeasible, SplitGroupDaysInfeasible, GroupNoCommonSlot, GroupLockMismatch, GroupPinBlockedHour,
    TeacherNoConsecutiveDaysInfeasible, LessonSplitNoFit, SplitTeacherSameDayPinned, SplitGroupSameDayPinned,
    TeacherMinDaysPinned, LessonBlockOverDailyMax, TeacherDailyMaxPinned, TeacherDailyMinOverMax,
    TeacherDailyMinLoad, TeacherDailyMinPinned, TeacherMaxDaysPinned, TeacherNoConsecutivePinned,
    LessonMinGapPinned, LessonMinGapNoFit, LessonMinGapDaysOverload, TeacherMaxGapPinned, TeacherWeeklyFreePinned,
    LessonLockBlockNoFit, PinnedConflict, LessonLockPatternMismatch, ClassDayParity>;

using PrecheckIssues = std::vector<PrecheckIssue>;

// The kind word of an issue.
std::string_view kind_of(const PrecheckIssue& issue);

// Appends the issue as one JSON object. Writing into a string cannot fail.
void write_precheck_issue_json(const PrecheckIssue& issue, std::string& out);
// `[`, the issues separated by `,`, `]`, appended in one pass.
void write_precheck_issues_json(const PrecheckIssues& issues, std::string& out);
// Returns a fresh string built by the appending form above; an empty list gives [].
std::string precheck_issues_to_json(const PrecheckIssues& issues);

}  // namespace orv::precheck
