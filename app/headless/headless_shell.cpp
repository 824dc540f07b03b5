#include "app/headless/headless_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "app/app.h"
#include "app/command_table.h"
#include "app/headless/server.h"
#include "app/platform/system.h"
#include "app/startup/setup.h"

namespace orv::headless {
namespace {

struct ExitPlan {
  std::optional<int> code;  // none: ended by the user (a signal)
  bool restart = false;
};

// The headless shell as the program sees it: no window; an exit or a restart wakes the
// thread that runs the event loop (here: waits in wait_for_exit).
class HeadlessHost final : public ShellHost {
 public:
  std::shared_ptr<MainWindow> main_window() override { return nullptr; }
  void request_exit(int code) override { settle(ExitPlan{code, false}); }
  void restart() override { settle(ExitPlan{kRestartExitCode, true}); }
  void user_exit() { settle(ExitPlan{std::nullopt, false}); }

  ExitPlan wait_for_exit() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [this] { return plan_.has_value(); });
    return *plan_;
  }

 private:
  // The first request decides how the run ends.
  void settle(ExitPlan plan) {
    {
      std::lock_guard lock(mu_);
      if (plan_) return;
      plan_ = plan;
    }
    cv_.notify_all();
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::optional<ExitPlan> plan_;
};

// SIGINT and SIGTERM end the run through a pipe. A mask cannot do it: the window's
// libraries (WebKit's script engine) start a thread of their own before main, and a signal
// that lands there would take its default action. A handler runs on whichever thread.
int g_signal_pipe[2] = {-1, -1};

extern "C" void on_end_signal(int) {
  const char c = 's';
  ssize_t r = write(g_signal_pipe[1], &c, 1);
  (void)r;
}

char wait_for_wake() {
  char c = 0;
  for (;;) {
    ssize_t n = read(g_signal_pipe[0], &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

ExitPlan serve_until_exit(const ServeOptions& options) {
  HeadlessHost host;
  App app(AppConfig{}, host);
  startup::setup_app(app);

  dispatch::Dispatcher dispatcher(command_table());
  Server server(app, dispatcher, new_token());
  auto port = server.bind(options.port);
  if (!port.ok()) {
    std::fprintf(stderr, "cannot serve: %s\n", to_diagnostic(port.error()).c_str());
    return ExitPlan{1, false};
  }
  std::printf("serving http://127.0.0.1:%d/?token=%s\n", *port, server.token().c_str());
  std::fflush(stdout);

  std::thread serving([&server] { server.serve(); });
  std::thread watching([&host] {
    if (wait_for_wake() == 's') host.user_exit();
  });

  ExitPlan plan = host.wait_for_exit();
  // Before the server stops: it waits for the calls in progress, a solve's among them.
  startup::end_solves(app);
  startup::on_run_event(app, startup::ExitRequested{plan.code});
  startup::on_run_event(app, startup::Exited{});

  server.stop();
  serving.join();
  // Wakes the watcher if no signal came.
  const char quit = 'q';
  ssize_t written = write(g_signal_pipe[1], &quit, 1);
  (void)written;
  watching.join();
  return plan;
}

}  // namespace

int run_headless(const ServeOptions& options) {
  if (pipe2(g_signal_pipe, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "cannot serve: no pipe for the signals\n");
    return 1;
  }
  struct sigaction on_end {}, previous_int{}, previous_term{};
  on_end.sa_handler = on_end_signal;
  sigemptyset(&on_end.sa_mask);
  on_end.sa_flags = SA_RESTART;
  sigaction(SIGINT, &on_end, &previous_int);
  sigaction(SIGTERM, &on_end, &previous_term);

  ExitPlan plan = serve_until_exit(options);

  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
  close(g_signal_pipe[0]);
  close(g_signal_pipe[1]);
  if (!plan.restart) return plan.code.value_or(0);

  // Everything of this run is closed by now (sockets, database).
  Status restarted = platform::restart_process(options.argv);
  std::fprintf(stderr, "restart failed: %s\n", to_diagnostic(restarted.error()).c_str());
  return 1;
}

}  // namespace orv::headless
