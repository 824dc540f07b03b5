#pragma once
// Placed lessons become a version's stored timetable here, and only a whole, checked
// timetable does.
//
// Invariants of apply_scheduled_lessons:
// 1. Before the write transaction nothing is written: the lessons are tested against the
//    database (every lesson with an hour a stored class subject, no class, teacher or
//    classroom at two places at once, every hour a school hour) and a failure leaves the
//    version as it was. The tests hold memory in proportion to the stored lessons, not to
//    the size of the list.
// 2. The delete of the old placements, the inserts of the new ones and, when asked, the
//    version's new status run in one "BEGIN IMMEDIATE" transaction: a reader sees either
//    the old timetable with its old status or the new one with its new status.
// 3. A cancel seen just before the commit rolls everything back; once committed, the
//    timetable stays.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/db/pool.h"
#include "core/models/solve.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::solver {

struct ApplyOptions {
  // Written as the version's status inside the transaction ("solved", "draft").
  std::optional<std::string> status;
  // Read just before the commit: set means SOLVER_CANCELLED and nothing kept.
  const std::atomic<bool>* cancel = nullptr;
};

// Replaces every placement of the version by the lessons' hours; the number of rows
// written. Does not test that the version exists. FK_VIOLATION, before any other test,
// for a lesson with an hour whose class subject is not stored; SOLVER_INVALID_OUTPUT for a
// double booking, an hour that is not a school hour or a malformed block (one diagnostic
// line each); database errors pass through.
Result<std::int64_t> apply_scheduled_lessons(db::DbPool& pool, std::int64_t schedule_id,
                                             const std::vector<ScheduledLessonOutput>& lessons,
                                             const ApplyOptions& options = {});

// A complete answer to this input: every lesson of the input placed exactly once with
// its full duration, no hour twice, every kept (assigned) hour among its hours, and no
// lesson that the input does not hold. Otherwise one "[solver] tutarsiz cikti: ..." line
// and SOLVER_INVALID_OUTPUT, so that a faulty engine answer cannot wipe a timetable.
Status check_output_against_input(const SolverInput& input, const std::vector<ScheduledLessonOutput>& lessons);

}  // namespace orv::solver
