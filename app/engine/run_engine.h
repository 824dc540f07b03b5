#pragma once
// One solve pass of the engine. The input is written to the run folder as a per-run file
// "{stem}.{pid}-{n}.json" (removed again on every path once written) and as the stable
// copy `copy_name`; the engine is started with the optional lead argument and that
// file's path, in the run folder, with SCHED_BOOL_MAX_TIME set when the run is given a
// limit. The run waits for the end of the engine's output or for `cancel_signal`; after
// a clean end the output is copied to "last_solver_result.json" unless a cancel was
// requested meanwhile.
//
// The run folder is the engine's own, unless that refuses writes (an engine installed by
// the system): then it is writable_run_dir() in the program's data folder.
//
// Every run is watched (engine_time.h): an engine still running when its time and the
// grace have passed is stopped with everything it started, and the run fails with
// SOLVER_TIMEOUT.
//
// A cancel is read from the flag of the run's kind of solve; the run never writes it:
// each solve command clears its own once at its start.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine/engine_time.h"
#include "app/state/solve_control.h"
#include "core/result.h"

namespace orv::engine {

inline constexpr std::string_view kLastResultName = "last_solver_result.json";

// The stable input copies of the kinds of run.
inline constexpr std::string_view kFullInputCopy = "last_solver_input.json";
inline constexpr std::string_view kSoftInputCopy = "last_soft_input.json";
inline constexpr std::string_view kPartialInputCopy = "last_partial_input.json";
inline constexpr std::string_view kCompactInputCopy = "last_compact_input.json";
inline constexpr std::string_view kDutyInputCopy = "last_duty_input.json";
inline constexpr std::string_view kDutyLeadArgument = "duty";

struct EngineRunResult {
  std::string output;       // the raw bytes of the engine's standard output
  bool clean_exit = false;  // the exit status was read and is 0
};

// Failures, each after one "[solver] ..." line: SOLVER_EXE_NOT_FOUND (no engine folder,
// or nothing startable there), SOLVER_FAILED (the input file cannot be written, the
// output cannot be read), ENGINE_NOT_RUNNABLE (an existing file that does not start),
// SOLVER_CANCELLED, SOLVER_TIMEOUT past the engine's time and the grace, and
// SOLVER_INVALID_OUTPUT for an output beyond 256 MiB.
Result<EngineRunResult> run_engine(const EngineTime& time, std::string_view input,
                                   std::string_view copy_name, SolveControl& control,
                                   std::optional<std::string> lead_argument = std::nullopt,
                                   SolveKind kind = SolveKind::Timetable);

// The per-run file name of a run: the copy name without a trailing ".json", the process
// id and the run number.
std::string per_run_file_name(std::string_view copy_name, long pid, std::uint64_t run_number);

}  // namespace orv::engine
