#include "core/commands/duty/duty_roster.h"

#include "core/commands/duty/duty_assignments.h"
#include "core/commands/duty/duty_location_configs.h"
#include "core/commands/duty/duty_locations.h"
#include "core/commands/duty/duty_locks.h"
#include "core/commands/duty/duty_schedules.h"
#include "core/commands/duty/duty_settings.h"
#include "core/commands/duty/duty_time_slots.h"

namespace orv::duty_roster {

Result<DutyRoster> load(db::Connection& c, std::int64_t duty_schedule_id) {
  ORV_TRY(DutySchedule schedule, duty_schedules::fetch(c, duty_schedule_id));
  ORV_TRY(DutyRules rules, duty_settings::fetch_rules(c, duty_schedule_id));
  ORV_TRY(auto slots, duty_time_slots::read(c, duty_schedule_id));
  ORV_TRY(auto locations, duty_locations::read_by_id(c));
  ORV_TRY(auto capacities, duty_location_configs::read(c, duty_schedule_id));
  // Weeks past the cycle cannot hold rows while the writers keep their invariant; a row
  // there would be left from before it and counts for nothing.
  ORV_TRY(auto cells, duty_assignments::read(c, duty_schedule_id, schedule.cycle_weeks));
  ORV_TRY(auto locks, duty_locks::read(c, duty_schedule_id, schedule.cycle_weeks));
  return DutyRoster{std::move(schedule), rules,          std::move(slots), std::move(locations),
                    std::move(capacities), std::move(cells), std::move(locks)};
}

}  // namespace orv::duty_roster
