/*
 * Computes timetable previews with a single engine pass and returns them without storing anything.
 * Both entry points follow the same path: clear the cancel flag, load the input, gate the engine
 * version, build the mode's document, then let run_and_decode run the engine and apply the decoder
 * it is given. The outcome is timed and reported before an error is returned or the lessons are
 * moved into the preview. The compact solve adds one condition, that fully_placed holds for the
 * input.
 */
#include "app/solve/preview_solves.h"

#include "app/engine/run_engine.h"
#include "app/solve/solve_pass.h"
#include "core/solver/load_input.h"
#include "core/solver/output.h"
#include "core/solver/variants.h"
#include "core/validation.h"

namespace orv::solve {
namespace {

using Clock = std::chrono::steady_clock;

// ENGINE_TOO_OLD when a known engine is below the greater of the floor and what the
// input needs; an unknown engine is not gated.
Status gate(SolveHost& host, std::string_view floor, const solver::SolverInput& input) {
  auto version = host.engine_version();
  if (!version) return {};
  // With a floor of 1.0.7 and an input that needs 1.0.9 the minimum is 1.0.9, so an engine 1.0.8
  // is refused although it meets the floor.
  const std::string minimum = solver::minimum_engine_version(floor, solver::required_engine_version(input));
  if (validation::compare_versions(*version, minimum) < 0) return ErrorCode::EngineTooOld;
  return {};
}

// Runs the engine once on a document that carries its budget, then decodes its answer, a
// `document` that may hold no more lessons than the input, with `decode`.
template <class Decode>
auto run_and_decode(std::uint64_t budget_seconds, const std::string& text, std::string_view copy_name,
                    SolveControl& control, const solver::SolverInput& input, solver::LessonDocument document,
                    Decode decode)
    -> decltype(decode(std::string_view(), true)) {
  // Remains 0 unless the engine run succeeds, so give_back_memory is told of no answer after a
  // failed start or a timeout.
  std::size_t answer_bytes = 0;
  // The decltype only names the decoder's return type, without calling it; early error returns
  // convert to that type. The lambda's end frees the answer's text before give_back_memory is
  // called.
  auto outcome = [&]() -> decltype(decode(std::string_view(), true)) {
    ORV_TRY(engine::EngineRunResult run,
            engine::run_engine(engine::EngineTime::in_document(budget_seconds), text, copy_name, control));
    answer_bytes = run.output.size();
    const std::string out = answer_text(std::move(run.output));
    ORV_CHECK(solver::check_value_count(out, run.clean_exit, solver::most_answer_values(input), "[solver]"));
    ORV_CHECK(solver::check_lesson_count(out, run.clean_exit, document, lesson_count(input)));
    return decode(out, run.clean_exit);
  }();
  give_back_memory(answer_bytes);
  return outcome;
}

// Assigned and current hours count together: a lesson of duration 3 with one assigned and two
// current hours passes, with one current hour it fails. Too many hours fail as well, since the
// test is for equality, and an input without lessons passes.
bool fully_placed(const solver::SolverInput& input) {
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons)
      if (static_cast<std::int64_t>(l.assigned_lesson_hours.size() + l.current_lesson_hours.size()) != l.duration)
        return false;
  return true;
}

// Lessons of durations 2 and 3 give 5 total, 5 placed and a bound of 5.0. With every hour placed
// no answer could place more, hence optimal.
PartialStats stats_of_complete(const std::vector<ScheduledLessonOutput>& lessons) {
  PartialStats s;
  for (const auto& l : lessons) s.total_hours += l.duration;
  s.placed_hours = s.total_hours;
  s.optimal = true;
  s.bound_hours = static_cast<double>(s.total_hours);
  return s;
}

}  // namespace

Result<PartialPreview> run_partial_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                         const solver::SolveScope& scope, SolveHost& host,
                                         std::optional<CancelMark> arrival) {
  if (!host.engine_installed()) return ErrorCode::EngineNotInstalled;
  control.clear_cancel(SolveKind::Timetable, arrival.value_or(control.mark_arrival()));
  ORV_TRY(solver::SolverInput input, solver::load_solver_input(pool, schedule_id, scope));
  ORV_CHECK(gate(host, solver::kPartialSolveVersion, input));
  ORV_TRY(std::string text, solver::build_partial_input_json(input));

  const auto start = Clock::now();
  // The document kind and the decoder belong together: the lesson count is checked on the form
  // that the decoder then reads. The compact solve pairs Raw with its own parser.
  auto outcome = run_and_decode(solver::kPartialBudgetSeconds, text, engine::kPartialInputCopy, control, input,
                                solver::LessonDocument::SolverResult, solver::decode_solver_result);
  const std::uint64_t duration = elapsed_ms(start);
  // The outcome may be read for its partial flag only once it is known to be ok, so the failure
  // case is tested first.
  std::string status = !outcome.ok() ? failure_word(outcome.error()) : outcome->partial ? "partial" : "ok";
  report_pass(host, pool, schedule_id, mode_word(scope), text, outcome.ok() ? &outcome->lessons : nullptr, status,
              duration);
  if (!outcome.ok()) return std::move(outcome).error();

  PartialPreview preview;
  preview.status = outcome->partial ? "partial" : "ok";
  // Has to stand before the next line, which moves away the lessons that stats_of_complete adds
  // up.
  preview.stats = outcome->stats ? *outcome->stats : stats_of_complete(outcome->lessons);
  preview.lessons = std::move(outcome->lessons);
  return preview;
}

Result<CompactPreview> run_compact_solve(db::DbPool& pool, SolveControl& control, std::int64_t schedule_id,
                                         SolveHost& host, std::optional<CancelMark> arrival) {
  if (!host.engine_installed()) return ErrorCode::EngineNotInstalled;
  control.clear_cancel(SolveKind::Timetable, arrival.value_or(control.mark_arrival()));
  ORV_TRY(solver::SolverInput input, solver::load_solver_input(pool, schedule_id, solver::SolveScope::full()));
  ORV_CHECK(gate(host, solver::kCompactSolveVersion, input));
  // Comes after the version gate, so an engine that is too old is reported first even when lessons
  // are also unplaced.
  if (!fully_placed(input)) return ErrorCode::ValidationFailed;
  ORV_TRY(std::string text, solver::build_compact_input_json(input));

  const auto start = Clock::now();
  auto outcome = run_and_decode(solver::kCompactBudgetSeconds, text, engine::kCompactInputCopy, control, input,
                                solver::LessonDocument::Raw, solver::parse_compact_result);
  const std::uint64_t duration = elapsed_ms(start);
  // The lessons are lent to the report by pointer and moved into the preview only afterwards.
  report_pass(host, pool, schedule_id, "compact", text, outcome.ok() ? &outcome->lessons : nullptr,
              outcome.ok() ? "ok" : failure_word(outcome.error()), duration);
  if (!outcome.ok()) return std::move(outcome).error();
  return CompactPreview{std::move(outcome->lessons), std::move(outcome->stats)};
}

}  // namespace orv::solve
