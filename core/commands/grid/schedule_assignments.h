#pragma once
// Placing lessons in a timetable version's grid by hand, and the plain list of its placed
// hours.
//
// What holds
//  1. Every write is one "BEGIN IMMEDIATE" transaction: the version's existence, its
//     placement context, every check and every insert see one state of the database, and
//     either the whole change is stored or nothing.
//  2. A version that does not exist is NOT_FOUND before anything is written.
//  3. A request larger than any grid could hold is refused before the write lock is
//     taken, so it never keeps other writers waiting.
//  4. Placing never touches the lock tables, the version's status, dates or rules.
#include <cstdint>
#include <vector>

#include "core/db/pool.h"
#include "core/models/placement.h"

namespace orv::schedule_assignments {

// Places the lesson at the hour together with the members of its co-move set that have
// to move with it; `created` is in ascending class subject id. Errors: HOUR_OUT_OF_RANGE
// (before the database is touched), NOT_FOUND for an unknown version,
// CLASS_SUBJECT_NOT_FOUND, TEACHER_NOT_ASSIGNED, or the error of the check's blockers.
Result<PlacementResult> create(db::DbPool& pool, std::int64_t schedule_id, const ScheduleAssignmentInput& input);

// Makes the given items the version's whole placement, each checked against the items
// before it; the locks stay, and a lesson a lock held may come back to its locked hour.
// The first failing item rolls everything back. Answers every placed hour by hour.
// VALIDATION_FAILED, field "items", for more items than lessons times school hours.
Result<std::vector<ScheduleAssignment>> replace(db::DbPool& pool, std::int64_t schedule_id,
                                                const std::vector<ScheduleAssignmentInput>& items);

// The placed hours of the version by hour; an unknown version has none.
Result<std::vector<ScheduleAssignment>> list(db::DbPool& pool, std::int64_t schedule_id);

// NOT_FOUND unless the version exists; for a write, inside its transaction.
Status require_schedule(db::WriteTx& tx, std::int64_t schedule_id);

// VALIDATION_FAILED with `field` when `count` distinct (lesson, hour) pairs could not all
// be placed: more than lessons times school hours. A plain read, for before the lock.
Status check_placeable_count(db::DbPool& pool, std::size_t count, const char* field);

}  // namespace orv::schedule_assignments
