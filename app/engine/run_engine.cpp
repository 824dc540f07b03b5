#include "app/engine/run_engine.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/engine/child_process.h"
#include "app/engine/engine_paths.h"

namespace orv::engine {
namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> run_counter{0};

void line(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Writes the bytes, creating or replacing the file; the system's error text on failure.
std::optional<std::string> write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return std::string(std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return std::string(std::strerror(errno ? errno : EIO));
  return std::nullopt;
}

// Removes the per-run file when the run ends, whatever the outcome.
struct RemoveOnExit {
  fs::path path;
  ~RemoveOnExit() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

}  // namespace

std::string per_run_file_name(std::string_view copy_name, long pid, std::uint64_t run_number) {
  std::string_view stem = copy_name;
  if (stem.size() >= 5 && stem.substr(stem.size() - 5) == ".json") stem.remove_suffix(5);
  return std::string(stem) + "." + std::to_string(pid) + "-" + std::to_string(run_number) + ".json";
}

Result<EngineRunResult> run_engine(std::optional<std::uint64_t> time_limit_seconds, std::string_view input,
                                   std::string_view copy_name, SolveControl& control,
                                   std::optional<std::string> lead_argument) {
  const std::string exe = resolve_engine_path();
  const fs::path exe_path(exe);
  if (exe.empty() || exe_path == exe_path.root_path()) {
    line("[solver] exe path has no parent: " + exe);
    return ErrorCode::SolverExeNotFound;
  }
  const fs::path dir = exe_path.parent_path().empty() ? fs::path(".") : exe_path.parent_path();

  const std::uint64_t n = run_counter.fetch_add(1);
  const fs::path run_file = dir / per_run_file_name(copy_name, static_cast<long>(::getpid()), n);
  if (auto err = write_file(run_file, input)) {
    line("[solver] input write: " + *err);
    return ErrorCode::SolverFailed;
  }
  RemoveOnExit remove_run_file{run_file};
  (void)write_file(dir / fs::path(std::string(copy_name)), input);
  line("[solver] input written to " + run_file.string());

  ChildCommand command{exe_path, {}, dir, {}, false};
  if (lead_argument) command.arguments.push_back(*lead_argument);
  command.arguments.push_back(run_file.string());
  if (time_limit_seconds) command.set_env.emplace_back("SCHED_BOOL_MAX_TIME", std::to_string(*time_limit_seconds));

  CancelSignal::Waiter cancel = control.cancel_signal.wait_handle();
  ChildOutcome run = run_child(command, ChildWatch{std::nullopt, kEngineOutputCap, cancel.fd()});
  using End = ChildOutcome::End;
  switch (run.end) {
    case End::StartFailed:
      line("[solver] spawn failed: " + run.error);
      return spawn_error_code(exe_path);
    case End::ReadFailed:
      line("[solver] stdout read: " + run.error);
      return ErrorCode::SolverFailed;
    case End::Cancelled:
      line("[solver] cancelled by user");
      return ErrorCode::SolverCancelled;
    case End::OutputTooLarge:
      line("[solver] stdout beyond " + std::to_string(kEngineOutputCap) + " bytes; engine stopped");
      return ErrorCode::SolverInvalidOutput;
    case End::TimedOut:  // no time limit is given to the watch
    case End::Exited: break;
  }
  if (control.cancel_requested.load()) return ErrorCode::SolverCancelled;
  (void)write_file(dir / kLastResultName, run.output);
  return EngineRunResult{std::move(run.output), run.clean_exit};
}

}  // namespace orv::engine
