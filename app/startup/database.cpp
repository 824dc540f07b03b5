#include "app/startup/database.h"

#include <memory>

#include "app/app.h"
#include "app/state/bridge_state.h"
#include "app/state/solve_control.h"

namespace orv::startup {

bool init_database(App& app) {
  app.manage(std::make_shared<SolveControl>());
  app.manage(std::make_shared<BridgeState>());
  return false;
}

}  // namespace orv::startup
