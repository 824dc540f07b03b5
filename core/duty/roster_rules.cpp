/*
 * Holds the limits for roster settings and names, each passed with its field name to the shared
 * validation helpers, and looks up a location's daily capacity.
 */
#include "core/duty/roster_rules.h"

#include "core/validation.h"

namespace orv::duty {

Status check_weekday(std::int64_t day) { return validation::check_range(day, 0, 6, "day"); }

// Weeks count from 0, so a cycle of 2 admits 0 and 1.
Status check_cycle_week(std::int64_t week, std::int64_t cycle_weeks) {
  return validation::check_range(week, 0, cycle_weeks - 1, "week");
}

Status check_cycle(const DutyCycle& cycle) {
  return validation::check_range(cycle.cycle_weeks, 1, kMaxCycleWeeks, "cycle_weeks");
}

Status check_rules(const DutyRules& rules) {
  return validation::check_range(rules.few_lesson_threshold, 2, 8, "few_lesson_threshold");
}

Status check_required_count(std::int64_t count) { return validation::check_range(count, 0, 50, "required_count"); }

Status check_roster_name(std::string_view name) { return validation::check_length(name, 1, 100, "name"); }

Status check_slot_name(std::string_view name) { return validation::check_length(name, 1, 30, "name"); }

// The first matching row wins. A stored 0 is returned as 0 and differs from a missing row;
// build_duty_input leaves such a location out.
std::int64_t effective_capacity(const std::vector<DutyLocationConfig>& configs, std::int64_t duty_location_id) {
  for (const DutyLocationConfig& c : configs)
    if (c.duty_location_id == duty_location_id) return c.required_count;
  return kDefaultCapacity;
}

}  // namespace orv::duty
