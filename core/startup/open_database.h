#pragma once
// Opening the program's database at start-up, short of the shell's own part (the path
// resolver and the managed states).
#include <chrono>
#include <filesystem>
#include <memory>

#include "core/db/instance_lock.h"
#include "core/db/pool.h"

namespace orv::startup {

struct OpenedDatabase {
  std::shared_ptr<db::DbPool> pool;
  // No database file existed after the pending swap.
  bool first_run = false;
  // Keep for the life of the process: it keeps other instances off the data folder.
  db::InstanceLock instance_lock;
};

struct OpenOptions {
  // How long to wait for another instance to let go of the data folder; a restarting
  // instance may still be closing when the new one starts.
  std::chrono::milliseconds instance_wait{3000};
};

// In order: lock the data folder (a second instance fails here, touching nothing),
// swap in a pending restore, note first_run, open and migrate the pool (init_pool),
// seed the school hours and then the period times of empty tables. Seed failures are
// diagnostic lines ("[seed] school_hours: {}", "[seed] school_period_times: {}"); the
// other failures are returned and mean the start must stop.
Result<OpenedDatabase> open_database(const std::filesystem::path& data_dir, OpenOptions options);
inline Result<OpenedDatabase> open_database(const std::filesystem::path& data_dir) {
  return open_database(data_dir, OpenOptions{});
}

// The default week (days 0-4, periods 0-7) when school_hours is empty.
Status seed_school_hours(db::DbPool& pool);
// The default eight period times (08:00-08:40 ... 13:50-14:30) when the table is empty.
Status seed_school_period_times(db::DbPool& pool);

}  // namespace orv::startup
