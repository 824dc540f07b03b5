#pragma once
// The window for real in this process, on a private X server: one run takes steps in order
// once the interface is up (scripts in the page, or work of the test's own on the window's
// loop), keeps a screenshot when asked and closes.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/window_shell.h"
#include "support/app_fixture.h"
#include "support/build_paths.h"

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

// The display of every window run in this process: GTK opens its display once and keeps
// it, so a second display for a later test would find GTK still on the first, gone by then.
inline const PrivateDisplay& shared_display() {
  static PrivateDisplay display;
  display.use();
  return display;
}

// Starts the program itself on `display`, its data under `data_home`, its error stream into
// `stderr_file` when given; the process id, or -1.
inline pid_t start_program(const std::string& display, const std::filesystem::path& data_home,
                           const std::filesystem::path& stderr_file = {}) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (!v.starts_with("DISPLAY=") && !v.starts_with("WAYLAND_DISPLAY=") && !v.starts_with("XDG_DATA_HOME=") &&
        !v.starts_with("ASAN_OPTIONS="))
      env_text.emplace_back(v);
  }
  env_text.push_back("DISPLAY=" + display);
  env_text.push_back("XDG_DATA_HOME=" + data_home.string());
  // In the sanitizer pass: the leak check's stop of every thread at exit crashes among the web
  // view's threads; the window's own code is leak-checked in process by the in-process runs.
  env_text.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string exe = ORVANTA_EXE;
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stderr_file.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct RunResult {
  bool loaded = false;
  std::vector<std::string> answers;  // what each step gave, in order
  bool visible = false;
  std::string title;
  bool shot = false;
  int exit_code = -1;
};

// A step gets the window and says when it is done, with the answer to keep.
using WindowStep = std::function<void(desktop::WindowProbe&, std::function<void(std::string)> done)>;

// An async function body run in the page; its JSON-able result is the answer.
inline WindowStep script(std::string body) {
  return [body = std::move(body)](desktop::WindowProbe& probe, std::function<void(std::string)> done) {
    probe.run_script(body, std::move(done));
  };
}

// Done once `ready` holds, asked every tenth of a second on the window's loop.
inline WindowStep wait_until(std::function<bool()> ready) {
  return [ready = std::move(ready)](desktop::WindowProbe&, std::function<void(std::string)> done) {
    struct Wait {
      std::function<bool()> ready;
      std::function<void(std::string)> done;
    };
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 100,
        [](gpointer data) -> gboolean {
          auto* w = static_cast<Wait*>(data);
          if (!w->ready()) return G_SOURCE_CONTINUE;
          w->done("true");
          return G_SOURCE_REMOVE;
        },
        new Wait{ready, std::move(done)}, [](gpointer data) { delete static_cast<Wait*>(data); });
  };
}

struct RunSetup {
  std::vector<std::string> argv = {"brenu-orvanta"};
  // The data folder; dir/data when not given.
  std::optional<std::filesystem::path> data_dir;
};

// One run of the window: once loaded, waits until the start-up screen has gone, takes the
// steps in order, takes the screenshot (when a path is given) and closes.
inline RunResult run_steps(const TempDir& dir, std::vector<WindowStep> steps, std::string shot_path,
                           RunSetup setup = {}) {
  RunResult out;
  AppConfig config;
  config.data_dir = setup.data_dir.value_or(dir.path() / "data");
  config.local_data_dir = dir.path() / "local";
  config.machine_id_files = {dir.path() / "machine-id"};
  write_file(dir.path() / "machine-id", "0123456789abcdef0123456789abcdef\n");

  struct Step {
    desktop::WindowProbe* probe = nullptr;
    std::vector<WindowStep> steps;
    std::string shot;
    RunResult* out;
    bool started = false;
    std::function<void()> next;
  };
  auto step = std::make_shared<Step>();
  step->steps = std::move(steps);
  step->shot = std::move(shot_path);
  step->out = &out;
  // Weak, or the step would hold itself and never be freed.
  step->next = [weak = std::weak_ptr<Step>(step)] {
    auto step = weak.lock();
    if (!step) return;
    auto* p = step->probe;
    if (!step->steps.empty()) {
      WindowStep s = step->steps.front();
      step->steps.erase(step->steps.begin());
      s(*p, [step](std::string answer) {
        step->out->answers.push_back(std::move(answer));
        step->next();
      });
      return;
    }
    step->out->visible = p->window_visible();
    step->out->title = p->window_title();
    if (step->shot.empty()) return p->close();
    p->snapshot(step->shot, [step](bool ok) {
      step->out->shot = ok;
      step->probe->close();
    });
  };

  desktop::WindowOptions options;
  options.argv = std::move(setup.argv);
  options.config = config;
  options.on_loaded = [step](desktop::WindowProbe& probe) {
    step->out->loaded = true;
    step->probe = &probe;
    // The start-up screen is gone after 3 s; poll for it rather than sleep.
    // The timer may outlive this run (the loop can end before its next tick and the next
    // run's loop would fire it), so it holds the step weakly and stops once started.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 100,
        [](gpointer data) -> gboolean {
          auto s = static_cast<std::weak_ptr<Step>*>(data)->lock();
          if (!s || s->started) return G_SOURCE_REMOVE;
          // Ready once the shell is drawn and the start-up screen has gone.
          const char* ready =
              "return !!document.querySelector('[data-nav-group]') && !document.querySelector('[data-testid=splash]')";
          s->probe->run_script(ready, [weak = std::weak_ptr<Step>(s)](std::string answer) {
            auto s = weak.lock();
            if (s && !s->started && answer.starts_with("true")) {
              s->started = true;
              s->next();
            }
          });
          return G_SOURCE_CONTINUE;
        },
        new std::weak_ptr<Step>(step), [](gpointer data) { delete static_cast<std::weak_ptr<Step>*>(data); });
  };
  // A run that never loads or never finishes ends anyway.
  guint guard = g_timeout_add_seconds(static_cast<guint>(kHangGuard.count()), [](gpointer) -> gboolean {
    ADD_FAILURE() << "the window run did not finish";
    kill(getpid(), SIGTERM);
    return G_SOURCE_REMOVE;
  }, nullptr);
  out.exit_code = desktop::run_window(options);
  g_source_remove(guard);
  return out;
}

inline RunResult run_once(const TempDir& dir, const std::vector<std::string>& scripts, std::string shot_path) {
  std::vector<WindowStep> steps;
  for (const auto& s : scripts) steps.push_back(script(s));
  return run_steps(dir, std::move(steps), std::move(shot_path));
}

}  // namespace orv::test
