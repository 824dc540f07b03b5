#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/app.h"
#include "core/json.h"

namespace orv::startup {

// "BRENU Orvanta - v{version}", the main window's title once the setup step has run.
std::string window_title(std::string_view version);

// The fallback behind the interface's own reveal of the window: after the delay, when the
// window says it is hidden, ask it to show itself. A failure of either question ends the
// task quietly. The runtime's timer waits, not a thread.
void show_main_window_if_hidden(TaskRuntime& runtime, std::shared_ptr<MainWindow> window,
                                std::chrono::steady_clock::duration delay = std::chrono::seconds(5));

// The usage telemetry's own loop beside the flush loop: a usage snapshot, then one batch
// from the queue file; at once, then again `every` after each turn has ended, until the
// exit upload has begun.
void run_usage_snapshot_loop(App& app, std::chrono::steady_clock::duration every = std::chrono::seconds(300));

// The meta object of "app_open" (a JSON value: its keys come out in byte order).
Json app_open_meta(bool first_run, bool engine_installed, std::string_view app_version,
                   const std::optional<std::string>& engine_version);

// The setup step: runs once, on the shell's event-loop thread, before any command is
// served. It never fails; a database that cannot be opened stops the process instead.
void setup_app(App& app);

// The run events on which the program acts.
struct ExitRequested {
  std::optional<int> code;  // none: the user closed the last window (or a signal asked to end)
};
struct Exited {};
using RunEvent = std::variant<ExitRequested, Exited>;

// Called by the shell's event loop for the run events above; records the session's end
// (once, whichever comes first) and never cancels an exit.
void on_run_event(App& app, const RunEvent& event);

// Called by each shell once its loop has ended, before anything is closed: cancels every
// solve (which ends its engine) and waits for the solve commands to end, since each holds
// what the steps after it close (a connection, the database, the App). A solve that has
// not ended after `limit` would hold the exit up for as long as its engine may run: the
// process then ends at once, with exit code 1.
void end_solves(App& app, std::chrono::steady_clock::duration limit = std::chrono::seconds(20));

}  // namespace orv::startup
