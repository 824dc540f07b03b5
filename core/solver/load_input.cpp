/*
 * Runs the builder with skipping turned off and moves the input out of its result, dropping the
 * rest.
 */
#include "core/solver/load_input.h"

#include "core/solver/build_input.h"

namespace orv::solver {

Result<SolverInput> load_solver_input(db::DbPool& pool, std::int64_t schedule_id, const SolveScope& scope) {
  ORV_TRY(BuiltSolverInput built, build_solver_input(pool, schedule_id, scope, /*skip_untaught=*/false));
  return std::move(built.input);
}

}  // namespace orv::solver
