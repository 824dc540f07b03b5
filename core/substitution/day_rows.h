#pragma once
// The rows of a substitution day, worked out in memory from what the day's reads gave:
// the lesson blocks of each absent teacher on the date's weekday, merged with the slots
// stored for the date, and the stored slots that no block matches any more.
//
// A row stands for one lesson block: consecutive hours of one lesson, or of one co-taught
// lesson (the members of a lesson group share a row). A stored slot belongs to the block
// with the same absence, first hour and first class subject; a slot shorter than its block
// cuts the block once, its rest becoming a row of its own.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models/day_rows.h"
#include "core/models/substitutions.h"

namespace orv::substitution {

// One lesson of a class, as the rows label it.
struct ClassSubjectInfo {
  std::int64_t class_id = 0;
  std::string class_name;
  std::int64_t subject_id = 0;
  std::string subject_name;
  std::optional<std::string> class_group_name;    // a lesson given to one group of the class
  std::optional<std::string> subject_group_name;  // the subject's group label
  std::int64_t class_position = -1;               // index in the class list, -1 when not in it
};

using InfoMap = std::unordered_map<std::int64_t, ClassSubjectInfo>;
// class subject -> its teachers, first teacher (smallest link id) first.
using TeacherLinks = std::unordered_map<std::int64_t, std::vector<std::int64_t>>;
// class subject -> lesson group, for the co-taught lessons.
using CoGroupMap = std::unordered_map<std::int64_t, std::int64_t>;

// (class subject, hour code) of the timetable in force.
struct TimetableEntry {
  std::int64_t class_subject_id = 0;
  std::int64_t hour = 0;
};

struct LessonBlock {
  std::vector<std::int64_t> class_subject_ids;  // ascending
  std::int64_t hour = 0;                        // the first hour code
  std::int64_t hours = 1;
};

// What the timetable form of a day is built from.
struct DayLessons {
  std::vector<TimetableEntry> entries;
  TeacherLinks links;
  CoGroupMap co_groups;
  InfoMap info;
};

// Class subjects with the same key are one lesson: the complement of the lesson group id
// (negative) for a co-taught lesson, the class subject id otherwise.
std::int64_t group_key(const CoGroupMap& co_groups, std::int64_t class_subject_id);

// The blocks the teacher teaches on the weekday, limited to the periods when both bounds
// are given; co-taught lessons first, then by lesson, each lesson's hours cut into runs.
std::vector<LessonBlock> collect_absent_lessons(std::span<const TimetableEntry> entries, const TeacherLinks& links,
                                                const CoGroupMap& co_groups, std::int64_t teacher_id, int weekday,
                                                std::optional<std::int64_t> from_period,
                                                std::optional<std::int64_t> to_period);

// A block's row, with the stored slot's decision when one matched; candidates empty.
SubstitutionDayRow make_substitution_row(const SubstitutionDayAbsence& absence,
                                         const std::vector<std::int64_t>& class_subject_ids, std::int64_t hour,
                                         std::int64_t hours, const InfoMap& info, const TeacherLinks& links,
                                         const Substitution* slot);

// The members of every lesson of the info map, by group key, ascending; a lesson of one
// class subject is its own member. Built once per day for the rows made from slots.
using LessonMembers = std::unordered_map<std::int64_t, std::vector<std::int64_t>>;
LessonMembers lesson_members(const InfoMap& info, const CoGroupMap& co_groups);

// A row made from a stored slot alone: its labels and decision as stored.
SubstitutionDayRow make_stale_row(const Substitution& slot, const InfoMap& info, const CoGroupMap& co_groups,
                                  const LessonMembers& members, bool stale);

// The rows of a day without a timetable to read (a holiday, a frozen day, no version in
// force): every stored slot, in stored order, none stale.
std::vector<SubstitutionDayRow> stored_only_rows(std::span<const Substitution> slots, const InfoMap& info,
                                                 const CoGroupMap& co_groups);

// The rows of a day from its timetable: the absences' blocks merged with the stored slots
// (in "hour, id" order), then the unmatched slots as stale rows, sorted for the screen.
std::vector<SubstitutionDayRow> timetable_rows(std::span<const SubstitutionDayAbsence> absences,
                                               std::span<const Substitution> slots, const DayLessons& lessons,
                                               int weekday);

// Stable: by first hour, the first class's list position (unknown classes last), the class
// label and the absent teacher's name in Turkish order.
void sort_day_rows(std::vector<SubstitutionDayRow>& rows);

}  // namespace orv::substitution
