#pragma once
// Classes with their hours, and their list order. A class's hours are always school
// hours (see class_hours.h for the command that replaces them alone).
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/master_data.h"
#include "core/models/master_rows.h"

namespace orv::classes {

// The row with the class's hours.
Result<SchoolClass> attach_class_hours(db::DbPool& pool, SchoolClassRow row);

// In list order: saved positions first, then Turkish name order ("9-A" before "10-A").
Result<std::vector<SchoolClass>> list(db::DbPool& pool);
// NOT_FOUND when there is no such class.
Result<SchoolClass> get(db::DbPool& pool, std::int64_t id);
// The name (1..12 characters, field "name"), then every hour (HOUR_OUT_OF_RANGE), then
// the whole list against the school hours (HOUR_NOT_IN_SCHOOL_HOURS) are checked.
Result<SchoolClass> create(db::DbPool& pool, const ClassInput& input);
Result<std::vector<SchoolClass>> create_bulk(db::DbPool& pool, const std::vector<ClassInput>& inputs);
// Renames the class and replaces its hours as a whole; its lessons and placements stay.
Result<SchoolClass> update(db::DbPool& pool, std::int64_t id, const ClassInput& input);
// Takes the class's hours, lessons, divisions, locks and blocked hours with it; its
// homeroom teacher stays without a homeroom class.
Status remove(db::DbPool& pool, std::int64_t id);
Status set_order(db::DbPool& pool, const std::vector<std::int64_t>& ids);

}  // namespace orv::classes
