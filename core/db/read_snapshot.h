#pragma once
// Several reads that must see one state of the database, on one connection.
//
//   ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(conn));
//   ... reads on conn ...
//   ORV_CHECK(snapshot.end());
//
// Outside a transaction it opens a deferred one ("BEGIN"), which takes no lock that a
// writer waits for: in WAL mode the first read fixes the snapshot the later ones see.
// Inside a caller's transaction (a write transaction that loads its data) it does
// nothing, since that transaction already gives one view, its own writes included.
#include "core/db/connection.h"

namespace orv::db {

class ReadSnapshot {
 public:
  static Result<ReadSnapshot> begin(Connection& conn);

  ReadSnapshot(ReadSnapshot&& other) noexcept : conn_(std::exchange(other.conn_, nullptr)) {}
  ReadSnapshot& operator=(ReadSnapshot&&) = delete;
  // Ends an open snapshot that end() did not: reads cannot lose anything by a rollback.
  ~ReadSnapshot();

  // Ends the transaction this opened, if any.
  Status end();

 private:
  explicit ReadSnapshot(Connection* owned) : conn_(owned) {}
  Connection* conn_;  // set only when this opened the transaction
};

}  // namespace orv::db
