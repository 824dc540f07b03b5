#pragma once
// The connection pool shared by all commands, the pooled connection it lends, the write
// transaction of every multi-row write and the autocommit writer of a one-statement write.
//
//   ORV_TRY(auto teacher, pool.query_one<Teacher>("SELECT * FROM teachers WHERE id = ?", id));
//
//   ORV_TRY(WriteTx tx, begin_immediate(pool));
//   ORV_CHECK(tx.exec("DELETE FROM school_hours"));
//   for (auto h : hours) ORV_CHECK(tx.exec("INSERT INTO school_hours (hour) VALUES (?)", h));
//   ORV_CHECK(tx.commit());  // returning early instead rolls everything back
//
//   ORV_CHECK(exec_write(pool, "DELETE FROM teachers WHERE id = ?", id));
//
// Every write of the program goes through begin_immediate or acquire_for_write, which
// queue it in the pool's write gate (write_gate.h); reads on the pool or on a pooled
// connection never wait there.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/db/connection.h"
#include "core/db/write_gate.h"

namespace orv::db {

class DbPool;
class WriteConn;

// A connection lent by the pool; it goes back when this is destroyed. A connection
// that comes back inside a transaction is rolled back before anybody else gets it.
class PooledConn : public QueryMethods<PooledConn> {
 public:
  PooledConn(PooledConn&& other) noexcept
      : pool_(std::move(other.pool_)), conn_(std::move(other.conn_)) { other.conn_.reset(); }
  PooledConn& operator=(PooledConn&& other) noexcept;
  ~PooledConn();

  Connection& connection() { return *conn_; }
  Connection* operator->() { return &*conn_; }
  sqlite3* handle() { return conn_->handle(); }
  std::int64_t changes() const { return conn_->changes(); }
  std::int64_t last_insert_rowid() const { return conn_->last_insert_rowid(); }

  template <class F>
  auto with_connection(F&& f) {
    return f(*conn_);
  }

 private:
  friend class DbPool;
  PooledConn(std::shared_ptr<DbPool> pool, Connection conn)
      : pool_(std::move(pool)), conn_(std::move(conn)) {}
  void release();

  std::shared_ptr<DbPool> pool_;
  std::optional<Connection> conn_;
};

// At most `max_connections` connections to one database file, opened on demand; the
// first one is opened when the pool is created. A request waits up to
// `acquire_timeout` for a connection to come free. Thread-safe; the pool must be held
// by a std::shared_ptr (lent connections keep it alive).
class DbPool : public QueryMethods<DbPool>, public std::enable_shared_from_this<DbPool> {
 public:
  struct Options {
    std::size_t max_connections = 5;
    std::chrono::milliseconds acquire_timeout{30'000};
    std::chrono::milliseconds busy_timeout = Connection::kBusyTimeout;
  };

  static Result<std::shared_ptr<DbPool>> open(std::filesystem::path path, Options options);
  static Result<std::shared_ptr<DbPool>> open(std::filesystem::path path) { return open(std::move(path), Options{}); }

  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  // A connection, or DbError::other "pool timed out ..." after the wait limit.
  Result<PooledConn> acquire();

  const std::filesystem::path& path() const { return path_; }
  std::size_t open_connections() const;
  std::size_t idle_connections() const;
  // Writers of this program queued for their turn to write, the one writing not counted.
  std::size_t waiting_writers() const { return gate_->waiting(); }

  // A statement on the pool runs on a lent connection in autocommit mode. It is for
  // reads: a write takes its turn first (exec_write).
  template <class F>
  auto with_connection(F&& f) -> decltype(f(std::declval<Connection&>())) {
    auto conn = acquire();
    if (!conn.ok()) return std::move(conn).error();
    return f(conn->connection());
  }

 private:
  friend class PooledConn;
  friend Result<WriteConn> acquire_for_write(DbPool& pool);
  DbPool(std::filesystem::path path, Options options) : path_(std::move(path)), options_(options) {}
  void give_back(Connection conn);

  std::filesystem::path path_;
  Options options_;
  mutable std::mutex mu_;
  std::condition_variable freed_;
  std::vector<Connection> idle_;
  std::size_t open_ = 0;  // idle plus lent plus being opened
  std::shared_ptr<WriteGate> gate_ = std::make_shared<WriteGate>();
};

// A lent connection that holds the program's write turn, in autocommit mode: a write of
// one statement on it commits by itself, and no other writer of the program runs
// meanwhile. The turn passes on when this is destroyed.
class WriteConn : public QueryMethods<WriteConn> {
 public:
  Connection& connection() { return conn_.connection(); }
  sqlite3* handle() { return conn_.handle(); }
  std::int64_t changes() const { return conn_.changes(); }
  std::int64_t last_insert_rowid() const { return conn_.last_insert_rowid(); }

  template <class F>
  auto with_connection(F&& f) {
    return f(conn_.connection());
  }

 private:
  friend Result<WriteConn> acquire_for_write(DbPool& pool);
  WriteConn(WriteGate::Turn turn, PooledConn conn) : turn_(std::move(turn)), conn_(std::move(conn)) {}

  // Declared before the connection, so it is given up after it: the next writer starts
  // only once this connection is back in the pool, rolled back if it had to be.
  WriteGate::Turn turn_;
  PooledConn conn_;
};

// A write transaction: a lent connection on which "BEGIN IMMEDIATE" succeeded. Its
// statements see its own writes; others see them after commit(). Destroyed without
// commit() it rolls back. After commit() or rollback() the connection is back in the
// pool and further statements fail.
class WriteTx : public QueryMethods<WriteTx> {
 public:
  WriteTx(WriteTx&& other) noexcept : conn_(std::move(other.conn_)) { other.conn_.reset(); }
  WriteTx& operator=(WriteTx&& other) noexcept;
  ~WriteTx();

  Status commit();
  Status rollback();

  std::int64_t changes() const { return conn_ ? conn_->changes() : 0; }
  std::int64_t last_insert_rowid() const { return conn_ ? conn_->last_insert_rowid() : 0; }
  // For checks that take a raw connection (they then run inside this transaction);
  // null once the transaction has ended.
  sqlite3* handle() { return conn_ ? conn_->handle() : nullptr; }

  template <class F>
  auto with_connection(F&& f) -> decltype(f(std::declval<Connection&>())) {
    if (!conn_) return DbError::other("the write transaction has already ended");
    return f(conn_->connection());
  }

 private:
  friend Result<WriteTx> begin_immediate(DbPool& pool);
  explicit WriteTx(WriteConn conn) : conn_(std::move(conn)) {}

  // Holds the write turn until the transaction ends.
  std::optional<WriteConn> conn_;
};

// Waits for the program's write turn, in the order the writers came and for as long as
// the ones before take, then takes a connection (waiting up to the pool's limit). The
// turn comes first, so that a queued writer holds no connection that a reader or the
// writer on turn would need. Refused at once on a thread whose own write is still open.
Result<WriteConn> acquire_for_write(DbPool& pool);

// Takes the write turn and a connection as acquire_for_write does, then runs "BEGIN
// IMMEDIATE" on it, which takes the database's write lock at once; only a writer of
// another process can still hold it then, and for that one it waits up to the busy
// timeout (5 s) and then fails with "database is locked".
Result<WriteTx> begin_immediate(DbPool& pool);

// Runs one writing statement in autocommit on its write turn; the rows it changed.
template <class... Ps>
Result<std::int64_t> exec_write(DbPool& pool, std::string_view sql, const Ps&... ps) {
  ORV_TRY(WriteConn conn, acquire_for_write(pool));
  return conn.exec(sql, ps...);
}

}  // namespace orv::db
