#pragma once
// Loading the placement context of one timetable version (core/grid/placement_context.h).
//
//   ORV_TRY(auto conn, pool.acquire());
//   ORV_TRY(grid::PlacementContext ctx, placement_context::load(conn->connection(), schedule_id));
#include <cstdint>

#include "core/db/connection.h"
#include "core/grid/placement_context.h"

namespace orv::placement_context {

// Reads the school week, every lesson with its links and ties, and the version's
// placements, locks, blocked hours, no-split hours and settings: each table once, with
// one statement, whatever the number of lessons. On a connection outside a transaction
// the reads run in one read transaction, so they see one state; inside the caller's
// transaction they see that transaction's view. A schedule id without a version gives
// empty version-scoped fields and default settings, not NOT_FOUND. A failing statement
// ends loading with its database error.
Result<grid::PlacementContext> load(db::Connection& conn, std::int64_t schedule_id);

}  // namespace orv::placement_context
