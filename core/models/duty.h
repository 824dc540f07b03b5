#pragma once
// Enumerations and input records of duty rosters. The enumerations have the same words
// in arguments, results and columns.
#include <cstdint>
#include <optional>
#include <string>

#include "core/codec/codec.h"
#include "core/models/validity.h"

namespace orv {

// How a teacher's day of few or no lessons counts in the automatic distribution.
enum class DutyDayRule { Never, LastResort, Any };
ORV_ENUM(DutyDayRule, "never", "last_resort", "any");

// What changes from week to week in a roster of more than one week.
enum class DutyRotation { Location, DayAndLocation };
ORV_ENUM(DutyRotation, "location", "day_and_location");

// A new roster; without dates it is a draft. In the array form the name alone will do.
struct DutyScheduleInput {
  std::string name;
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
};
ORV_RECORD(DutyScheduleInput,
           ORV_FIELD(name),
           ORV_FIELD(effective_from).defaulted(),
           ORV_FIELD(effective_to).defaulted());

// A change of a roster: none leaves the name or the dates as they are. In the array form
// the name (null allowed) must stand, only `validity` may be left off.
struct DutyScheduleUpdateInput {
  std::optional<std::string> name;
  std::optional<ValidityInput> validity;
};
ORV_RECORD(DutyScheduleUpdateInput, ORV_FIELD(name), ORV_FIELD(validity).defaulted());

// One roster cell. `week` comes first and may be left out of an object, so an array of
// four elements is refused rather than read with its elements shifted by one.
struct DutyAssignmentInput {
  std::int64_t week = 0;
  std::int64_t teacher_id = 0;
  std::int64_t day = 0;  // weekday, 0 = Monday
  std::int64_t duty_location_id = 0;
  std::int64_t time_slot_id = 0;
};
ORV_RECORD(DutyAssignmentInput,
           ORV_FIELD(week).defaulted(),
           ORV_FIELD(teacher_id),
           ORV_FIELD(day),
           ORV_FIELD(duty_location_id),
           ORV_FIELD(time_slot_id));

}  // namespace orv
