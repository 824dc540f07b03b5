/*
 * Thin adapters between the shell's commands and the telemetry, platform and shell services. Each
 * one forwards its arguments in a single call, and those that return a Status return an empty one
 * whatever happened behind that call, so a caller learns nothing about delivery or storage from
 * it.
 */
#include "app/shell/commands.h"

#include "app/platform/system.h"
#include "app/telemetry/session.h"

namespace orv::shell {

Status report_telemetry_event(App& app, std::string event_type, std::optional<std::string> status,
                              std::optional<std::string> error_code, std::optional<Json> meta,
                              std::optional<std::string> name, std::optional<std::string> context,
                              std::optional<std::int64_t> duration_ms) {
  // Absent optionals are moved in as absent, so the intake can still tell a missing field from an
  // empty text.
  telemetry::EventDetails d;
  d.duration_ms = duration_ms;
  d.name = std::move(name);
  d.context = std::move(context);
  d.status = std::move(status);
  d.error_code = std::move(error_code);
  d.meta = std::move(meta);
  telemetry::enqueue_event(app, event_type, std::move(d));
  return {};
}

telemetry::ConsentState get_consent(App& app) { return telemetry::read_consent(app); }

Status set_consent(App& app, telemetry::ConsentState state) {
  telemetry::write_consent(app, state);
  return {};
}

MachineInfo machine_info() { return MachineInfo{platform::logical_processor_count()}; }

dispatch::NoAnswer restart_app(App& app) {
  app.shell().restart(Restart::AtOnce);
  return {};
}

}  // namespace orv::shell
