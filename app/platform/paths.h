#pragma once
#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace orv::platform {

// The folder of this program inside the user's data folder.
inline constexpr std::string_view kAppFolderName = "brenu-orvanta";

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the home folder
// taken from the password database when HOME is unset); an error when neither exists.
Result<std::filesystem::path> user_data_home();

// The folder of the database and the backups.
Result<std::filesystem::path> app_data_dir();
// The folder of the consent record, the telemetry queue and the web-account files. Linux
// has no separate machine-local data folder, so this is the same folder as app_data_dir.
Result<std::filesystem::path> app_local_data_dir();

}  // namespace orv::platform
