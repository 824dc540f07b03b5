#pragma once
// Shared by the backup and restore modules only.
#include <filesystem>
#include <mutex>
#include <string_view>

#include "core/models/backup.h"
#include "core/result.h"

namespace orv::backup {

// The one lock of the writing backup operations in this process.
std::unique_lock<std::mutex> lock_backups();

// Removes the temporary files that a run killed while writing a backup left in the
// folder. Call with the lock held.
void remove_stale_temporaries(const std::filesystem::path& folder);

// The folder with its parents; an I/O error when it cannot be made.
Status make_folder(const std::filesystem::path& folder);
// "{id}.json" written whole (through "{id}.json.tmp"), replacing one of that name.
Status write_meta(const std::filesystem::path& folder, std::string_view id, const BackupMeta& meta);

}  // namespace orv::backup
