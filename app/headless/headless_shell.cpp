#include "app/headless/headless_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/app.h"
#include "app/command_table.h"
#include "app/headless/handover.h"
#include "app/headless/server.h"
#include "app/platform/system.h"
#include "app/startup/setup.h"

namespace orv::headless {
namespace {

struct ExitPlan {
  std::optional<int> code;  // none: ended by the user (a signal)
  bool restart = false;
  bool exit_events = true;  // false: a restart at once
};

// How a run ended, and for a restart what the next run serves with.
struct RunEnd {
  ExitPlan plan;
  Handover handover;
};

// The headless shell as the program sees it: no window; an exit or a restart wakes the
// thread that runs the event loop (here: waits in wait_for_exit).
class HeadlessHost final : public ShellHost {
 public:
  std::shared_ptr<MainWindow> main_window() override { return nullptr; }
  void request_exit(int code) override { settle(ExitPlan{code, false}); }
  void restart(Restart how) override { settle(ExitPlan{kRestartExitCode, true, how == Restart::ThroughExit}); }
  void user_exit() { settle(ExitPlan{std::nullopt, false}); }
  // Runs once, on the thread of the request that ends the run, before that request is
  // answered: whatever reaches the program afterwards belongs to the next run, or none.
  void on_end(std::function<void()> ending) { ending_ = std::move(ending); }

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
    if (ending_) ending_();
    cv_.notify_all();
  }
  std::function<void()> ending_;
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

RunEnd serve_until_exit(const ServeOptions& options, std::optional<Handover> taken) {
  HeadlessHost host;
  App app(AppConfig{}, host);
  startup::setup_app(app);

  dispatch::Dispatcher dispatcher(command_table());
  Server server(app, dispatcher, taken ? taken->token : new_token());
  auto port = taken ? server.adopt(taken->listen_fd) : server.bind(options.port);
  if (!port.ok()) {
    std::fprintf(stderr, "cannot serve: %s\n", to_diagnostic(port.error()).c_str());
    return RunEnd{ExitPlan{1, false}, {}};
  }
  // A page that polls for the restarted program must not be answered by this run.
  host.on_end([&server] { server.stop_taking_calls(); });
  std::printf("serving http://127.0.0.1:%d/?token=%s\n", *port, server.token().c_str());
  std::fflush(stdout);

  std::thread serving([&server] { server.serve(); });
  std::thread watching([&host] {
    if (wait_for_wake() == 's') host.user_exit();
  });

  ExitPlan plan = host.wait_for_exit();
  // Before the server stops: it waits for the calls in progress, a solve's among them.
  startup::end_solves(app);
  if (plan.exit_events) {
    startup::on_run_event(app, startup::ExitRequested{plan.code});
    startup::on_run_event(app, startup::Exited{});
  }

  RunEnd end{plan, {}};
  if (plan.restart)
    end.handover = Handover{server.release(), server.token()};
  else
    server.stop();
  serving.join();
  // Wakes the watcher if no signal came.
  const char quit = 'q';
  ssize_t written = write(g_signal_pipe[1], &quit, 1);
  (void)written;
  watching.join();
  return end;
}

}  // namespace

int run_headless(const ServeOptions& options) {
  // First of all, before anything can start a child process.
  std::optional<Handover> taken = take_handover();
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

  RunEnd end = serve_until_exit(options, std::move(taken));
  const ExitPlan& plan = end.plan;

  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
  close(g_signal_pipe[0]);
  close(g_signal_pipe[1]);
  if (!plan.restart) return plan.code.value_or(0);

  // Everything of this run is closed by now (the connections, the database) but the
  // listening socket, which the next run serves on with the same token. Without it, the next
  // run serves on a port and with a token of its own.
  if (end.handover.listen_fd >= 0) {
    Status kept = prepare_handover(end.handover.listen_fd, end.handover.token);
    if (!kept.ok()) std::fprintf(stderr, "restart: %s\n", to_diagnostic(kept.error()).c_str());
  }
  Status restarted = platform::restart_process(options.argv);
  std::fprintf(stderr, "restart failed: %s\n", to_diagnostic(restarted.error()).c_str());
  return 1;
}

}  // namespace orv::headless
