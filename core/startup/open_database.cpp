/*
 * Opens the database of a data folder and fills empty school tables with defaults. The order of
 * steps matters: the lock comes before anything else touches the folder, and a pending restore is
 * applied before the database file is looked at or opened. A failed lock or pool ends the call,
 * while a failed seeding is only logged and the database still opens.
 */
#include "core/startup/open_database.h"

#include <cstdio>

#include "core/commands/master_data/school_hours.h"
#include "core/commands/master_data/school_period_times.h"
#include "core/db/init.h"
#include "core/db/paths.h"
#include "core/db/pending_restore.h"
#include "core/private_files.h"

namespace orv::startup {
namespace {

void seed_failed(const char* what, const AppError& e) {
  std::fprintf(stderr, "[seed] %s: %s\n", what, to_diagnostic(e).c_str());
}

}  // namespace

Status seed_school_hours(db::DbPool& pool) {
  ORV_TRY(std::int64_t count, pool.query_scalar<std::int64_t>("SELECT COUNT(*) FROM school_hours"));
  // A single row is enough to leave the table alone, so saved hours are not overwritten; a table
  // found empty at a later opening is filled again.
  if (count != 0) return {};
  // An hour is day * 100 + period, so the 40 entries run from 0 to 7 on the first day up to 400 to
  // 407 on the fifth.
  std::vector<std::int64_t> week;
  for (std::int64_t day = 0; day < 5; ++day)
    for (std::int64_t period = 0; period < 8; ++period) week.push_back(day * 100 + period);
  ORV_CHECK(school_hours::update(pool, week));
  return {};
}

Status seed_school_period_times(db::DbPool& pool) {
  ORV_TRY(std::int64_t count, pool.query_scalar<std::int64_t>("SELECT COUNT(*) FROM school_period_times"));
  if (count != 0) return {};
  const std::vector<SchoolPeriodTime> defaults = {
      {0, "08:00", "08:40"}, {1, "08:50", "09:30"}, {2, "09:40", "10:20"}, {3, "10:30", "11:10"},
      {4, "11:20", "12:00"}, {5, "12:10", "12:50"}, {6, "13:00", "13:40"}, {7, "13:50", "14:30"},
  };
  ORV_CHECK(school_period_times::set(pool, defaults));
  return {};
}

Result<OpenedDatabase> open_database(const std::filesystem::path& data_dir, OpenOptions options) {
  ORV_TRY(db::InstanceLock lock, db::InstanceLock::acquire(data_dir, options.instance_wait));
  // Earlier builds left the folder and its files readable by every local user.
  files::close_to_others_once(data_dir);
  db::apply_pending_restore(data_dir);
  const std::filesystem::path db_path = db::database_path(data_dir);
  std::error_code ec;
  // Must be read before `init_pool`, after which the file's presence would no longer tell a first
  // run. Passing `ec` keeps a failed status query from throwing.
  bool first_run = !std::filesystem::exists(std::filesystem::status(db_path, ec));
  ORV_TRY(std::shared_ptr<db::DbPool> pool, db::init_pool(db_path));
  if (Status s = seed_school_hours(*pool); !s.ok()) seed_failed("school_hours", s.error());
  if (Status s = seed_school_period_times(*pool); !s.ok()) seed_failed("school_period_times", s.error());
  // Moving the lock into the result keeps it from ending with this function.
  return OpenedDatabase{std::move(pool), first_run, std::move(lock)};
}

}  // namespace orv::startup
