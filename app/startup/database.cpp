#include "app/startup/database.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "app/state/bridge_state.h"
#include "app/state/solve_control.h"
#include "core/startup/open_database.h"

namespace orv::startup {
namespace {

[[noreturn]] void stop_start(const char* message, const AppError& error) {
  std::fprintf(stderr, "%s: %s\n", message, to_diagnostic(error).c_str());
  std::fflush(nullptr);
  // Other threads are running; nothing of this run is worth tearing down in order.
  std::_Exit(1);
}

}  // namespace

bool init_database(App& app) {
  auto dir = app.data_dir();
  if (!dir.ok()) stop_start("failed to resolve app data dir", dir.error());
  auto opened = open_database(*dir);
  if (!opened.ok()) stop_start("failed to initialize sqlite pool", opened.error());
  // The lock lives as long as the App: it is released before a restart starts anew.
  app.manage(std::make_shared<db::InstanceLock>(std::move(opened->instance_lock)));
  app.manage(opened->pool);
  app.manage(std::make_shared<SolveControl>());
  app.manage(std::make_shared<BridgeState>());
  return opened->first_run;
}

}  // namespace orv::startup
