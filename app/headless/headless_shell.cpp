#include "app/headless/headless_shell.h"

#include <pthread.h>
#include <signal.h>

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

ExitPlan serve_until_exit(const ServeOptions& options, const sigset_t& signals) {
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
  std::thread watching([&host, &signals] {
    int sig = 0;
    if (sigwait(&signals, &sig) == 0) host.user_exit();
  });

  ExitPlan plan = host.wait_for_exit();
  startup::on_run_event(app, startup::ExitRequested{plan.code});
  startup::on_run_event(app, startup::Exited{});

  server.stop();
  serving.join();
  // Wakes the watcher if no signal came; a thread-directed signal is not left pending
  // for the process.
  pthread_kill(watching.native_handle(), SIGTERM);
  watching.join();
  return plan;
}

}  // namespace

int run_headless(const ServeOptions& options) {
  sigset_t signals, previous;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, &previous);

  ExitPlan plan = serve_until_exit(options, signals);
  if (!plan.restart) return plan.code.value_or(0);

  // Everything of this run is closed by now (sockets, database); the new run starts with
  // the signal mask this one was given.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  Status restarted = platform::restart_process(options.argv);
  std::fprintf(stderr, "restart failed: %s\n", to_diagnostic(restarted.error()).c_str());
  return 1;
}

}  // namespace orv::headless
