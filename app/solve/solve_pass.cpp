/*
 * Small stateless helpers for the steps around one engine pass. They reduce its scope, error and
 * start time to the plain words and numbers that report_pass hands to the host, and they handle
 * the engine's output, which can be large.
 */
#include "app/solve/solve_pass.h"

#include "app/platform/heap.h"
#include "core/solver/telemetry_payload.h"
#include "core/utf8.h"

namespace orv::solve {

std::string mode_word(const solver::SolveScope& scope) {
  using Kind = solver::SolveScope::Kind;
  switch (scope.kind) {
    case Kind::Full: return "full";
    case Kind::FillUnplaced: return "fill";
    case Kind::Teacher:
    case Kind::Class:
    case Kind::Classroom: break;
  }
  // The switch has no default, so a compiler can warn about an unhandled Kind; one that slips
  // through is reported as redistribute.
  return "redistribute";
}

std::string failure_word(const AppError& error) {
  if (error.is(ErrorCode::SolverNoSolution)) return "no_solution";
  if (error.is(ErrorCode::SolverCancelled)) return "cancelled";
  if (error.is(ErrorCode::SolverTimeout) || error.is(ErrorCode::SolverSoftTimeout)) return "timeout";
  return "error";
}

std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start) {
  auto d = std::chrono::steady_clock::now() - start;
  // Rounds down: 1999 microseconds count as 1. The steady clock never runs backwards, so a past
  // start cannot wrap the unsigned result.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

std::size_t lesson_count(const solver::SolverInput& input) {
  std::size_t n = 0;
  for (const solver::SolverClass& c : input.classes) n += c.lessons.size();
  return n;
}

std::string answer_text(std::string&& output) {
  if (is_utf8(output)) return std::move(output);
  return utf8_lossy(output);
}

void give_back_memory(std::size_t answer_bytes) {
  // Below this the heap the answer took is not worth a walk over the whole heap.
  constexpr std::size_t kLargeAnswer = std::size_t{1} << 20;
  // Takes the size, not the text, so the caller can free the answer first. Exactly 1,048,576 bytes
  // already trigger the call.
  if (answer_bytes >= kLargeAnswer) platform::give_back_heap();
}

void report_pass(SolveHost& host, db::DbPool& pool, std::int64_t schedule_id, std::string_view mode,
                 std::string_view input_text, const std::vector<ScheduledLessonOutput>* lessons,
                 std::string_view status, std::uint64_t duration_ms, std::optional<Json> search) {
  std::optional<Json> payload;
  // Without consent the payload stays empty and the settings are not read from the pool.
  if (host.telemetry_consent())
    payload = solver::solve_telemetry_payload(input_text, lessons, status, static_cast<std::int64_t>(duration_ms),
                                              solver::read_settings_snapshot(pool, schedule_id));
  host.record_solve_event("solve_lesson", std::string(mode), std::string(status), duration_ms, std::move(payload),
                          std::move(search));
}

}  // namespace orv::solve
