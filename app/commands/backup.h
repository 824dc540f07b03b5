#pragma once
// The backup commands of the interface: the application's side (its data folder) over
// the core operations.
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/commands/backup/backup.h"

namespace orv::backup_commands {

// The application data folder; when the platform cannot give one, the line
// "[backup] app_data_dir: {}" and INTERNAL_ERROR without field or details.
Result<std::filesystem::path> backup_app_data_dir(App& app);

Result<BackupEntry> create_backup(App& app, db::DbPool& pool, BackupInput input);
Result<std::vector<BackupEntry>> list_backups(App& app);
Status delete_backup(App& app, std::string id);
// Stages the backup for the next start; the interface then calls restart_app.
Status restore_backup(App& app, db::DbPool& pool, std::string id);

}  // namespace orv::backup_commands
