#pragma once
// The commands that the shell answers itself, synchronously.
#include <cstdint>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/dispatch/call.h"
#include "app/telemetry/consent.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::shell {

struct MachineInfo {
  std::int64_t cpu_cores = 0;  // logical processors; 0 when the system cannot tell
};

// Hands an event of the interface to the telemetry intake; answers null whatever the
// intake makes of it.
Status report_telemetry_event(App& app, std::string event_type, std::optional<std::string> status,
                              std::optional<std::string> error_code, std::optional<Json> meta,
                              std::optional<std::string> name, std::optional<std::string> context,
                              std::optional<std::int64_t> duration_ms);

telemetry::ConsentState get_consent(App& app);
// A write that fails is not reported: the next get_consent tells what the file holds.
Status set_consent(App& app, telemetry::ConsentState state);

MachineInfo machine_info();

// Asks the shell to end this run and start the program again; the call gets no answer.
dispatch::NoAnswer restart_app(App& app);

}  // namespace orv::shell

namespace orv {
ORV_RECORD(shell::MachineInfo, ORV_FIELD(cpu_cores));
}  // namespace orv
