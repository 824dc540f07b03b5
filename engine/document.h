#pragma once
// The engine's reading of the input document: plain values, checked for type and size.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Thrown by the reader; the engine answers "invalid_input" with this text.
struct InvalidInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Lesson {
  int64_t class_lesson_id = 0;
  int64_t lesson_id = 0;
  int duration = 0;
  int64_t teacher_id = 0;
  std::optional<int64_t> classroom_id;
  std::vector<int64_t> teacher_ids;    // as sent: only with two or more
  std::vector<int64_t> classroom_ids;  // as sent: only with two or more
  std::optional<int64_t> division_id, student_group_id, sync_id;
  std::vector<int> pattern;
  std::vector<int> blocked, nosplit, assigned, soft_blocked, current;
  std::optional<std::string> lesson_group;
  std::optional<int> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;

  std::vector<int64_t> teachers() const;    // teacher_ids, else teacher_id
  std::vector<int64_t> classrooms() const;  // classroom_ids, else classroom_id, else none
};

struct SchoolClass {
  int64_t class_id = 0;
  std::vector<int> lesson_hours;
  std::vector<Lesson> lessons;
};

struct LessonGroup {
  int64_t lesson_id = 0;
  std::vector<int64_t> classes;
  std::vector<int64_t> class_lesson_ids;
};

// The teacher rules; the global record carries the lesson rules as well.
struct TeacherRules {
  std::optional<int> max_gap, daily_max, min_days, max_days, weekly_max_free, daily_min;
  std::optional<bool> no_consecutive_days, split_same_teacher;
};

struct GlobalRules : TeacherRules {
  std::optional<int> pattern_min_gap;
  bool split_lesson_groups = false;
  bool split_two_hour_blocks = false;
};

struct TeacherConfig {
  int64_t teacher_id = 0;
  TeacherRules rules;
};

struct LessonConfig {
  int64_t lesson_id = 0;
  std::optional<int> pattern_min_gap;
  std::optional<bool> split_two_hour_blocks;
};

enum class Mode { Full, Soft, Partial, Compact };

struct Document {
  std::vector<SchoolClass> classes;
  std::vector<LessonGroup> lesson_groups;
  std::vector<int> school_hours;
  std::optional<GlobalRules> global;
  std::vector<TeacherConfig> teacher_config;
  std::vector<LessonConfig> lesson_config;
  Mode mode = Mode::Full;
  std::optional<double> budget_seconds;  // of the soft, partial or compacting mode
};

// Reads the document text; throws InvalidInput for anything that is not a document
// the engine can work on (bad JSON, wrong types, hours outside the week, sizes beyond
// any school).
Document read_document(const std::string& text);

}  // namespace engine
