#include "app/engine/engine_command.h"

#include <cstdio>

#include "app/engine/child_process.h"
#include "app/engine/engine_paths.h"
#include "core/utf8.h"

namespace orv::engine {

Result<std::string> run_engine_command(const std::vector<std::string>& arguments, std::size_t output_cap,
                                       std::chrono::seconds time_limit) {
  const std::string path = resolve_engine_path();
  ChildCommand command{path, arguments, std::nullopt, {}, /*discard_stderr=*/true};
  command.nice = kEngineNice;
  ChildWatch watch{time_limit, output_cap, -1};
  ChildOutcome run = run_child(command, watch);
  using End = ChildOutcome::End;
  switch (run.end) {
    case End::Exited: return utf8_lossy(run.output);
    case End::StartFailed:
    case End::ReadFailed:
      std::fprintf(stderr, "[scheduler-bin] spawn failed: %s\n", run.error.c_str());
      return spawn_error_code(path);
    case End::TimedOut:
      std::fprintf(stderr, "[scheduler-bin] no answer within %lld s; engine stopped\n",
                   static_cast<long long>(time_limit.count()));
      return ErrorCode::EngineNotRunnable;
    case End::OutputTooLarge:
      std::fprintf(stderr, "[scheduler-bin] output beyond %zu bytes; engine stopped\n", output_cap);
      return ErrorCode::SolverInvalidOutput;
    case End::Cancelled: break;  // no cancel descriptor is given
  }
  return ErrorCode::InternalError;
}

}  // namespace orv::engine
