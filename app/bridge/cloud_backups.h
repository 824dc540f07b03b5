#pragma once
// Cloud copies of the local backups, on the web application server under the signed-in
// account: list, upload, download (stored as a new local backup) and delete.
//
// Every answer is read under a cap: the list and the upload's answer under the account
// cap, a downloaded backup under kDownloadCap. A download goes straight to a nameless
// file in the backups folder (core/commands/backup/incoming_backup.h) and becomes a
// backup only after it arrived whole, under the cap, with the SQLite header, and only
// under an id that no local backup has: a cut, oversized or refused download leaves no
// file, and an existing backup is never replaced (DUPLICATE).
#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/state/bridge_state.h"
#include "core/models/backup.h"
#include "core/result.h"

namespace orv::bridge {

// Far above the cloud's own quota of all backups together.
inline constexpr std::uint64_t kDownloadCap = 512ull * 1024 * 1024;

Result<std::vector<BackupEntry>> bridge_list_backups(App& app, BridgeState& st);
// Local backup `id` (not of kind "auto"), its name and created_at in the query.
Result<BackupEntry> bridge_upload_backup(App& app, BridgeState& st, std::string id);
// Cloud backup `id`, stored locally under that id with the trimmed name and created_at.
Result<BackupEntry> bridge_download_backup(App& app, BridgeState& st, std::string id, std::string name,
                                           std::string created_at);
Status bridge_delete_backup(App& app, BridgeState& st, std::string id);

}  // namespace orv::bridge
