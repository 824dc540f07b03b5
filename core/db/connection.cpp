#include "core/db/connection.h"

#include "core/collate.h"

namespace orv::db {
Result<Connection> Connection::open(const std::filesystem::path& path, std::chrono::milliseconds busy_timeout) {
  sqlite3* raw = nullptr;
  // No URI parsing: the path is a plain file name whatever characters it holds. Each
  // connection serves one user at a time (the pool sees to that), so SQLite's own
  // per-connection mutex is not needed.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Connection conn(raw);
  if (rc != SQLITE_OK) {
    if (!raw) return DbError::engine(rc, sqlite3_errstr(rc));
    return engine_error(raw, rc);
  }
  sqlite3_extended_result_codes(raw, 1);
  rc = sqlite3_busy_timeout(raw, static_cast<int>(busy_timeout.count()));
  if (rc != SQLITE_OK) return engine_error(raw, rc);
  rc = register_tr_collation(raw);
  if (rc != SQLITE_OK) return engine_error(raw, rc);
  ORV_CHECK(conn.exec("PRAGMA foreign_keys = ON"));
  // The first statement that reads the file: a file that is not a database fails here.
  ORV_CHECK(conn.exec("PRAGMA journal_mode = WAL"));
  return conn;
}

Status Connection::exec_batch(std::string_view sql) {
  std::string text(sql);
  char* err = nullptr;
  int rc = sqlite3_exec(handle(), text.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    DbError e = DbError::engine(sqlite3_extended_errcode(handle()), err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return e;
  }
  return {};
}

}  // namespace orv::db
