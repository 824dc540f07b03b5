#pragma once
// Row records of the master data: teachers, classes, subjects, classrooms, duty
// locations, the institution and the period times. Where a command answers a record in
// the same form as its row, the record's JSON form is declared beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"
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
ORV_RECORD(Teacher, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(code), ORV_FIELD(homeroom_class_id),
           ORV_FIELD(social_club), ORV_FIELD(branch), ORV_FIELD(sort_order), ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// A class as stored; the commands add the class's hours to what they answer.
struct SchoolClassRow {
  std::int64_t id;
  std::string name;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(SchoolClassRow, id, name, sort_order, created_at, updated_at)

// A class as the commands answer it: the row with the class's hours, ascending.
struct SchoolClass {
  std::int64_t id;
  std::string name;
  std::vector<std::int64_t> hours;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(SchoolClass, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(hours), ORV_FIELD(sort_order),
           ORV_FIELD(created_at), ORV_FIELD(updated_at));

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
ORV_RECORD(Subject, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(code), ORV_FIELD(weekly_hours), ORV_FIELD(pattern),
           ORV_FIELD(group_name), ORV_FIELD(sort_order), ORV_FIELD(created_at), ORV_FIELD(updated_at));

struct Classroom {
  std::int64_t id;
  std::string name;
  std::string code;
  std::optional<std::int64_t> sort_order;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(Classroom, id, name, code, sort_order, created_at, updated_at)
ORV_RECORD(Classroom, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(code), ORV_FIELD(sort_order),
           ORV_FIELD(created_at), ORV_FIELD(updated_at));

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
// Also the input of update_institution: all three texts must be sent.
ORV_RECORD(Institution, ORV_FIELD(name), ORV_FIELD(signer_name), ORV_FIELD(signer_title));

// The school's week: its HourCodes ascending, without repeats.
struct SchoolHours {
  std::vector<std::int64_t> hours;
};
ORV_RECORD(SchoolHours, ORV_FIELD(hours));

struct SchoolPeriodTime {
  std::int64_t period;
  std::optional<std::string> start_time;
  std::optional<std::string> end_time;
};
ORV_ROW_RECORD(SchoolPeriodTime, period, start_time, end_time)
// Read from an object, the two times may be absent; an array must hold all three.
ORV_RECORD(SchoolPeriodTime, ORV_FIELD(period), ORV_FIELD(start_time), ORV_FIELD(end_time));

// The pattern becomes a list; a text that is no list gives an empty one.
Subject subject_from_row(SubjectRow row);

}  // namespace orv
