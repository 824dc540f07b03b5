#pragma once
// Enumerations of duty rosters: the same words in arguments, results and columns.
#include "core/codec/codec.h"

namespace orv {

// How a teacher's day of few or no lessons counts in the automatic distribution.
enum class DutyDayRule { Never, LastResort, Any };
ORV_ENUM(DutyDayRule, "never", "last_resort", "any");

// What changes from week to week in a roster of more than one week.
enum class DutyRotation { Location, DayAndLocation };
ORV_ENUM(DutyRotation, "location", "day_and_location");

}  // namespace orv
