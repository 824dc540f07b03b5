#pragma once
// What the interface learns about the installed engine without starting it.
#include <optional>
#include <string>

#include "app/app.h"
#include "app/engine/engine_install.h"
#include "core/codec/codec.h"
#include "core/result.h"

namespace orv::engine {

struct EngineUpdateInfo {
  bool installed = false;
  std::optional<std::string> current_version;
  std::optional<std::string> latest_version;
  bool update_available = false;
};

// Whether an engine is installed and the version its installer recorded. Never fails.
EngineStatus engine_status(App& app);

// Asks the API server for the manifest (not when no engine is installed) and says whether
// its version is newer than the recorded one; no recorded version counts as older than
// any. ENGINE_DOWNLOAD_FAILED when the manifest cannot be had: an unreachable server is a
// failure, not "no update".
Result<EngineUpdateInfo> check_engine_update(App& app);

}  // namespace orv::engine

namespace orv {
ORV_RECORD(engine::EngineUpdateInfo, ORV_FIELD(installed), ORV_FIELD(current_version), ORV_FIELD(latest_version),
           ORV_FIELD(update_available));
}
