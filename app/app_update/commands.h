#pragma once
// check_app_update and install_app_update: the program's own updates (see release.h for
// the endpoint and install.h for how a release is put in place).
#include <optional>
#include <string>

#include "app/app.h"
#include "app/app_update/install.h"
#include "app/dispatch/call.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::app_update {

struct AppUpdateInfo {
  bool available = false;
  std::string current_version;
  std::optional<std::string> new_version;
  std::optional<std::string> notes;
  // False when the program's folder cannot take the update (installed by the system's
  // package manager): the interface then tells how to update instead of offering it.
  bool can_install = true;
};

Result<AppUpdateInfo> check_app_update(App& app);

// The command with its limits; the restart is the shell's.
Result<dispatch::NoAnswer> install_app_update_with(App& app, const ProgressSink& progress, const UpdateLimits& limits);
Result<dispatch::NoAnswer> install_app_update(App& app, dispatch::Channel on_progress);

}  // namespace orv::app_update

namespace orv {
ORV_RECORD(app_update::AppUpdateInfo, ORV_FIELD(available), ORV_FIELD(current_version), ORV_FIELD(new_version),
           ORV_FIELD(notes), ORV_FIELD(can_install));
}
