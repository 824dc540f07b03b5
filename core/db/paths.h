#pragma once
// Where the program keeps its files. Every file of the database layer lies directly in
// the data folder.
#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace orv::db {

inline constexpr std::string_view kAppFolderName = "brenu-orvanta";
inline constexpr std::string_view kDatabaseFile = "brenu-orvanta.db";
inline constexpr std::string_view kPendingFile = "brenu-orvanta.db.pending";
inline constexpr std::string_view kPendingTmpFile = "brenu-orvanta.db.pending.tmp";
inline constexpr std::string_view kSafetyCopyFile = "pre-upgrade-014.db";
inline constexpr std::string_view kBackupsFolder = "backups";
// Held locked by the running instance (see InstanceLock).
inline constexpr std::string_view kLockFile = "brenu-orvanta.lock";

// $XDG_DATA_HOME/brenu-orvanta, or ~/.local/share/brenu-orvanta when XDG_DATA_HOME is
// unset, empty or not absolute (as the XDG base directory rules say). Fails when no
// home folder is known. The folder is not created here.
Result<std::filesystem::path> resolve_data_dir();

inline std::filesystem::path database_path(const std::filesystem::path& data_dir) {
  return data_dir / kDatabaseFile;
}

}  // namespace orv::db
