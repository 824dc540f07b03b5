#pragma once
// The version data that build_solver_input loads, and the making of one lesson entry
// from it. Everything here is computation on loaded data: no database, no I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/solver/build_input.h"
#include "core/solver/input_helpers.h"

namespace orv::solver {

struct SubjectData {
  std::string name;
  std::int64_t weekly_hours = 0;
  std::vector<std::int64_t> pattern;  // empty when the stored text is no list
  std::optional<std::string> group_name;
};

struct LessonOverride {
  std::int64_t weekly_hours = 0;
  std::vector<std::int64_t> pattern;
};

struct LessonLinks {
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> division_id;
  std::optional<std::int64_t> parallel_link_id;
};

struct LessonSettings {
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
};

struct ClassLesson {
  std::int64_t id = 0;
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
};

// (class, subject, group or none): the key of class-subject settings.
struct LessonSettingsKey {
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> group_id;
  bool operator==(const LessonSettingsKey&) const = default;
};
struct LessonSettingsKeyHash {
  std::size_t operator()(const LessonSettingsKey& k) const noexcept;
};

using HourSet = std::unordered_set<std::int64_t>;

// The working tables of one build. Lists in row order unless a comment says ascending.
struct VersionData {
  HourList school_hours;  // ascending
  HourSet school_hour_set;
  std::vector<std::pair<std::int64_t, std::string>> classes;  // by name, byte order
  std::unordered_map<std::int64_t, HourList> class_hours;     // ascending
  std::unordered_map<std::int64_t, SubjectData> subjects;
  std::vector<ClassLesson> class_lessons;  // without the untaught ones once checked
  std::unordered_map<std::int64_t, LessonOverride> overrides;
  std::unordered_map<std::int64_t, LessonLinks> links;
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> parallel_members;  // link id -> class lessons
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> lesson_teachers;    // link id order
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> lesson_classrooms;  // link id order
  std::vector<std::pair<std::int64_t, std::int64_t>> lesson_groups;               // id, subject
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> group_members;      // ascending
  std::unordered_map<std::int64_t, HourSet> class_locks, teacher_locks, classroom_locks;
  std::unordered_set<std::pair<std::int64_t, std::int64_t>, IdPairHash> placement_set;
  std::unordered_map<std::int64_t, HourList> placements;
  std::vector<SolverLessonConfig> subject_settings;
  std::unordered_map<std::int64_t, HourList> nosplit_by_subject;  // ascending
  HourList nosplit_schedule_wide;                                  // ascending
  SolverInputIndex banned, soft;
  std::vector<SolverTeacherConfig> teacher_settings;
  std::optional<SolverGlobalConfig> global_settings;
  std::unordered_map<LessonSettingsKey, LessonSettings, LessonSettingsKeyHash> lesson_settings;
};

// The entry of class lesson `lesson` of class `class_id`, or none for a lesson outside
// the scope that has no placement. For every entry made, its own blocked hours go into
// `by_lesson`. The lesson must have teachers (the build's teacher check).
std::optional<SolverLesson> make_lesson_entry(const VersionData& data, const ClassLesson& lesson,
                                              const SolveScope& scope,
                                              std::unordered_map<std::int64_t, HourList>& by_lesson);

// Ascending, each value once.
void sort_unique(HourList& hours);

}  // namespace orv::solver
