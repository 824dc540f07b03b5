#pragma once
// The solver engine's input document for one timetable version, in memory, and its two
// written forms.
//
// Plain form (`solver_input_to_json`): compact UTF-8 JSON, keys in the order of the
// members below, written in one pass into one buffer. Generic form (`to_value`): a free
// JSON value with the same keys, values and presence rules; its objects keep their keys
// in byte order, which is how the engine runner's input variants edit and write it.
//
// Presence rules of the optional members, the same in both forms:
// - written as null when unset: `global_config`, a lesson's `classroom_id` and
//   `lesson_group`, the first six values of the global settings, the first three of a
//   teacher's settings, both values of a subject's settings;
// - left out when unset: a lesson's `division_id`, `student_group_id`, `sync_id`,
//   `pattern_min_gap`, `split_two_hour_blocks`, and the remaining settings values;
// - `teacher_ids` and `classroom_ids` only with two or more ids, a lesson group's
//   `class_lesson_ids` only when not empty;
// - every other member always, lists also when empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace orv::solver {

// The part of a version that a solve may change; the builder decides per lesson which
// placements it keeps. `id` names the teacher, class or classroom and is unused for Full
// and FillUnplaced.
struct SolveScope {
  enum class Kind { Full, Teacher, Class, Classroom, FillUnplaced };
  Kind kind = Kind::Full;
  std::int64_t id = 0;

  static SolveScope full() { return {}; }
  static SolveScope teacher(std::int64_t id) { return {Kind::Teacher, id}; }
  static SolveScope of_class(std::int64_t id) { return {Kind::Class, id}; }
  static SolveScope classroom(std::int64_t id) { return {Kind::Classroom, id}; }
  static SolveScope fill_unplaced() { return {Kind::FillUnplaced, 0}; }
  bool operator==(const SolveScope&) const = default;
};

// One class lesson (a `class_subjects` row). Its teachers are `teacher_ids` when the
// list is not empty, else `teacher_id` alone; its classrooms `classroom_ids` when not
// empty, else `classroom_id` when set (see lesson_teacher_ids / lesson_classroom_ids).
struct SolverLesson {
  std::int64_t class_lesson_id = 0;
  std::int64_t lesson_id = 0;  // the subject
  std::string lesson_name;
  std::int64_t duration = 0;  // weekly hours
  std::int64_t teacher_id = 0;
  std::optional<std::int64_t> classroom_id;
  std::vector<std::int64_t> teacher_ids;
  std::vector<std::int64_t> classroom_ids;
  std::optional<std::int64_t> division_id;
  std::optional<std::int64_t> student_group_id;
  std::optional<std::int64_t> sync_id;  // the parallel link
  std::vector<std::int64_t> pattern;
  std::vector<std::int64_t> blocked_lesson_hours;
  std::vector<std::int64_t> nosplit_lesson_hours;
  std::vector<std::int64_t> assigned_lesson_hours;
  std::optional<std::string> lesson_group;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;

  // Not in the plain document. The engine runner's variants write the first two under
  // "soft_blocked_lesson_hours" and "current_lesson_hours"; the last two serve the
  // pre-check only.
  std::vector<std::int64_t> soft_blocked_lesson_hours;
  std::vector<std::int64_t> current_lesson_hours;
  std::vector<std::int64_t> assigned_off_grid_hours;
  bool assigned_from_placement = false;

  bool operator==(const SolverLesson&) const = default;
};

struct SolverClass {
  std::int64_t class_id = 0;
  std::string class_name;
  std::vector<std::int64_t> lesson_hours;
  std::vector<SolverLesson> lessons;

  bool operator==(const SolverClass&) const = default;
};

// A co-taught lesson group.
struct SolverLessonGroup {
  std::int64_t lesson_id = 0;  // the subject
  std::vector<std::int64_t> classes;
  std::vector<std::int64_t> class_lesson_ids;

  bool operator==(const SolverLessonGroup&) const = default;
};

struct SolverGlobalConfig {
  std::optional<std::int64_t> teacher_max_gap;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_class_same_teacher_lessons;
  std::optional<bool> split_class_lesson_groups;
  std::optional<bool> split_two_hour_blocks;
  std::optional<std::int64_t> teacher_min_days;
  std::optional<std::int64_t> teacher_max_days;
  std::optional<std::int64_t> teacher_weekly_max_free;
  std::optional<bool> teacher_no_consecutive_days;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour;

  bool operator==(const SolverGlobalConfig&) const = default;
};

// An unset value: the global value applies to this teacher.
struct SolverTeacherConfig {
  std::int64_t teacher_id = 0;
  std::optional<std::int64_t> teacher_max_gap = std::nullopt;
  std::optional<std::int64_t> teacher_daily_max_lesson_hour = std::nullopt;
  std::optional<bool> split_class_same_teacher_lessons = std::nullopt;
  std::optional<std::int64_t> teacher_min_days = std::nullopt;
  std::optional<std::int64_t> teacher_max_days = std::nullopt;
  std::optional<std::int64_t> teacher_weekly_max_free = std::nullopt;
  std::optional<bool> teacher_no_consecutive_days = std::nullopt;
  std::optional<std::int64_t> teacher_daily_min_lesson_hour = std::nullopt;

  bool operator==(const SolverTeacherConfig&) const = default;
};

// One subject's settings; `lesson_id` is the subject.
struct SolverLessonConfig {
  std::int64_t lesson_id = 0;
  std::optional<std::int64_t> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;

  bool operator==(const SolverLessonConfig&) const = default;
};

struct SolverInput {
  std::vector<SolverClass> classes;
  std::vector<SolverLessonGroup> lesson_groups;
  std::vector<std::int64_t> school_hours;
  std::optional<SolverGlobalConfig> global_config;
  std::vector<SolverTeacherConfig> teacher_config;
  std::vector<SolverLessonConfig> lesson_config;

  bool operator==(const SolverInput&) const = default;
};

// The plain form. Text that is not valid UTF-8 (a damaged database value) is written with
// U+FFFD in place of the bad bytes, so the document is always valid JSON.
std::string solver_input_to_json(const SolverInput& input);

// The plain form of one record, appended to `out`.
void append_json(std::string& out, const SolverInput& v);
void append_json(std::string& out, const SolverClass& v);
void append_json(std::string& out, const SolverLesson& v);
void append_json(std::string& out, const SolverLessonGroup& v);
void append_json(std::string& out, const SolverGlobalConfig& v);
void append_json(std::string& out, const SolverTeacherConfig& v);
void append_json(std::string& out, const SolverLessonConfig& v);

// The generic form. Its texts are the stored bytes; write it with
// error_handler_t::replace (as codec::compact does) to get the U+FFFD of the plain form.
Json to_value(const SolverInput& v);
Json to_value(const SolverClass& v);
Json to_value(const SolverLesson& v);
Json to_value(const SolverLessonGroup& v);
Json to_value(const SolverGlobalConfig& v);
Json to_value(const SolverTeacherConfig& v);
Json to_value(const SolverLessonConfig& v);

// The generic form written as compact text, keys in byte order.
std::string value_to_text(const Json& value);

}  // namespace orv::solver
