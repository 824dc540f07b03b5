// The command table: one row per command, grouped by the module that owns its body.
// A row names the command, says whether it runs on the delivering thread (Sync) or as a
// task (Async), lists its parameters in order, and names its body:
//   req<T>("key")   a value that must be present      opt<T>("key")  absent or null: none
//   pool, control, st   managed states                 app            the application handle
//   on_progress         the call's progress channel ("onProgress")
#include "app/command_table.h"

#include <vector>

#include "app/dispatch/states.h"
#include "app/shell/commands.h"

namespace orv {

using namespace dispatch;
using std::int64_t;
using std::string;
using telemetry::ConsentState;

std::span<const Command> command_table() {
  static const std::vector<Command> table = {
      // The shell itself.
      {"get_consent",            Sync,  params(app),                             shell::get_consent},
      {"machine_info",           Sync,  params(),                                shell::machine_info},
      {"report_telemetry_event", Sync,  params(app, req<string>("eventType"), opt<string>("status"),
                                               opt<string>("errorCode"), opt<Json>("meta"), opt<string>("name"),
                                               opt<string>("context"), opt<int64_t>("durationMs")),
                                                                                 shell::report_telemetry_event},
      {"restart_app",            Sync,  params(app),                             shell::restart_app},
      {"set_consent",            Sync,  params(app, req<ConsentState>("state")), shell::set_consent},
  };
  return table;
}

}  // namespace orv
