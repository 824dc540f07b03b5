#pragma once
// Row records of the master data: teachers, classes, subjects, classrooms, duty
// locations, the institution and the period times.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/record.h"
#include "core/models/entity_ref.h"
#include "core/models/pattern.h"

namespace orv {

struct Teacher {
  std::int64_t id;
  std::string name;
  std::string code;
  std::optional<std::int64_t> homeroom_class_id;
  std::optional<std::string> social_club;
  std::optional<std::string> branch;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(Teacher, id, name, code, homeroom_class_id, social_club, branch, sort_order, created_at, updated_at)

// A class as stored; the commands add the class's hours to what they answer.
struct SchoolClassRow {
  std::int64_t id;
  std::string name;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(SchoolClassRow, id, name, sort_order, created_at, updated_at)

// A subject as stored: `pattern` is the JSON text of the block lengths.
struct SubjectRow {
  std::int64_t id;
  std::string name;
  std::string code;
  std::int64_t weekly_hours;
  std::string pattern;
  std::optional<std::string> group_name;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(SubjectRow, id, name, code, weekly_hours, pattern, group_name, sort_order, created_at, updated_at)

// A subject with its pattern as a list (see subject_from_row).
struct Subject {
  std::int64_t id;
  std::string name;
  std::string code;
  std::int64_t weekly_hours;
  std::vector<std::int64_t> pattern;
  std::optional<std::string> group_name;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};

struct Classroom {
  std::int64_t id;
  std::string name;
  std::string code;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(Classroom, id, name, code, sort_order, created_at, updated_at)

struct DutyLocation {
  std::int64_t id;
  std::string name;
  std::string code;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(DutyLocation, id, name, code, sort_order, created_at, updated_at)

struct Institution {
  std::string name;
  std::string signer_name;
  std::string signer_title;
};
ORV_ROW_RECORD(Institution, name, signer_name, signer_title)

// The school's week: its HourCodes ascending, without repeats.
struct SchoolHours {
  std::vector<std::int64_t> hours;
};

struct SchoolPeriodTime {
  std::int64_t period;
  std::optional<std::string> start_time;
  std::optional<std::string> end_time;
};
ORV_ROW_RECORD(SchoolPeriodTime, period, start_time, end_time)

// The pattern becomes a list; a text that is no list gives an empty one.
Subject subject_from_row(SubjectRow row);

}  // namespace orv
