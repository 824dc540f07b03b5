/*
 * Turns the scope argument and the stored version into a solver input, runs the pre-check over it
 * and corrects one answer: a lone no-lessons issue is dropped when a narrow scope is merely empty.
 * The steps run in order, and the first error ends the call.
 */
#include "core/commands/checks/schedule_precheck.h"

#include "core/precheck/run.h"
#include "core/solver/load_input.h"
#include "core/solver/variants.h"

namespace orv::schedule_precheck {

namespace {

// Scopes of the other kinds keep their no-lessons issue.
bool narrows_to_one_entity(const solver::SolveScope& scope) {
  using Kind = solver::SolveScope::Kind;
  return scope.kind == Kind::Teacher || scope.kind == Kind::Class || scope.kind == Kind::Classroom;
}

// A no-lessons issue beside others does not count, so clearing the list can lose nothing else.
bool only_no_lessons(const precheck::PrecheckIssues& issues) {
  return issues.size() == 1 && std::holds_alternative<precheck::NoLessons>(issues.front());
}

}  // namespace

Result<precheck::PrecheckIssues> precheck_schedule(db::DbPool& pool, std::int64_t schedule_id,
                                                   const std::optional<SolveScopeArg>& scope_arg) {
  ORV_TRY(solver::SolveScope scope, solver::parse_solve_scope(scope_arg));
  ORV_TRY(solver::SolverInput input, solver::load_solver_input(pool, schedule_id, scope));
  precheck::PrecheckIssues issues = precheck::run_precheck(input);
  // A scope can be empty although the school has lessons: then nothing is wrong with it.
  if (only_no_lessons(issues) && narrows_to_one_entity(scope)) {
    ORV_TRY(bool school_has_lessons, pool.query_scalar<bool>("SELECT EXISTS (SELECT 1 FROM class_subjects)"));
    if (school_has_lessons) issues.clear();
  }
  return issues;
}

}  // namespace orv::schedule_precheck
