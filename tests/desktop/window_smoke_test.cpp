// The desktop window for real, on a private X server: it opens, the page comes from the
// asset table, a command makes the round trip through the message handler, local storage
// survives a restart, and a screenshot is kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>
#include <memory>

#include "app/desktop/window_shell.h"
#include "core/db/paths.h"
#include "core/json.h"
#include "support/app_fixture.h"

extern char** environ;

namespace orv {
namespace {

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

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct RunResult {
  bool loaded = false;
  std::vector<std::string> answers;  // what each script gave, in order
  bool visible = false;
  std::string title;
  bool shot = false;
  int exit_code = -1;
};

// One run of the window: once loaded, waits until the start-up screen has gone, runs the
// scripts in order, takes the screenshot (when a path is given) and closes.
RunResult run_once(const test::TempDir& dir, std::vector<std::string> scripts, std::string shot_path) {
  RunResult out;
  AppConfig config;
  config.data_dir = dir.path() / "data";
  config.local_data_dir = dir.path() / "local";
  config.machine_id_files = {dir.path() / "machine-id"};
  test::write_file(dir.path() / "machine-id", "0123456789abcdef0123456789abcdef\n");

  struct Step {
    desktop::WindowProbe* probe = nullptr;
    std::vector<std::string> scripts;
    std::string shot;
    RunResult* out;
    bool started = false;
    std::function<void()> next;
  };
  auto step = std::make_shared<Step>();
  step->scripts = std::move(scripts);
  step->shot = std::move(shot_path);
  step->out = &out;
  // Weak, or the step would hold itself and never be freed.
  step->next = [weak = std::weak_ptr<Step>(step)] {
    auto step = weak.lock();
    if (!step) return;
    auto* p = step->probe;
    if (!step->scripts.empty()) {
      std::string s = step->scripts.front();
      step->scripts.erase(step->scripts.begin());
      p->run_script(s, [step](std::string answer) {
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
  guint guard = g_timeout_add_seconds(static_cast<guint>(test::kHangGuard.count()), [](gpointer) -> gboolean {
    ADD_FAILURE() << "the window run did not finish";
    kill(getpid(), SIGTERM);
    return G_SOURCE_REMOVE;
  }, nullptr);
  out.exit_code = desktop::run_window(options);
  g_source_remove(guard);
  return out;
}

TEST(DesktopWindow, OpensLoadsTheInterfaceAndAnswersCommandsAndKeepsLocalStorage) {
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(desktop::display_present());

  test::TempDir dir;
  std::filesystem::create_directories(ORVANTA_ARTIFACTS);
  const std::string shot = std::string(ORVANTA_ARTIFACTS) + "/desktop-window.png";
  std::filesystem::remove(shot);

  RunResult first = run_once(dir,
                             {
                                 // the page itself: from the table, styled, with the shell drawn
                                 "return {href: location.href, fonts: getComputedStyle(document.body).fontFamily,"
                                 " groups: document.querySelectorAll('[data-nav-group]').length}",
                                 // one command through the message handler, and its reply
                                 "return await window.webkit.messageHandlers.ipc.postMessage("
                                 "{cmd: 'get_consent', args: {}})",
                                 "return await window.webkit.messageHandlers.ipc.postMessage({cmd: 'nope', args: {}})",
                                 "return await window.webkit.messageHandlers.ipc.postMessage("
                                 "{cmd: 'plugin:app|version', args: {}})",
                                 "localStorage.setItem('theme', 'dark'); return localStorage.getItem('theme')",
                                 // raw bytes go to the window's scheme; a path the save dialog
                                 // did not give is refused
                                 "const r = await fetch('/__ipc/' + encodeURIComponent('plugin:fs|write_file'),"
                                 " {method: 'POST', body: new Uint8Array([1, 2, 3]),"
                                 " headers: {path: encodeURIComponent('/tmp/orvanta-x'), options: '{}'}});"
                                 " return await r.json()",
                             },
                             shot);
  ASSERT_TRUE(first.loaded);
  ASSERT_EQ(first.answers.size(), 6u);
  const Json page = Json::parse(first.answers[0]);
  EXPECT_EQ(page["href"], "orvanta://app/");
  EXPECT_NE(page["fonts"].get<std::string>().find("Inter Variable"), std::string::npos) << page;
  EXPECT_EQ(page["groups"], 3);
  EXPECT_EQ(first.answers[1], R"({"ok":"unanswered"})");
  EXPECT_EQ(first.answers[2], R"({"err":"Command nope not found"})");
  EXPECT_EQ(first.answers[3], std::string(R"({"ok":")") + ORVANTA_VERSION + "\"}");
  EXPECT_EQ(first.answers[4], R"("dark")");
  EXPECT_EQ(first.answers[5], R"({"err":"writing `/tmp/orvanta-x` was not chosen in the save dialog"})");
  EXPECT_FALSE(std::filesystem::exists("/tmp/orvanta-x"));
  EXPECT_TRUE(first.visible);
  EXPECT_EQ(first.title, std::string("BRENU Orvanta - v") + ORVANTA_VERSION);
  EXPECT_TRUE(first.shot);
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u);
  EXPECT_EQ(first.exit_code, 0);

  // The same data folder again: the choice stored by the page is still there and applied.
  RunResult second = run_once(dir, {"return [localStorage.getItem('theme'), document.documentElement.className]"}, "");
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0], R"(["dark","dark"])");
}

// The program as started by hand: it opens its window through the window part, which it
// loads beside itself only then, and a SIGTERM ends the run cleanly.
TEST(DesktopWindow, TheProgramLoadsItsWindowPartAndEndsOnSigterm) {
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (!v.starts_with("DISPLAY=") && !v.starts_with("WAYLAND_DISPLAY=") && !v.starts_with("XDG_DATA_HOME=") &&
        !v.starts_with("ASAN_OPTIONS="))
      env_text.emplace_back(v);
  }
  env_text.push_back("DISPLAY=" + display.name());
  env_text.push_back("XDG_DATA_HOME=" + dir.path().string());
  // In the sanitizer pass: the leak check's stop of every thread at exit crashes among the web
  // view's threads; the window's own code is leak-checked in process by the test above.
  env_text.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string exe = ORVANTA_EXE;
  char* argv[] = {exe.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()), 0);

  // Loaded once its map names the part and the web view's library; running (its signal
  // handlers in place) once the setup step, on the window's loop, has made the database.
  const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
  const std::filesystem::path database = dir.path() / db::kAppFolderName / db::kDatabaseFile;
  bool loaded = false;
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 600 && !loaded && !ended; ++i) {
    const std::string map = test::read_file(maps);
    loaded = map.find("brenu-orvanta-window.so") != std::string::npos &&
             map.find("libwebkit2gtk") != std::string::npos && std::filesystem::exists(database);
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!loaded && !ended) usleep(100'000);
  }
  EXPECT_TRUE(loaded);
  ASSERT_FALSE(ended) << "the program ended by itself, status " << status;
  kill(pid, SIGTERM);
  for (int i = 0; i < 600 && !ended; ++i) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(100'000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "no end within a minute of SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace orv
