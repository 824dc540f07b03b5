#pragma once
// The named time slots of a roster's day ("Sabah", "Öğlen", ...). Each roster owns its
// slots, in the order of their ids; the duty solve stores its cells in the first one. A
// slot's cells go with it; locks have no slot and stay.
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/duty_rows.h"

namespace orv::duty_time_slots {

// The two slots every new roster starts with, in this order.
inline constexpr std::string_view kDefaultSlots[] = {"Sabah", "Öğlen"};

// NOT_FOUND, without field, when there is no such slot.
Result<DutyTimeSlot> fetch(db::Connection& c, std::int64_t id);
// The roster's slots by id; empty for a roster that does not exist.
Result<std::vector<DutyTimeSlot>> read(db::Connection& c, std::int64_t duty_schedule_id);
// Inside the transaction that creates the roster.
Status insert_defaults(db::Connection& c, std::int64_t duty_schedule_id);

Result<std::vector<DutyTimeSlot>> list(db::DbPool& pool, std::int64_t duty_schedule_id);
// Name 1..30 characters as given; DUPLICATE for a name the roster has, FK_VIOLATION for a
// roster that does not exist.
Result<DutyTimeSlot> create(db::DbPool& pool, std::int64_t duty_schedule_id, const std::string& name);
Result<DutyTimeSlot> update(db::DbPool& pool, std::int64_t id, const std::string& name);
// Also the roster's last slot, and one that holds locked cells.
Status remove(db::DbPool& pool, std::int64_t id);

}  // namespace orv::duty_time_slots
