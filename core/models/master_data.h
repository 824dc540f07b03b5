#pragma once
// Input records of the school's master data, as the interface sends them. The
// institution and the period times are sent in their stored form (core/models/master_rows.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"

namespace orv {

struct SubjectInput {
  std::string name;
  std::string code;
  std::int64_t weekly_hours = 0;
  std::vector<std::int64_t> pattern;  // block lengths; may be empty
  std::optional<std::string> group_name;
};
ORV_RECORD(SubjectInput,
           ORV_FIELD(name),
           ORV_FIELD(code),
           ORV_FIELD(weekly_hours),
           ORV_FIELD(pattern),
           ORV_FIELD(group_name).defaulted());

struct TeacherInput {
  std::string name;
  std::string code;
  std::optional<std::int64_t> homeroom_class_id;
  std::optional<std::string> social_club;
  std::optional<std::string> branch;
};
ORV_RECORD(TeacherInput,
           ORV_FIELD(name),
           ORV_FIELD(code),
           ORV_FIELD(homeroom_class_id).defaulted(),
           ORV_FIELD(social_club).defaulted(),
           ORV_FIELD(branch).defaulted());

struct ClassInput {
  std::string name;
  std::vector<std::int64_t> hours;  // HourCodes, any order; may be empty
};
ORV_RECORD(ClassInput, ORV_FIELD(name), ORV_FIELD(hours));

struct ClassroomInput {
  std::string name;
  std::string code;
};
ORV_RECORD(ClassroomInput, ORV_FIELD(name), ORV_FIELD(code));

struct DutyLocationInput {
  std::string name;
  std::string code;
};
ORV_RECORD(DutyLocationInput, ORV_FIELD(name), ORV_FIELD(code));

}  // namespace orv
