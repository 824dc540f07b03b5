#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/runtime/task_runtime.h"
#include "core/result.h"

namespace orv {

// The exit code with which a restart asked for from a thread other than the event loop's
// leaves the event loop: the largest signed 32-bit number.
inline constexpr int kRestartExitCode = 2147483647;

// The main window as the program sees it; the desktop shell implements it.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual Status set_title(const std::string& title) = 0;
  virtual Result<bool> is_visible() = 0;
  virtual Status show() = 0;
};

// How a restart ends this run. ThroughExit: by the exit path, as an exit with
// kRestartExitCode, its "app_close" event and the exit's sending included (the update's
// restart, asked for from a task). AtOnce: the run cleans up and starts anew without the
// exit's events (restart_app, which the interface calls right after a restore).
enum class Restart { ThroughExit, AtOnce };

// What the program asks of the shell that runs it: the desktop window shell or the
// headless shell. Both deliver their calls through the one dispatcher.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // The window labelled "main", or null when the shell has none.
  virtual std::shared_ptr<MainWindow> main_window() = 0;
  // Ends the event loop with this exit code; the exit path then runs on the loop's thread.
  virtual void request_exit(int code) = 0;
  // Ends this run and starts the program again with the same arguments.
  virtual void restart(Restart how) = 0;
};

struct AppConfig {
  std::string version;  // empty: the build's version
  // Overrides of the two data folders (tests); unset: the platform's folders.
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::filesystem::path> local_data_dir;
  // Where the machine identity is read; empty: the platform's files.
  std::vector<std::filesystem::path> machine_id_files;
  std::size_t workers = 0;  // 0: the runtime's default
  // The program's executable, which an update replaces (tests); unset: the running one.
  std::optional<std::filesystem::path> program_file;
};

// The application handle: the version, the data folders, the task runtime, the registry of
// managed states and the shell. One exists per run; commands receive it as `app`.
class App {
 public:
  App(AppConfig config, ShellHost& shell);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const std::string& version() const { return config_.version; }
  Result<std::filesystem::path> data_dir() const;
  Result<std::filesystem::path> local_data_dir() const;
  // The executable an update replaces: the configured one, else platform::program_file().
  std::filesystem::path program_file() const;
  const std::vector<std::filesystem::path>& machine_id_files() const { return config_.machine_id_files; }

  TaskRuntime& runtime() { return runtime_; }
  ShellHost& shell() { return shell_; }

  // Runs the task on the runtime once a command has answered (at once when one has):
  // start-up work that can wait, so that it does not delay the interface's first answer.
  void after_first_answer(TaskRuntime::Task task);
  // Said by the dispatcher each time a command has answered.
  void command_answered();

  // Registers a state for the rest of the run, one per type; a second registration of a
  // type is ignored and answers false.
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    std::lock_guard lock(states_mu_);
    return states_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(state))).second;
  }

  // The registered state of this type, or null.
  template <class T>
  std::shared_ptr<T> try_state() const {
    std::lock_guard lock(states_mu_);
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  AppConfig config_;
  ShellHost& shell_;
  mutable std::mutex states_mu_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  std::atomic<bool> answered_{false};
  std::mutex first_answer_mu_;
  std::vector<TaskRuntime::Task> after_first_answer_;
  // Last member: its workers stop before the states and the shell they use go away.
  TaskRuntime runtime_;
};

}  // namespace orv
