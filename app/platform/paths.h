#pragma once
#include <filesystem>

#include "core/result.h"

namespace orv::platform {

// The folder of the database and the backups: $XDG_DATA_HOME/brenu-orvanta when
// XDG_DATA_HOME is an absolute path, else ~/.local/share/brenu-orvanta; an error when no
// home folder is known.
Result<std::filesystem::path> app_data_dir();
// The folder of the consent record, the telemetry queue and the web-account files. Linux
// has no separate machine-local data folder, so this is the same folder as app_data_dir.
Result<std::filesystem::path> app_local_data_dir();

}  // namespace orv::platform
