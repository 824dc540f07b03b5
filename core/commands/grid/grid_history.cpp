/*
 * Reads a version's status, placements and locks into one snapshot, and writes such a snapshot
 * back over whatever the version then holds. Reading keeps its selects inside one read
 * transaction. Writing has two stages: the status word, the decoding of the flat lists and the
 * size limits come before the write lock, then one write transaction tests the version and the
 * placed hours, empties four tables, refills them and commits. Both directions and the size test
 * walk the same table of lock lists, so a kind of lock is described in one place.
 */
#include "core/commands/grid/grid_history.h"

#include <fmt/core.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/commands/grid/schedule_assignments.h"
#include "core/db/read_snapshot.h"
#include "core/grid/snapshot_pairs.h"

namespace orv::grid_history {
namespace {

// One lock table: the snapshot's key, the table, its owner column and the table whose
// rows its ids name.
struct LockList {
  const char* key;
  const char* table;
  const char* owner;
  const char* owners;
  // Picks the matching vector of a snapshot, so that one loop can fill it in get_snapshot and read
  // it in restore.
  std::vector<std::int64_t> GridSnapshot::*list;
};
// The decoded locks in restore and check_sizes are indexed by position in this array. Table and
// column names are put into the SQL text, since a bound parameter cannot stand for them.
constexpr std::array<LockList, 3> kLockLists = {{
    {"class_locks", "schedule_class_locks", "class_id", "classes", &GridSnapshot::class_locks},
    {"teacher_locks", "schedule_teacher_locks", "teacher_id", "teachers", &GridSnapshot::teacher_locks},
    {"classroom_locks", "schedule_classroom_locks", "classroom_id", "classrooms", &GridSnapshot::classroom_locks},
}};

constexpr std::int64_t kHoursOfWeek = 700;

// Rows of (id, hour) flattened into [id, hour, id, hour, ...].
Result<std::vector<std::int64_t>> read_grid_snapshot(db::Connection& conn, const std::string& sql,
                                                     std::int64_t schedule_id) {
  // Columns are taken by position: the query must select the id first and the hour second.
  ORV_TRY(auto rows, (conn.query_all<std::tuple<std::int64_t, std::int64_t>>(sql, schedule_id)));
  std::vector<std::int64_t> flat;
  flat.reserve(rows.size() * 2);
  for (const auto& [id, hour] : rows) {
    flat.push_back(id);
    flat.push_back(hour);
  }
  return flat;
}

bool is_status_word(const std::string& status) {
  return status == "draft" || status == "solved" || status == "archived";
}

// A list with more distinct pairs than its rows could form is refused before the lock:
// it would fail on a foreign key or an hour anyway, and only after holding the lock for
// every insert before that.
Status check_sizes(db::DbPool& pool, const grid::SnapshotPairs& assignments,
                   const std::array<grid::SnapshotPairs, 3>& locks) {
  ORV_CHECK(schedule_assignments::check_placeable_count(pool, assignments.size(), "assignments"));
  for (std::size_t i = 0; i < kLockLists.size(); ++i) {
    if (locks[i].empty()) continue;
    ORV_TRY(const std::int64_t owners,
            pool.query_scalar<std::int64_t>(fmt::format("SELECT COUNT(*) FROM {}", kLockLists[i].owners)));
    // With 3 classes the limit is 3 * 700 = 2100, so 2101 class locks are refused. The bound is
    // the 700 and not the school week, because restore does not hold lock hours to school_hours.
    if (locks[i].size() > static_cast<std::uint64_t>(owners * kHoursOfWeek))
      return AppError::coded(ErrorCode::ValidationFailed, kLockLists[i].key);
  }
  return {};
}

}  // namespace

Result<GridSnapshot> get_snapshot(db::DbPool& pool, std::int64_t schedule_id) {
  ORV_TRY(db::PooledConn conn, pool.acquire());
  // Begun before the status is read, so that the status and the four lists belong to the same
  // state.
  ORV_TRY(db::ReadSnapshot read, db::ReadSnapshot::begin(conn.connection()));
  ORV_TRY(auto status, conn.query_optional<std::string>("SELECT status FROM schedules WHERE id = ?", schedule_id));
  if (!status) return AppError::coded(ErrorCode::NotFound);
  GridSnapshot snapshot;
  snapshot.status = std::move(*status);
  ORV_TRY(snapshot.assignments,
          read_grid_snapshot(conn.connection(),
                             "SELECT class_subject_id, hour FROM schedule_assignments\n"
                             "WHERE schedule_id = ? ORDER BY hour, class_subject_id",
                             schedule_id));
  for (const LockList& l : kLockLists) {
    ORV_TRY(snapshot.*l.list,
            read_grid_snapshot(conn.connection(),
                               fmt::format("SELECT {1}, hour FROM {0} WHERE schedule_id = ? ORDER BY hour, {1}",
                                           l.table, l.owner),
                               schedule_id));
  }
  ORV_CHECK(read.end());
  return snapshot;
}

Result<RestoreCounts> restore(db::DbPool& pool, std::int64_t schedule_id, const GridSnapshot& snapshot) {
  if (!is_status_word(snapshot.status)) return AppError::coded(ErrorCode::ValidationFailed, "status");
  ORV_TRY(const grid::SnapshotPairs assignments, grid::decode_snapshot_pairs(snapshot.assignments, "assignments"));
  std::array<grid::SnapshotPairs, 3> locks;
  for (std::size_t i = 0; i < kLockLists.size(); ++i) {
    ORV_TRY(locks[i], grid::decode_snapshot_pairs(snapshot.*kLockLists[i].list, kLockLists[i].key));
  }
  ORV_CHECK(check_sizes(pool, assignments, locks));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Looked up under the write lock, so the version cannot vanish between this test and the
  // inserts.
  ORV_CHECK(schedule_assignments::require_schedule(tx, schedule_id));
  ORV_TRY(const std::vector<std::int64_t> hours, tx.query_all<std::int64_t>("SELECT hour FROM school_hours"));
  const std::set<std::int64_t> school_hours(hours.begin(), hours.end());
  // Runs before the first delete, and a return here leaves the transaction uncommitted.
  for (const auto& [class_subject_id, hour] : assignments) {
    if (school_hours.contains(hour)) continue;
    std::fprintf(stderr, "[grid_history] saat %lld okul saati degil\n", static_cast<long long>(hour));
    return AppError::coded(ErrorCode::HourNotInSchoolHours, "hour");
  }

  // Emptied in full first, so that a pair the snapshot lacks does not survive beside the restored
  // ones.
  for (const char* table : {"schedule_assignments", "schedule_class_locks", "schedule_teacher_locks",
                            "schedule_classroom_locks"})
    ORV_CHECK(tx.exec(fmt::format("DELETE FROM {} WHERE schedule_id = ?", table), schedule_id));
  for (const auto& [class_subject_id, hour] : assignments)
    ORV_CHECK(tx.exec("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (?, ?, ?)",
                      schedule_id, class_subject_id, hour));
  // A failing insert ends the call, so by here each decoded placement went in; the locks are
  // summed from what their inserts report.
  RestoreCounts counts{assignments.size(), 0};
  for (std::size_t i = 0; i < kLockLists.size(); ++i) {
    const std::string insert =
        fmt::format("INSERT INTO {} (schedule_id, {}, hour) VALUES (?, ?, ?)", kLockLists[i].table, kLockLists[i].owner);
    for (const auto& [id, hour] : locks[i]) {
      ORV_TRY(const std::int64_t written, tx.exec(insert, schedule_id, id, hour));
      counts.locks += static_cast<std::uint64_t>(written);
    }
  }
  ORV_CHECK(tx.exec("UPDATE schedules SET status = ? WHERE id = ?", snapshot.status, schedule_id));
  ORV_CHECK(tx.commit());
  return counts;
}

}  // namespace orv::grid_history
