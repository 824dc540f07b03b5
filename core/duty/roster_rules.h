#pragma once
// The rules of a duty roster that need no database: the ranges of its days, cycle weeks,
// settings and names, and the daily capacity a location has in a roster. The commands
// check their arguments with these before they touch the database, and the duty solve
// reads capacities the same way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/models/duty_rows.h"
#include "core/result.h"

namespace orv::duty {

// A roster repeats over 1 to 4 weeks; the week column of cells and locks allows 0..3.
inline constexpr std::int64_t kMaxCycleWeeks = 4;
// A location without a capacity row takes one teacher a day.
inline constexpr std::int64_t kDefaultCapacity = 1;

// FIELD_OUT_OF_RANGE "day" unless 0 (Monday) .. 6 (Sunday).
Status check_weekday(std::int64_t day);
// FIELD_OUT_OF_RANGE "week" unless 0 <= week < cycle_weeks.
Status check_cycle_week(std::int64_t week, std::int64_t cycle_weeks);
// FIELD_OUT_OF_RANGE "cycle_weeks" unless 1..4.
Status check_cycle(const DutyCycle& cycle);
// FIELD_OUT_OF_RANGE "few_lesson_threshold" unless 2..8; the words are checked when read.
Status check_rules(const DutyRules& rules);
// FIELD_OUT_OF_RANGE "required_count" unless 0..50.
Status check_required_count(std::int64_t count);
// 1 to 100 characters, field "name"; stored as given, blanks included.
Status check_roster_name(std::string_view name);
// 1 to 30 characters, field "name"; stored as given, blanks included.
Status check_slot_name(std::string_view name);

// The stored capacity of the location in the roster whose rows these are, else 1.
std::int64_t effective_capacity(const std::vector<DutyLocationConfig>& configs, std::int64_t duty_location_id);

}  // namespace orv::duty
