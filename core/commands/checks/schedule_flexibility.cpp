#include "core/commands/checks/schedule_flexibility.h"

#include <algorithm>

#include "core/solver/build_input.h"

namespace orv::schedule_flexibility {

Result<precheck::FlexibilityReport> get_schedule_flexibility(db::DbPool& pool, std::int64_t schedule_id) {
  ORV_TRY(solver::BuiltSolverInput built,
          solver::build_solver_input(pool, schedule_id, solver::SolveScope::full(), /*skip_untaught=*/true));
  precheck::FlexibilityReport report = precheck::compute_schedule_flexibility(built.input, built.blocked_breakdown);
  // The classes come from the builder's own snapshot: a second read could see a teacher
  // assigned or removed in between and drop the wrong rows.
  const auto& untaught = built.untaught_class_ids;
  std::erase_if(report.classes, [&](const precheck::FlexibilityRow& row) {
    return std::binary_search(untaught.begin(), untaught.end(), row.id);
  });
  return report;
}

}  // namespace orv::schedule_flexibility
