#pragma once
// Grid snapshots for the interface's undo: the whole editable state of a version's grid
// (status, placed hours, class, teacher and classroom locks) read as one, and put back as
// one. Nothing is kept on this side between the two.
#include <cstdint>

#include "core/db/pool.h"
#include "core/models/placement.h"

namespace orv::grid_history {

// The version's grid, every list by hour and then id, all five read in one read
// transaction; NOT_FOUND for an unknown version.
Result<GridSnapshot> get_snapshot(db::DbPool& pool, std::int64_t schedule_id);

// Makes the version's grid exactly the snapshot, in one "BEGIN IMMEDIATE" transaction.
// Refused before the write lock: a status other than "draft", "solved" or "archived"
// (VALIDATION_FAILED, field "status"), a list that does not decode, and a list of more
// distinct pairs than could exist (VALIDATION_FAILED with the list's key). Then NOT_FOUND
// for an unknown version, HOUR_NOT_IN_SCHOOL_HOURS for a placed hour off the school week,
// FK_VIOLATION for an id without its row.
Result<RestoreCounts> restore(db::DbPool& pool, std::int64_t schedule_id, const GridSnapshot& snapshot);

}  // namespace orv::grid_history
