#pragma once
// The placed lesson hours that a version's locks hold, for a write that replaces the whole
// grid: it deletes every placement and then places its items one after the other, so each
// locked hour is empty when its first item arrives, and the check refuses an empty locked
// hour (locked_empty). Judged against the grid as it was before the delete instead, a lock
// lets the lessons it held come back to its hour and still closes that hour to others.
#include <cstdint>
#include <vector>

#include "core/grid/placement_context.h"
#include "core/models/placement.h"

namespace orv::grid {

// Every placed (lesson, hour) at which the lesson's class, one of its teachers or one of
// its classrooms holds a lock.
IdHourSet placements_held_by_locks(const PlacementContext& ctx);

// Forgets every placed hour: the occupancy fields and the placed set become empty, the
// lessons, ties, locks and rules stay. For a write that has just deleted the version's
// placements and keeps its loaded context instead of reading everything again.
void forget_placements(PlacementContext& ctx);

// Takes out of `blockers` the locked_empty blockers of a lesson (or of a co-move member,
// wrapped as group_member_blocked) that `held` says stood at `hour`: the lock held that
// very lesson there.
void drop_blockers_of_held_locks(std::vector<Blocker>& blockers, const IdHourSet& held,
                                 std::int64_t class_subject_id, std::int64_t hour);

}  // namespace orv::grid
