#pragma once
// Taking placed lesson hours out of a timetable version's grid. A lesson hour never goes
// alone: the members of its co-move set placed at that hour go with it, and each removed
// hour releases the locks it leaves behind (release_hour_locks in the .cpp):
//  - the class lock at that hour, once no lesson of the class stays there;
//  - the lesson's teacher and classroom locks at that hour, whoever else stays.
// Each command is one "BEGIN IMMEDIATE" transaction: all of its deletions stay, or none.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/placement.h"

namespace orv::assignment_removal {

// Removes the placed hour with this row id; NOT_FOUND when there is none.
Status remove_one(db::DbPool& pool, std::int64_t id);

// Removes the placed hours with these row ids, of any versions; ids without a row are
// ignored, and any number of ids may be given. Answers the rows deleted, co-moved lessons
// included.
Result<std::int64_t> remove_many(db::DbPool& pool, const std::vector<std::int64_t>& ids);

// Removes those of the items that sit at a school hour outside their class's hours, and
// first sweeps the version's class locks at such hours that no other lesson of the class
// keeps. NOT_FOUND for an unknown version; VALIDATION_FAILED, field "items", for more
// distinct items than lessons times school hours.
Result<ClearPinsResult> clear_off_hours_pins(db::DbPool& pool, std::int64_t schedule_id,
                                             const std::vector<ScheduleAssignmentInput>& items);

}  // namespace orv::assignment_removal
