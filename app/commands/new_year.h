#pragma once
// The reset for a new school year, over the application's data folder, where the
// automatic backup it keeps first goes.
#include "app/app.h"
#include "core/commands/timesheet/new_year.h"

namespace orv::new_year_commands {

Result<NewYearCounts> reset_for_new_year(App& app, db::DbPool& pool, NewYearOptions options);

}  // namespace orv::new_year_commands
