/*
 * Each command here gets the data folder from one shared helper and passes it, with its own
 * arguments, to the core operation of the same name. Without a folder the command returns its
 * error before the core is called.
 */
#include "app/commands/backup.h"

#include <cstdio>

namespace orv::backup_commands {

Result<std::filesystem::path> backup_app_data_dir(App& app) {
  auto dir = app.data_dir();
  if (!dir.ok()) {
    // The cause goes to stderr only; the code returned carries none of it.
    std::fprintf(stderr, "[backup] app_data_dir: %s\n", to_diagnostic(dir.error()).c_str());
    return ErrorCode::InternalError;
  }
  return std::move(dir).value();
}

Result<BackupEntry> create_backup(App& app, db::DbPool& pool, BackupInput input) {
  ORV_TRY(auto dir, backup_app_data_dir(app));
  return backup::create_backup(pool, dir, input);
}

Result<std::vector<BackupEntry>> list_backups(App& app) {
  ORV_TRY(auto dir, backup_app_data_dir(app));
  return backup::list_backups(dir);
}

Status delete_backup(App& app, std::string id) {
  ORV_TRY(auto dir, backup_app_data_dir(app));
  return backup::delete_backup(dir, id);
}

Status restore_backup(App& app, db::DbPool& pool, std::string id) {
  ORV_TRY(auto dir, backup_app_data_dir(app));
  return backup::restore_backup(pool, dir, id);
}

}  // namespace orv::backup_commands
