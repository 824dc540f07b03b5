/*
 * Solves a timetable in one or two engine passes and stores the result. run_full_solve prepares
 * the document, run_pass runs the engine and checks its answer, and each pass is reported before
 * its result is moved on into final_result, the one value that decides between an error and the
 * write. The input loaded at the start serves both passes: the documents are built from it and the
 * answers are checked against it. Search statistics travel beside the result, through the
 * SolveControl.
 */
#include "app/solve/full_solve.h"

#include "app/engine/run_engine.h"
#include "app/engine/warm_start.h"
#include "app/solve/solve_pass.h"
#include "core/solver/apply_output.h"
#include "core/solver/load_input.h"
#include "core/solver/output.h"
#include "core/solver/variants.h"
#include "core/validation.h"

namespace orv::solve {
namespace {

using Lessons = std::vector<ScheduledLessonOutput>;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLongestTimeLimit = 1800;

// The result starts as an empty list only because it needs a value; run_pass overwrites it before
// anyone reads it.
struct Pass {
  Result<Lessons> result = Lessons{};
  std::uint64_t duration_ms = 0;
  std::string status;
};

// Runs the engine once and decodes its answer, which may hold no more lessons than the
// input; a decoded "ok" must also be a complete answer to the input. With `keep_search`
// the answer's "search" object is stored for the pass's event.
Pass run_pass(std::optional<std::uint64_t> limit, const std::string& text, std::string_view copy_name,
              SolveControl& control, const solver::SolverInput& input, bool keep_search) {
  const auto start = Clock::now();
  Pass pass;
  std::size_t answer_bytes = 0;
  // Inside the lambda a failed step returns early from the lambda alone, so the duration and
  // status below are set on every path. The engine's output is also freed by its end, before
  // give_back_memory runs.
  pass.result = [&]() -> Result<Lessons> {
    ORV_TRY(engine::EngineRunResult run, engine::run_engine(limit, text, copy_name, control));
    // Taken before the next line moves the output away; it stays 0 when the engine run itself
    // fails.
    answer_bytes = run.output.size();
    const std::string out = answer_text(std::move(run.output));
    ORV_CHECK(solver::check_value_count(out, run.clean_exit, solver::most_answer_values(input), "[solver]"));
    // Stored before the lessons are checked, so an answer refused further down still leaves its
    // statistics for the event.
    if (keep_search) engine::put_search_stats(control, solver::extract_search_stats(out));
    ORV_CHECK(solver::check_lesson_count(out, run.clean_exit, solver::LessonDocument::SolverResult,
                                         lesson_count(input)));
    ORV_TRY(Lessons lessons, solver::parse_solver_result(out, run.clean_exit));
    ORV_CHECK(solver::check_output_against_input(input, lessons));
    return lessons;
  }();
  give_back_memory(answer_bytes);
  pass.duration_ms = elapsed_ms(start);
  pass.status = pass.result.ok() ? "ok" : failure_word(pass.result.error());
  return pass;
}

const Lessons* lessons_of(const Pass& pass) { return pass.result.ok() ? &pass.result.value() : nullptr; }

bool soft_pass_allowed(const std::optional<std::string>& version) {
  return !version || validation::compare_versions(*version, solver::kSoftPassVersion) >= 0;
}

}  // namespace

Result<std::int64_t> run_full_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                    const solver::SolveScope& scope, std::optional<std::uint64_t> time_limit,
                                    SolveHost& host, std::optional<CancelMark> arrival) {
  // Each pass gets this limit in full: with 600 seconds, a first pass that ends late without a
  // solution and a soft pass after it can take about 1200 together.
  const auto limit = solver::clamp_time_limit(time_limit, kLongestTimeLimit);
  if (!host.engine_installed()) return ErrorCode::EngineNotInstalled;
  control.clear_cancel(SolveKind::Timetable, arrival.value_or(control.mark_arrival()));

  ORV_TRY(solver::SolverInput input, solver::load_solver_input(pool, schedule_id, scope));
  ORV_CHECK(solver::check_engine_version_for_input(host.engine_version(), input));
  const bool soft_hours = solver::has_soft_blocked_hours(input);
  std::string first_text;
  if (soft_hours) {
    ORV_TRY(first_text, solver::build_hard_input_json(input));
  } else {
    first_text = solver::solver_input_to_json(input);
  }
  ORV_TRY(engine::WarmStart warm, engine::apply_warm_start(control, schedule_id, scope, host.engine_version(), input,
                                                           std::move(first_text)));

  // Emptied first, because a run that fails early stores no statistics of its own and its event
  // must not pick up any left from before.
  engine::put_search_stats(control, std::nullopt);
  Pass first = run_pass(limit, warm.text, engine::kFullInputCopy, control, input, /*keep_search=*/true);
  report_pass(host, pool, schedule_id, mode_word(scope), warm.text, lessons_of(first), first.status,
              first.duration_ms, engine::take_search_stats(control));

  // Moved only after the report, which reads the lessons through a pointer into first.result.
  Result<Lessons> final_result = std::move(first.result);
  if (!final_result.ok() && final_result.error().is(ErrorCode::SolverNoSolution) && soft_hours &&
      soft_pass_allowed(host.engine_version())) {
    ORV_TRY(std::string soft_text,
            solver::build_soft_input_json(input, solver::soft_budget_seconds(limit)));
    // The soft document is built from the input and not from warm.text, so current lesson hours
    // that the warm start added to the first document have to be added here again.
    if (warm.current_added) {
      ORV_TRY(soft_text, solver::add_current_lesson_hours(soft_text, input));
    }
    Pass soft = run_pass(limit, soft_text, engine::kSoftInputCopy, control, input, /*keep_search=*/false);
    report_pass(host, pool, schedule_id, "soft", soft_text, lessons_of(soft), soft.status, soft.duration_ms);
    final_result = std::move(soft.result);
    if (!final_result.ok() && final_result.error().is(ErrorCode::SolverTimeout))
      final_result = AppError(ErrorCode::SolverSoftTimeout);
  }
  if (!final_result.ok()) return std::move(final_result).error();

  solver::ApplyOptions options;
  options.status = "solved";
  // The address of the live flag is passed, not its present value, so a cancel that comes after
  // the engine has finished can still be noticed during the write.
  options.cancel = &control.cancel_requested;
  ORV_TRY(std::int64_t written, solver::apply_scheduled_lessons(pool, schedule_id, final_result.value(), options));
  // Reached only after a successful write, so a failed or cancelled solve does not replace the
  // remembered hash.
  engine::remember_input_hash(control, schedule_id, warm.input_hash);
  return written;
}

}  // namespace orv::solve
