#pragma once
// A private X server for the checks that open the program's window, and the program
// started on it as by hand, watched until its window part and web view are loaded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/paths.h"
#include "support/app_fixture.h"

extern char** environ;

namespace orv::test {

// Xvfb picks a free display and tells its number through -displayfd.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string prog = "Xvfb", dfd = "-displayfd", fd = std::to_string(fds[1]), screen = "-screen", zero = "0",
                size = "1400x900x24", nolisten = "-nolisten", tcp = "tcp";
    char* argv[] = {prog.data(), dfd.data(), fd.data(), screen.data(), zero.data(), size.data(), nolisten.data(),
                    tcp.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its output too, or a test that dies would leave it holding the test runner's pipe.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, prog.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  const std::string& name() const { return name_; }
  // Points this process's window at the display.
  void use() const {
    setenv("DISPLAY", name_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The environment of the program started by hand on `display`, with `xdg` as XDG_DATA_HOME.
inline std::vector<std::string> window_environment(const std::string& display, const std::filesystem::path& xdg) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (!v.starts_with("DISPLAY=") && !v.starts_with("WAYLAND_DISPLAY=") && !v.starts_with("XDG_DATA_HOME=") &&
        !v.starts_with("ASAN_OPTIONS="))
      env_text.emplace_back(v);
  }
  env_text.push_back("DISPLAY=" + display);
  env_text.push_back("XDG_DATA_HOME=" + xdg.string());
  // In the sanitizer pass: the leak check's stop of every thread at exit crashes among the web
  // view's threads; the window's own code is leak-checked in process by its own test.
  env_text.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env_text;
}

// What became of the program started with no arguments on `display`.
struct WindowRun {
  bool loaded = false;  // the part at `part` and the web view's library mapped, the database made
  bool ended_by_itself = false;
  bool ended_on_sigterm = false;
  int status = 0;  // the exit status, once it ended
};

// Starts `exe` on `display` with `xdg` as XDG_DATA_HOME, waits until its map names `part`
// and the web view's library and its setup step has made the database (running, its signal
// handlers in place), then sends SIGTERM and waits for the end (each within the hang guard).
inline WindowRun run_window_until_loaded(const std::string& exe, const std::string& display,
                                         const std::filesystem::path& xdg, std::string_view part) {
  std::vector<std::string> env_text = window_environment(display, xdg);
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string program = exe;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  WindowRun run;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
    run.ended_by_itself = true;
    return run;
  }
  const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
  const std::filesystem::path database = xdg / db::kAppFolderName / db::kDatabaseFile;
  bool ended = false;
  eventually([&] {
    const std::string map = read_file(maps);
    run.loaded = map.find(std::string(part)) != std::string::npos && map.find("libwebkit2gtk") != std::string::npos &&
                 std::filesystem::exists(database);
    ended = waitpid(pid, &run.status, WNOHANG) == pid;
    return run.loaded || ended;
  });
  run.ended_by_itself = ended;
  if (ended) return run;
  kill(pid, SIGTERM);
  eventually([&] { return ended = waitpid(pid, &run.status, WNOHANG) == pid; });
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  run.ended_on_sigterm = ended;
  return run;
}

}  // namespace orv::test
