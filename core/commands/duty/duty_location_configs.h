#pragma once
// The daily capacity of a duty location in one roster: how many teachers it needs each
// day. A location without a row counts one; a stored 0 keeps the duty solve away from it.
#include <cstdint>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_location_configs {

// The stored rows of the roster by location id (not in the locations' list order); empty
// for a roster without rows and for one that does not exist.
Result<std::vector<DutyLocationConfig>> read(db::Connection& c, std::int64_t duty_schedule_id);
Result<std::vector<DutyLocationConfig>> list(db::DbPool& pool, std::int64_t duty_schedule_id);
// Inserts or overwrites the pair's capacity (0..50, FIELD_OUT_OF_RANGE "required_count");
// FK_VIOLATION for a roster or location that does not exist.
Status set(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t duty_location_id,
           std::int64_t required_count);

}  // namespace orv::duty_location_configs
