#pragma once
// Reads one roster whole: its row, rules, slots, the locations with the roster's
// capacities, and its cells and locks. Run it on the connection of a write transaction
// to act on what it read, or on one pooled connection for a consistent picture.
#include <cstdint>

#include "core/db/connection.h"
#include "core/models/duty_roster.h"

namespace orv::duty_roster {

// NOT_FOUND, without field, when there is no such roster.
Result<DutyRoster> load(db::Connection& c, std::int64_t duty_schedule_id);

}  // namespace orv::duty_roster
