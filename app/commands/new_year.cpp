/*
 * Gets the data folder through the backup commands' helper, then has the core reset there; without
 * a folder nothing is reset.
 */
#include "app/commands/new_year.h"

#include "app/commands/backup.h"

namespace orv::new_year_commands {

Result<NewYearCounts> reset_for_new_year(App& app, db::DbPool& pool, NewYearOptions options) {
  ORV_TRY(auto dir, backup_commands::backup_app_data_dir(app));
  return new_year::reset(pool, dir, options);
}

}  // namespace orv::new_year_commands
