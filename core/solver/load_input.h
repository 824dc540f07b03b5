#pragma once
// How the timetable solve commands obtain their input: the builder's SolverInput alone,
// lessons without a teacher refused (MISSING_TEACHER_ASSIGNMENTS), a missing version
// NOT_FOUND; every failure of the builder passes unchanged.
#include <cstdint>

#include "core/db/pool.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::solver {

Result<SolverInput> load_solver_input(db::DbPool& pool, std::int64_t schedule_id, const SolveScope& scope);

}  // namespace orv::solver
