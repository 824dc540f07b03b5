#pragma once
// Row records of the lessons of classes and the class organisation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/record.h"

namespace orv {

// A lesson of a class as stored: `pattern` is the JSON text of its override, if any.
struct ClassSubjectRow {
  std::int64_t id;
  std::int64_t class_id;
  std::int64_t subject_id;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> parallel_link_id;
  std::optional<std::int64_t> weekly_hours;
  std::optional<std::string> pattern;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ClassSubjectRow, id, class_id, subject_id, group_id, parallel_link_id, weekly_hours, pattern, created_at, updated_at)

// A lesson with its override pattern as a list (see class_subject_from_row).
struct ClassSubject {
  std::int64_t id;
  std::int64_t class_id;
  std::int64_t subject_id;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> parallel_link_id;
  std::optional<std::int64_t> weekly_hours;
  std::optional<std::vector<std::int64_t>> pattern;
  std::string created_at;
  std::string updated_at;
};

struct TeacherClassSubject {
  std::int64_t id;
  std::int64_t teacher_id;
  std::int64_t class_subject_id;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(TeacherClassSubject, id, teacher_id, class_subject_id, created_at, updated_at)

struct ClassroomClassSubject {
  std::int64_t id;
  std::int64_t classroom_id;
  std::int64_t class_subject_id;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ClassroomClassSubject, id, classroom_id, class_subject_id, created_at, updated_at)

// A lesson group as stored; the commands add its member lessons.
struct LessonGroupRow {
  std::int64_t id;
  std::int64_t subject_id;
  std::optional<std::string> name;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(LessonGroupRow, id, subject_id, name, created_at, updated_at)

struct ClassGroup {
  std::int64_t id;
  std::int64_t division_id;
  std::string name;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(ClassGroup, id, division_id, name, created_at, updated_at)

// One lesson with its group's division and its effective weekly hours and pattern.
struct ParallelLinkMemberRow {
  std::int64_t id;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> division_id;
  std::int64_t weekly_hours;
  std::string pattern;
};
ORV_ROW_RECORD(ParallelLinkMemberRow, id, group_id, division_id, weekly_hours, pattern)

// A present pattern becomes a list; a text that is no list gives no override pattern.
ClassSubject class_subject_from_row(ClassSubjectRow row);

}  // namespace orv
