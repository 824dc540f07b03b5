#include "core/commands/timesheet/puantaj_locks.h"

#include <set>

#include "core/codec/codec.h"
#include "core/commands/timesheet/puantaj_month.h"
#include "core/validation.h"

namespace orv::puantaj_locks {
namespace {

// The distinct ids in force on the days up to `through` whose kind is one of `kinds`.
template <class Member>
std::set<std::int64_t> linked_ids(const PuantajMonth& month, const std::string& through, Member member,
                                  bool with_no_schedule) {
  std::set<std::int64_t> ids;
  for (const PuantajDay& d : month.days) {
    const bool counted = d.kind == "school" || (with_no_schedule && d.kind == "no_schedule");
    if (counted && d.date <= through && (d.*member)) ids.insert(*(d.*member));
  }
  return ids;
}

}  // namespace

Result<PuantajMonth> parse_puantaj_snapshot(std::string_view text) {
  auto read = codec::read_text<PuantajMonth>(text);
  if (!read.ok()) return JsonError{"puantaj snapshot: " + read.error()};
  return std::move(read).value();
}

Result<PuantajMonth> lock(db::DbPool& pool, const std::string& month, const std::string& today) {
  ORV_TRY(auto bounds, validation::parse_month(month));
  ORV_CHECK(validation::check_date(today));
  if (month > today.substr(0, 7)) return AppError::coded(ErrorCode::DateInvalid);
  const std::string locked_through = today < bounds.second ? today : bounds.second;

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(std::int64_t locked, tx.query_one<std::int64_t>("SELECT EXISTS(SELECT 1 FROM puantaj_locks WHERE month = ?)", month));
  if (locked != 0) return AppError::coded(ErrorCode::PuantajMonthLocked);
  // Worked out under the write lock, so that the stored text is the month as it stands at
  // the commit and every link below names a version or roster that is still there.
  ORV_TRY(PuantajMonth sheet,
          tx.with_connection([&](db::Connection& c) { return puantaj_month::build_puantaj_month(c, month, today); }));
  ORV_TRY(std::string created_at, tx.query_one<std::string>("SELECT strftime('%Y-%m-%dT%H:%M:%fZ','now')"));
  sheet.lock = PuantajLockInfo{month, locked_through, created_at};
  const std::string snapshot = codec::to_compact(sheet);
  ORV_CHECK(tx.exec("INSERT INTO puantaj_locks (month, locked_through, snapshot, created_at) VALUES (?, ?, ?, ?)",
                    month, locked_through, snapshot, created_at));
  for (std::int64_t id : linked_ids(sheet, locked_through, &PuantajDay::schedule_id, false))
    ORV_CHECK(tx.exec("INSERT OR IGNORE INTO puantaj_lock_schedules (month, schedule_id) VALUES (?, ?)", month, id));
  for (std::int64_t id : linked_ids(sheet, locked_through, &PuantajDay::duty_schedule_id, true))
    ORV_CHECK(tx.exec("INSERT OR IGNORE INTO puantaj_lock_duty_schedules (month, duty_schedule_id) VALUES (?, ?)",
                      month, id));
  ORV_CHECK(tx.commit());
  return sheet;
}

Status unlock(db::DbPool& pool, const std::string& month) {
  ORV_CHECK(validation::parse_month(month));
  ORV_TRY(std::int64_t deleted, db::exec_write(pool, "DELETE FROM puantaj_locks WHERE month = ?", month));
  if (deleted == 0) return AppError::coded(ErrorCode::NotFound);
  return {};
}

Result<std::vector<PuantajLockInfo>> list(db::DbPool& pool) {
  return pool.query_all<PuantajLockInfo>("SELECT month, locked_through, created_at FROM puantaj_locks ORDER BY month");
}

}  // namespace orv::puantaj_locks
