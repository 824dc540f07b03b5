#pragma once
// A short query of the engine, such as "--version": no input file, no cancel, no copies.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/engine/child_process.h"
#include "core/result.h"

namespace orv::engine {

// Longest wait for a query; past it the engine is killed and the query fails with
// ENGINE_NOT_RUNNABLE, so that a hung engine cannot hang the command that asked. Generous,
// because the query runs at the solver's low priority: on a busy machine a sound engine
// can take many seconds just to start.
inline constexpr std::chrono::seconds kEngineCommandTimeLimit{30};

// Runs the resolved engine once with these arguments and answers its standard output as
// UTF-8 text (ill-formed bytes as U+FFFD), untrimmed, whatever its exit status; its
// standard error is discarded. A failed start or read: "[scheduler-bin] spawn failed: {}"
// and spawn_error_code of the path. Output beyond `output_cap` bytes (the engine is then
// stopped): SOLVER_INVALID_OUTPUT.
Result<std::string> run_engine_command(const std::vector<std::string>& arguments,
                                       std::size_t output_cap = kEngineOutputCap,
                                       std::chrono::seconds time_limit = kEngineCommandTimeLimit);

}  // namespace orv::engine
