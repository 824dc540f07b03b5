/*
 * Has the engine fill a duty roster and stores its answer. run_duty_solve passes its gates first,
 * then turns the loaded input into text once; that same text goes to run_pass for the engine and
 * to report for the telemetry payload. The input itself is kept to the end, because run_pass
 * judges the rows against it and write_answer needs it again to store them.
 */
#include "app/solve/duty_solve.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/engine/run_engine.h"
#include "app/solve/solve_pass.h"
#include "core/commands/duty/duty_solve_input.h"
#include "core/duty/duty_answer.h"
#include "core/solver/input_helpers.h"
#include "core/solver/output.h"
#include "core/solver/telemetry_payload.h"

namespace orv::solve {
namespace {

using Rows = std::vector<DutyAssignmentOut>;

Status gate(SolveHost& host, const duty::DutyInput& input) {
  const DutyRules& r = input.rules;
  return solver::check_duty_engine_version(
      host.engine_version(), solver::DutyEngineNeeds{r.no_lesson_days, r.few_lesson_days, r.few_lesson_threshold,
                                                     r.prefer_long_day, input.weeks});
}

// The engine's cells go to the roster's first time slot; without one the answer could
// not be written, so the engine is not run for nothing.
Status has_time_slot(db::DbPool& pool, std::int64_t duty_schedule_id) {
  // Ordering by id makes the choice of slot the same on each call; only its existence matters
  // here, the id is dropped.
  ORV_TRY(auto slot, pool.query_optional<std::int64_t>(
                         "SELECT id FROM duty_time_slots WHERE duty_schedule_id = ? ORDER BY id LIMIT 1",
                         duty_schedule_id));
  if (!slot) return ErrorCode::SolverFailed;
  return {};
}

// One engine run, its answer decoded and judged against the document it answers.
Result<Rows> run_pass(const std::string& text, const duty::DutyInput& input, SolveControl& control) {
  ORV_TRY(engine::EngineRunResult run,
          engine::run_engine(engine::EngineTime::in_document(duty::kDutyTimeLimitSeconds), text,
                             engine::kDutyInputCopy, control, std::string(engine::kDutyLeadArgument),
                             SolveKind::Duty));
  const std::string out = answer_text(std::move(run.output));
  // The limit comes from the input and is applied before the text is parsed, so an answer with too
  // many values is refused before any rows are built from it.
  ORV_CHECK(solver::check_value_count(out, run.clean_exit, duty::most_answer_values(input), "[duty]"));
  ORV_TRY(Rows rows, solver::parse_duty_result(out, run.clean_exit));
  ORV_CHECK(duty::check_duty_answer(input, rows));
  return rows;
}

void report(SolveHost& host, const std::string& text, const Result<Rows>& outcome, const std::string& status,
            std::uint64_t duration_ms) {
  // Without consent the payload is not even built, so nothing of the document enters the event.
  // After a failed run the row pointer is null and the status word carries the outcome.
  std::optional<Json> payload;
  if (host.telemetry_consent())
    payload = solver::duty_solve_telemetry_payload(text, outcome.ok() ? &outcome.value() : nullptr, status,
                                                   static_cast<std::int64_t>(duration_ms));
  host.record_solve_event("solve_duty", "duty", status, duration_ms, std::move(payload), std::nullopt);
}

}  // namespace

Result<std::uint64_t> run_duty_solve(db::DbPool& pool, SolveControl& control, SolveHost& host,
                                     std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                                     std::optional<CancelMark> arrival) {
  if (!host.engine_installed()) return ErrorCode::EngineNotInstalled;
  // Cleared before the document is read, not just before the engine starts: a cancel that comes
  // during the load is set after this point and is not wiped.
  control.clear_cancel(SolveKind::Duty, arrival.value_or(control.mark_arrival()));
  const auto seed = static_cast<std::uint64_t>(solver::unix_time_nanos());

  ORV_TRY(duty::DutyInput input, duty_solve_input::load(pool, duty_schedule_id, lesson_schedule_id, seed));
  ORV_CHECK(gate(host, input));
  ORV_CHECK(has_time_slot(pool, duty_schedule_id));
  const std::string text = duty::duty_input_to_json(input);

  // The measured time covers the engine run with the decoding and checks of its answer, but
  // neither the load before it nor the write after it.
  const auto start = std::chrono::steady_clock::now();
  Result<Rows> outcome = run_pass(text, input, control);
  const std::uint64_t duration_ms = elapsed_ms(start);
  report(host, text, outcome, outcome.ok() ? "ok" : failure_word(outcome.error()), duration_ms);
  // The error is moved out only now, since report above still reads the outcome.
  if (!outcome.ok()) return std::move(outcome).error();

  return duty_solve_input::write_answer(pool, duty_schedule_id, input, outcome.value());
}

}  // namespace orv::solve
