/*
 * Connects the solve flows to the running application. Installation and consent are asked again at
 * each call, while the version is probed once in make_solve_host and kept, so all gates of one
 * command judge the same version.
 */
#include "app/solve/solve_host.h"

#include "app/engine/engine_paths.h"
#include "app/engine/engine_version.h"
#include "app/telemetry/consent.h"
#include "app/telemetry/solve_events.h"

namespace orv::solve {

bool AppSolveHost::engine_installed() { return engine::engine_installed(); }

bool AppSolveHost::telemetry_consent() { return telemetry::telemetry_consent(app_); }

void AppSolveHost::record_solve_event(std::string type, std::string name, std::string status,
                                      std::uint64_t duration_ms, std::optional<Json> payload,
                                      std::optional<Json> search) {
  telemetry::SolveEvent e;
  e.type = std::move(type);
  e.name = std::move(name);
  e.status = std::move(status);
  e.duration_ms = static_cast<std::int64_t>(duration_ms);
  e.payload = std::move(payload);
  e.meta = std::move(search);
  telemetry::record_solve_event(app_, std::move(e));
}

Result<AppSolveHost> make_solve_host(App& app) {
  // An absent version is no error here: the host is still made, and the flow's own
  // engine_installed check decides.
  ORV_TRY(std::optional<std::string> version, engine::probe_engine_version());
  return AppSolveHost(app, std::move(version));
}

}  // namespace orv::solve
