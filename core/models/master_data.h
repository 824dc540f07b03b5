#pragma once
// Input records of the school's master data, as the interface sends them.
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
