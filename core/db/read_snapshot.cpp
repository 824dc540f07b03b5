/*
 * Remembers the connection only when begin() opened the transaction itself, so a caller's own
 * transaction is never ended here.
 */
#include "core/db/read_snapshot.h"

namespace orv::db {

Result<ReadSnapshot> ReadSnapshot::begin(Connection& conn) {
  if (conn.in_transaction()) return ReadSnapshot(nullptr);
  ORV_CHECK(conn.exec_batch("BEGIN"));
  return ReadSnapshot(&conn);
}

ReadSnapshot::~ReadSnapshot() {
  // An error can make SQLite end the transaction by itself, hence the check.
  if (conn_ && conn_->in_transaction()) (void)conn_->exec_batch("ROLLBACK");
}

Status ReadSnapshot::end() {
  Connection* conn = std::exchange(conn_, nullptr);
  if (!conn) return {};
  return conn->exec_batch("COMMIT");
}

}  // namespace orv::db
