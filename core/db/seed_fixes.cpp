#include "core/db/seed_fixes.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "core/db/statement.h"

namespace orv {
namespace {

struct SeedMend {
  std::string_view table;  // the mend runs once the migration that made it has
  std::string_view sql;
};

// Migration 019 seeded the 19th of May under a name no school knows; its official name is
// "Atatürk'ü Anma, Gençlik ve Spor Bayramı". The name also stands in the timesheets
// locked since, as their snapshot keeps each holiday's name. The snapshots go first and
// only while the calendar still holds the wrong name: once it is mended, no snapshot
// takes the name again, and a start does not read every locked month's text.
//
// Of a snapshot only the entry of the 19th of May changes, and only where that day is the
// official holiday still under the wrong name: a day the school added under the same text
// (on another date, or on a 19th of May of its own) is the school's, and a locked month
// shows what its calendar said. A snapshot lists its days as objects that begin with their
// date and hold no object, so the entry runs from `{"date":"YYYY-05-19"` to the next `}`.
#define ORV_WRONG_19_MAY "'Dorvük''ü Anma, Gençlik ve Spor Bayramı'"
#define ORV_WRONG_19_MAY_ROW "kind = 'official' AND date LIKE '____-05-19' AND name = " ORV_WRONG_19_MAY
#define ORV_WRONG_19_MAY_ENTRY "'\"holiday_name\":\"Dorvük''ü Anma, Gençlik ve Spor Bayramı\"'"
constexpr SeedMend kMends[] = {
    {"puantaj_locks",
     "UPDATE puantaj_locks SET snapshot = substr(snapshot, 1, day.at - 1) || "
     "replace(substr(snapshot, day.at, day.length), " ORV_WRONG_19_MAY_ENTRY ", "
     "'\"holiday_name\":\"Atatürk''ü Anma, Gençlik ve Spor Bayramı\"') || substr(snapshot, day.at + day.length) "
     "FROM (SELECT month, at, instr(substr(snapshot, at), '}') AS length "
     "      FROM (SELECT month, snapshot, instr(snapshot, '{\"date\":\"' || month || '-19\"') AS at "
     "            FROM puantaj_locks WHERE month LIKE '____-05') "
     "      WHERE at > 0) AS day "
     "WHERE puantaj_locks.month = day.month "
     "AND EXISTS (SELECT 1 FROM calendar_days WHERE date = day.month || '-19' AND " ORV_WRONG_19_MAY_ROW ") "
     "AND instr(substr(snapshot, day.at, day.length), " ORV_WRONG_19_MAY_ENTRY ") > 0"},
    {"calendar_days",
     "UPDATE calendar_days SET name = 'Atatürk''ü Anma, Gençlik ve Spor Bayramı' WHERE " ORV_WRONG_19_MAY_ROW},
};
#undef ORV_WRONG_19_MAY_ENTRY
#undef ORV_WRONG_19_MAY_ROW
#undef ORV_WRONG_19_MAY

DbError failed(sqlite3* db, std::string_view table) {
  return DbError::engine(sqlite3_extended_errcode(db),
                         fmt::format("mending the seeded rows of {}: {}", table, sqlite3_errmsg(db)));
}

Result<bool> table_exists(sqlite3* db, std::string_view table) {
  ORV_TRY(db::Statement stmt,
          db::Statement::prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
  ORV_CHECK(stmt.bind_all(table));
  return stmt.step();
}

}  // namespace

Status mend_seeded_data(sqlite3* db) {
  for (const SeedMend& mend : kMends) {
    ORV_TRY(bool exists, table_exists(db, mend.table));
    if (!exists) continue;
    if (sqlite3_exec(db, std::string(mend.sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed(db, mend.table);
  }
  return {};
}

}  // namespace orv
