#pragma once
// Building the solver input of one timetable version from the database.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/db/pool.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::solver {

// The banned blocked hours by scope, for the flexibility analysis (soft rules never
// enter it).
struct BlockedHourBreakdown {
  // Per lesson entry: its locked-closed hours and the banned hours of the school,
  // subject, class-and-subject and group rules, without the hours it keeps; ascending.
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> by_lesson;
  // The hours of the teacher and of the class rules, in the order the rules were read.
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> by_teacher;
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> by_class;
};

struct BuiltSolverInput {
  SolverInput input;
  // Class lessons without a teacher, left out of `input` (only with skip_untaught).
  std::vector<std::int64_t> untaught_class_subject_ids;
  // The classes of those class lessons, ascending, each once; read in the same snapshot,
  // so they always match the input.
  std::vector<std::int64_t> untaught_class_ids;
  BlockedHourBreakdown blocked_breakdown;
};

// Reads the version and the school data it rests on, all 22 reads inside one read
// transaction on one connection, so the input is one consistent state. Writes nothing.
// NOT_FOUND when the version does not exist; class lessons without a teacher fail with
// MISSING_TEACHER_ASSIGNMENTS unless `skip_untaught`, which leaves them out and lists
// them; database errors pass through.
Result<BuiltSolverInput> build_solver_input(db::DbPool& pool, std::int64_t schedule_id, const SolveScope& scope,
                                            bool skip_untaught);
// The same on the caller's connection; inside the caller's transaction the reads see its
// view, so further reads in that transaction see the same state as the input.
Result<BuiltSolverInput> build_solver_input(db::Connection& conn, std::int64_t schedule_id, const SolveScope& scope,
                                            bool skip_untaught);

}  // namespace orv::solver
