#pragma once
// One roster with everything stored for it, as the duty solve and the roster screens
// read it at once.
#include <vector>

#include "core/models/duty_rows.h"

namespace orv {

struct DutyRoster {
  DutySchedule schedule;  // its cycle is schedule.cycle_weeks and schedule.rotation
  DutyRules rules;
  std::vector<DutyTimeSlot> slots;              // by id; the first takes the solve's cells
  std::vector<DutyLocation> locations;          // every location, by id
  std::vector<DutyLocationConfig> capacities;   // the stored rows, by location id
  std::vector<DutyAssignment> cells;            // weeks below the cycle, by week, teacher, day, slot
  std::vector<DutyLock> locks;                  // weeks below the cycle, by week, teacher, day
};

}  // namespace orv
