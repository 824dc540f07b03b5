#pragma once
// Duty locations: the places where teachers keep duty, one list for every roster, in the
// list order of the master data. A location's capacities and cells go with it.
#include <cstdint>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"
#include "core/models/master_data.h"

namespace orv::duty_locations {

// Saved positions first, then Turkish name order, then id.
Result<std::vector<DutyLocation>> list(db::DbPool& pool);
// Every location by id ascending, the order the duty engine's input keeps.
Result<std::vector<DutyLocation>> read_by_id(db::Connection& c);
// NOT_FOUND, without field, when there is no such location.
Result<DutyLocation> fetch(db::Connection& c, std::int64_t id);

Result<DutyLocation> get(db::DbPool& pool, std::int64_t id);
// Name 1..50 and code 1..12 characters, stored as given; DUPLICATE for a name or code in use.
Result<DutyLocation> create(db::DbPool& pool, const DutyLocationInput& input);
// All or none; the new rows in input order.
Result<std::vector<DutyLocation>> create_bulk(db::DbPool& pool, const std::vector<DutyLocationInput>& inputs);
// New name and code; the saved position stays.
Result<DutyLocation> update(db::DbPool& pool, std::int64_t id, const DutyLocationInput& input);
// Takes the location's capacities and cells in every roster with it.
Status remove(db::DbPool& pool, std::int64_t id);
// Every location's id once, first to last (VALIDATION_FAILED "ids" otherwise).
Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids);

}  // namespace orv::duty_locations
