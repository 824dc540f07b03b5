#include "app/startup/setup.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>

#include "app/engine/engine_paths.h"
#include "app/startup/database.h"
#include "app/state/solve_control.h"
#include "app/telemetry/queue_file.h"
#include "app/telemetry/session.h"
#include "app/telemetry/snapshot.h"
#include "app/telemetry/upload.h"

namespace orv::startup {

std::string window_title(std::string_view version) { return fmt::format("BRENU Orvanta - v{}", version); }

void show_main_window_if_hidden(TaskRuntime& runtime, std::shared_ptr<MainWindow> window,
                                std::chrono::steady_clock::duration delay) {
  runtime.spawn_after(delay, [window = std::move(window)] {
    auto visible = window->is_visible();
    if (visible.ok() && !*visible) (void)window->show();
  });
}

void run_usage_snapshot_loop(App& app, std::chrono::steady_clock::duration every) {
  app.runtime().spawn([&app, every] {
    std::stop_token stop = telemetry::background_stop(app);
    if (stop.stop_requested()) return;
    telemetry::send_usage_snapshot(app, std::nullopt, stop);
    telemetry::drain_telemetry_queue(app, stop);
    app.runtime().spawn_after(every, [&app, every] { run_usage_snapshot_loop(app, every); });
  });
}

Json app_open_meta(bool first_run, bool engine_installed, std::string_view app_version,
                   const std::optional<std::string>& engine_version) {
  Json meta = Json::object();
  meta["first_run"] = first_run;
  meta["engine_installed"] = engine_installed;
  meta["app_version"] = std::string(app_version);
  meta["engine_version"] = engine_version ? Json(*engine_version) : Json(nullptr);
  meta["os"] = "linux";
  return meta;
}

void setup_app(App& app) {
  const std::string version = app.version();
  if (auto window = app.shell().main_window()) {
    (void)window->set_title(window_title(version));
    show_main_window_if_hidden(app.runtime(), std::move(window));
  }

  if (auto dir = engine::engine_dir(app); dir.ok())
    engine::set_installed_engine_path((*dir / engine::kEngineFileName).string());

  // Blocks this thread until the database is open: no command is served before.
  bool first_run = init_database(app);

  telemetry::init_telemetry_session(app);
  telemetry::init_telemetry_upload(app);
  telemetry::EventDetails open;
  open.meta = app_open_meta(first_run, engine::engine_installed(), app.version(),
                            engine::read_installed_engine_version(app));
  telemetry::enqueue_event(app, "app_open", std::move(open));

  telemetry::run_telemetry_flush_loop(app);
  // Its first snapshot loads the network part (libcurl and dozens of libraries): not
  // before the interface has its first answer.
  app.after_first_answer([&app] { run_usage_snapshot_loop(app); });
}

void on_run_event(App& app, const RunEvent& event) {
  if (auto* request = std::get_if<ExitRequested>(&event)) telemetry::record_app_close(app, request->code);
  else telemetry::record_app_close(app, std::nullopt);
}

void end_solves(App& app, std::chrono::steady_clock::duration limit) {
  auto control = app.try_state<SolveControl>();
  // Raised again and again: a solve that was still building its input when a cancel came
  // clears the flag and starts its engine, and only a later raise reaches that engine.
  auto cancel = [&control] {
    if (control) control->request_cancel();
  };
  if (app.runtime().end_waiting(cancel, std::chrono::milliseconds(100), limit)) return;
  std::fprintf(stderr, "[exit] a solve did not end after its cancel; leaving without it\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace orv::startup
