/*
 * Lends connections from a bounded set, takes them back, and builds serialized writes on top of
 * that. mu_ guards idle_ and open_: acquire() reuses an idle connection, opens one while below the
 * limit, or waits on freed_, which give_back() signals. Writers enter the gate first, then
 * acquire, and hold both in a WriteConn, which a WriteTx drops when it commits or rolls back.
 */
#include "core/db/pool.h"

namespace orv::db {

// PooledConn ------------------------------------------------------------------------

PooledConn& PooledConn::operator=(PooledConn&& other) noexcept {
  if (this != &other) {
    // Hands back the connection held so far before taking the other's; otherwise its slot would
    // stay counted in open_ with nobody using it.
    release();
    pool_ = std::move(other.pool_);
    conn_ = std::move(other.conn_);
    other.conn_.reset();
  }
  return *this;
}

PooledConn::~PooledConn() { release(); }

void PooledConn::release() {
  if (conn_ && pool_) pool_->give_back(std::move(*conn_));
  conn_.reset();
  pool_.reset();
}

// DbPool ----------------------------------------------------------------------------

Result<std::shared_ptr<DbPool>> DbPool::open(std::filesystem::path path, Options options) {
  std::shared_ptr<DbPool> pool(new DbPool(std::move(path), options));
  // Opening the first connection now makes a file that cannot be opened or set up
  // fail the caller instead of the first command.
  ORV_TRY(PooledConn first, pool->acquire());
  (void)first;
  return pool;
}

Result<PooledConn> DbPool::acquire() {
  std::shared_ptr<DbPool> self = shared_from_this();
  auto deadline = std::chrono::steady_clock::now() + options_.acquire_timeout;
  std::unique_lock lock(mu_);
  while (true) {
    if (!idle_.empty()) {
      Connection conn = std::move(idle_.back());
      idle_.pop_back();
      return PooledConn(std::move(self), std::move(conn));
    }
    if (open_ < options_.max_connections) {
      // The slot is counted before the lock is dropped for the slow open, so the limit holds: with
      // 4 of 5 open, a second caller arriving now sees 5 and waits.
      ++open_;
      lock.unlock();
      auto conn = Connection::open(path_, options_.busy_timeout);
      if (!conn.ok()) {
        lock.lock();
        --open_;
        // The slot is free again, so one waiter may try an open of its own.
        freed_.notify_one();
        return std::move(conn).error();
      }
      return PooledConn(std::move(self), std::move(conn).value());
    }
    // A timeout fails only if nothing came free meanwhile; otherwise the loop goes round and takes
    // it.
    if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() &&
        open_ >= options_.max_connections)
      return DbError::other("pool timed out while waiting for an open connection");
  }
}

void DbPool::give_back(Connection conn) {
  // A connection must never reach its next user inside somebody else's transaction.
  bool usable = true;
  if (conn.in_transaction()) {
    auto rolled = conn.exec("ROLLBACK");
    usable = rolled.ok() && !conn.in_transaction();
  }
  std::lock_guard lock(mu_);
  if (usable) {
    idle_.push_back(std::move(conn));
  } else {
    --open_;  // closed when `conn` goes out of scope
  }
  // Signals after a discarded connection as well, since a waiter can open a new one in its slot.
  freed_.notify_one();
}

std::size_t DbPool::open_connections() const {
  std::lock_guard lock(mu_);
  return open_;
}

std::size_t DbPool::idle_connections() const {
  std::lock_guard lock(mu_);
  return idle_.size();
}

// Writers ---------------------------------------------------------------------------

WriteTx& WriteTx::operator=(WriteTx&& other) noexcept {
  if (this != &other) {
    if (conn_) (void)rollback();
    conn_ = std::move(other.conn_);
    other.conn_.reset();
  }
  return *this;
}

WriteTx::~WriteTx() {
  if (conn_) (void)rollback();
}

Status WriteTx::commit() {
  if (!conn_) return DbError::other("the write transaction has already ended");
  auto done = conn_->exec("COMMIT");
  // Should COMMIT have failed with the transaction still open, the pool rolls it back.
  conn_.reset();
  if (!done.ok()) return std::move(done).error();
  return {};
}

Status WriteTx::rollback() {
  if (!conn_) return DbError::other("the write transaction has already ended");
  auto done = conn_->exec("ROLLBACK");
  // Dropped even when ROLLBACK failed: give_back() then tries once more and discards a connection
  // still inside a transaction.
  conn_.reset();
  if (!done.ok()) return std::move(done).error();
  return {};
}

Result<WriteConn> acquire_for_write(DbPool& pool) {
  ORV_TRY(WriteGate::Turn turn, pool.gate_->enter());
  ORV_TRY(PooledConn conn, pool.acquire());
  return WriteConn(std::move(turn), std::move(conn));
}

Result<WriteTx> begin_immediate(DbPool& pool) {
  ORV_TRY(WriteConn conn, acquire_for_write(pool));
  ORV_CHECK(conn.exec("BEGIN IMMEDIATE"));
  if (!conn.connection().in_transaction()) return DbError::other("BEGIN IMMEDIATE did not open a transaction");
  return WriteTx(std::move(conn));
}

}  // namespace orv::db
