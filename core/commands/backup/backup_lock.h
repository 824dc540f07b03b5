#pragma once
// Shared by the backup and restore modules only.
#include <filesystem>
#include <mutex>

namespace orv::backup {

// The one lock of the writing backup operations in this process.
std::unique_lock<std::mutex> lock_backups();

// Removes the temporary files that a run killed while writing a backup left in the
// folder. Call with the lock held.
void remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace orv::backup
