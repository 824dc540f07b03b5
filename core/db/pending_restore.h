#pragma once
#include <filesystem>

namespace orv::db {

// Swaps a restore staged during the previous run ("brenu-orvanta.db.pending") in as the
// database of `data_dir`. Call before any connection to the database is opened, with
// the instance lock held. Never fails; reports through "[restore]" diagnostic lines.
void apply_pending_restore(const std::filesystem::path& data_dir);

}  // namespace orv::db
