// The connection pool, write transactions and the program's queue of writers in front of
// SQLite's write lock, on a real database file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support.h"
#include "support/hang_guard.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using test::TempDir;
using namespace std::chrono_literals;

class PoolTest : public ::testing::Test {
 protected:
  std::shared_ptr<db::DbPool> open(db::DbPool::Options options = {}) {
    auto pool = db::DbPool::open(dir_.path() / "pool.db", options);
    EXPECT_TRUE(pool.ok());
    EXPECT_TRUE((*pool)->exec("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)").ok());
    return *pool;
  }
  static std::int64_t rows(db::DbPool& pool) { return *pool.query_scalar<std::int64_t>("SELECT COUNT(*) FROM t"); }

  // Waits, with the hang guard, until `n` writers queue behind the one writing.
  static bool queued(db::DbPool& pool, std::size_t n) {
    return test::eventually([&] { return pool.waiting_writers() == n; });
  }

  TempDir dir_;
};

TEST_F(PoolTest, EveryConnectionCarriesTheSettings) {
  auto pool = open();
  EXPECT_EQ(pool->open_connections(), 1u);  // the first one is opened at creation
  std::vector<db::PooledConn> held;
  for (int i = 0; i < 5; ++i) {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(*c->query_scalar<std::int64_t>("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(*c->query_scalar<std::string>("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(*c->query_scalar<std::int64_t>("PRAGMA busy_timeout"), 5000);
    // "TR" is registered: Ç sorts after C, not after Z as bytes would have it.
    EXPECT_EQ(*c->query_scalar<std::string>(
                  "SELECT n FROM (SELECT 'Zeki' AS n UNION ALL SELECT 'Çelik' UNION ALL SELECT 'Cem') "
                  "ORDER BY n COLLATE TR LIMIT 1 OFFSET 1"),
              "Çelik");
    held.push_back(std::move(*c));
  }
  EXPECT_EQ(pool->open_connections(), 5u);
}

TEST_F(PoolTest, SixthHolderWaitsUntilOneIsReleased) {
  auto pool = open();
  std::vector<db::PooledConn> held;
  for (int i = 0; i < 5; ++i) held.push_back(pool->acquire().value());

  std::atomic<bool> got{false};
  auto sixth = std::async(std::launch::async, [&] {
    auto c = pool->acquire();
    got = true;
    return c.ok();
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(got.load()) << "a sixth connection was handed out while five were held";
  held.pop_back();
  ASSERT_EQ(sixth.wait_for(test::kHangGuard), std::future_status::ready);
  EXPECT_TRUE(sixth.get());
  EXPECT_EQ(pool->open_connections(), 5u);
}

TEST_F(PoolTest, RequestFailsAfterTheWaitLimit) {
  auto pool = open({.max_connections = 2, .acquire_timeout = 200ms});
  auto a = pool->acquire();
  auto b = pool->acquire();
  ASSERT_TRUE(a.ok() && b.ok());
  auto c = pool->acquire();
  ASSERT_FALSE(c.ok());
  ASSERT_NE(c.error().db(), nullptr);
  EXPECT_EQ(c.error().db()->kind, DbError::Kind::Other);
  EXPECT_THAT(c.error().db()->message, HasSubstr("timed out"));
  // A query on the pool meets the same limit.
  EXPECT_FALSE(pool->exec("SELECT 1").ok());
}

TEST_F(PoolTest, DroppedTransactionLeavesNothing) {
  auto pool = open();
  auto failing_command = [&]() -> Status {
    ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
    ORV_CHECK(tx.exec("INSERT INTO t (name) VALUES (?)", "first"));
    // Its own write is visible inside, not outside.
    EXPECT_EQ(*tx.query_scalar<std::int64_t>("SELECT COUNT(*) FROM t"), 1);
    EXPECT_EQ(rows(*pool), 0);
    ORV_CHECK(tx.exec("INSERT INTO t (name) VALUES (NULL)"));  // NOT NULL fails
    return tx.commit();
  };
  Status st = failing_command();
  ASSERT_FALSE(st.ok());
  EXPECT_THAT(st.error().db()->message, HasSubstr("NOT NULL"));
  EXPECT_EQ(rows(*pool), 0);
  // The connection went back clean: no transaction is left open on any of them.
  std::vector<db::PooledConn> all;
  for (std::size_t i = 0; i < pool->open_connections(); ++i) all.push_back(pool->acquire().value());
  for (auto& c : all) EXPECT_FALSE(c->in_transaction());
}

TEST_F(PoolTest, CommitPublishesAllWritesAndEndsTheTransaction) {
  auto pool = open();
  auto tx = db::begin_immediate(*pool);
  ASSERT_TRUE(tx.ok());
  ASSERT_TRUE(tx->exec("INSERT INTO t (name) VALUES ('a'), ('b')").ok());
  EXPECT_EQ(tx->changes(), 2);
  EXPECT_EQ(tx->last_insert_rowid(), 2);
  // exec answers the rows it changed, and 0 for a statement that changes none.
  EXPECT_EQ(*tx->exec("UPDATE t SET name = 'z' WHERE id = 1"), 1);
  EXPECT_EQ(*tx->exec("SELECT * FROM t"), 0);
  EXPECT_EQ(*tx->exec("CREATE TABLE u (x)"), 0);
  ASSERT_TRUE(tx->commit().ok());
  EXPECT_EQ(rows(*pool), 2);
  auto after = tx->exec("INSERT INTO t (name) VALUES ('c')");
  ASSERT_FALSE(after.ok());
  EXPECT_THAT(after.error().db()->message, HasSubstr("already ended"));
  EXPECT_EQ(rows(*pool), 2);
}

TEST_F(PoolTest, ConnectionReturnedInsideATransactionIsRolledBack) {
  auto pool = open({.max_connections = 1});
  {
    auto c = pool->acquire();
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(c->exec("BEGIN").ok());
    ASSERT_TRUE(c->exec("INSERT INTO t (name) VALUES ('x')").ok());
  }
  auto c = pool->acquire();
  ASSERT_TRUE(c.ok());
  EXPECT_FALSE(c->connection().in_transaction());
  EXPECT_EQ(*c->query_scalar<std::int64_t>("SELECT COUNT(*) FROM t"), 0);
}

TEST_F(PoolTest, SecondWriterWaitsAtBeginUntilTheFirstCommits) {
  auto pool = open();
  auto first = db::begin_immediate(*pool);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(first->exec("INSERT INTO t (name) VALUES ('first')").ok());

  std::atomic<bool> begun{false};
  auto second = std::async(std::launch::async, [&]() -> Status {
    ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
    begun = true;
    // It sees the first writer's committed row.
    ORV_TRY(std::int64_t n, tx.query_scalar<std::int64_t>("SELECT COUNT(*) FROM t"));
    EXPECT_EQ(n, 1);
    ORV_CHECK(tx.exec("INSERT INTO t (name) VALUES ('second')"));
    return tx.commit();
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(begun.load()) << "two write transactions were open at once";
  // Readers are not blocked by the writer.
  EXPECT_EQ(rows(*pool), 0);
  ASSERT_TRUE(first->commit().ok());
  Status st = second.get();
  EXPECT_TRUE(st.ok()) << (st.ok() ? "" : to_diagnostic(st.error()));
  EXPECT_EQ(rows(*pool), 2);
}

TEST_F(PoolTest, ManyWritersAtOnceAreAllServed) {
  // With a busy timeout of 1 ms, any writer that had to wait at SQLite's own lock would
  // fail with "database is locked": the writers must queue before they get there.
  auto pool = open({.busy_timeout = 1ms});
  constexpr int kWriters = 32;
  constexpr int kWrites = 40;
  std::vector<std::future<std::vector<std::string>>> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(std::async(std::launch::async, [&pool, w] {
      std::vector<std::string> failures;
      for (int i = 0; i < kWrites; ++i) {
        Status st = [&]() -> Status {
          ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
          ORV_CHECK(tx.exec("INSERT INTO t (name) VALUES (?)", "w" + std::to_string(w)));
          ORV_CHECK(tx.exec("UPDATE t SET name = name || '.' WHERE id = last_insert_rowid()"));
          return tx.commit();
        }();
        if (!st.ok()) failures.push_back(to_diagnostic(st.error()));
      }
      return failures;
    }));
  std::vector<std::string> failures;
  for (auto& w : writers) {
    auto mine = w.get();
    failures.insert(failures.end(), mine.begin(), mine.end());
  }
  EXPECT_EQ(failures.size(), 0u) << "the first: " << (failures.empty() ? "" : failures.front());
  EXPECT_EQ(rows(*pool), kWriters * kWrites);
}

TEST_F(PoolTest, WriterOfAnotherProcessHeldPastTheBusyTimeoutFailsOursWithDatabaseIsLocked) {
  // A short busy timeout stands in for the 5 s one; a connection outside the pool stands
  // in for another process.
  auto pool = open({.busy_timeout = 200ms});
  auto outside = db::Connection::open(pool->path());
  ASSERT_TRUE(outside.ok());
  ASSERT_TRUE(outside->exec("BEGIN IMMEDIATE").ok());
  auto ours = db::begin_immediate(*pool);
  ASSERT_FALSE(ours.ok());
  ASSERT_NE(ours.error().db(), nullptr);
  EXPECT_EQ(ours.error().db()->code & 0xff, SQLITE_BUSY);
  EXPECT_EQ(ours.error().db()->message, "database is locked");
  EXPECT_EQ(pool->idle_connections(), pool->open_connections());  // nothing is left lent
  // The failed writer gave its turn back: the next one writes once the other process is done.
  ASSERT_TRUE(outside->exec("ROLLBACK").ok());
  auto next = db::begin_immediate(*pool);
  ASSERT_TRUE(next.ok());
  ASSERT_TRUE(next->exec("INSERT INTO t (name) VALUES ('next')").ok());
  EXPECT_TRUE(next->commit().ok());
}

TEST_F(PoolTest, WritersGetTheirTurnInTheOrderTheyCame) {
  auto pool = open();
  auto first = db::begin_immediate(*pool);
  ASSERT_TRUE(first.ok());

  // Transactions and one-statement writes queue alike; each starts only once the one
  // before it is in the queue, so the order they came in is known.
  constexpr int kQueued = 8;
  std::vector<std::future<Status>> writers;
  for (int k = 0; k < kQueued; ++k) {
    const std::string name = "w" + std::to_string(k);
    writers.push_back(std::async(std::launch::async, [&pool, k, name]() -> Status {
      if (k % 2 == 1) {
        ORV_CHECK(db::exec_write(*pool, "INSERT INTO t (name) VALUES (?)", name));
        return {};
      }
      ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
      ORV_CHECK(tx.exec("INSERT INTO t (name) VALUES (?)", name));
      return tx.commit();
    }));
    if (!queued(*pool, k + 1)) {
      (void)first->rollback();  // lets the queued writers finish before the test ends
      FAIL() << "writer " << k << " did not queue";
    }
  }
  // Readers do not queue: they answer while the writers wait, and need no turn.
  EXPECT_EQ(rows(*pool), 0);
  EXPECT_EQ(pool->waiting_writers(), std::size_t{kQueued});

  ASSERT_TRUE(first->commit().ok());
  for (auto& w : writers) {
    Status st = w.get();
    EXPECT_TRUE(st.ok()) << to_diagnostic(st.error());
  }
  std::vector<std::string> expected;
  for (int k = 0; k < kQueued; ++k) expected.push_back("w" + std::to_string(k));
  EXPECT_EQ(*pool->query_all<std::string>("SELECT name FROM t ORDER BY id"), expected);
  EXPECT_EQ(pool->waiting_writers(), 0u);
}

TEST_F(PoolTest, AWriterThatBeginsAnotherWriteOnItsOwnThreadIsRefusedAtOnce) {
  auto pool = open();
  auto outer = db::begin_immediate(*pool);
  ASSERT_TRUE(outer.ok());
  ASSERT_TRUE(outer->exec("INSERT INTO t (name) VALUES ('outer')").ok());

  // Waiting here would wait for itself forever.
  auto inner = db::begin_immediate(*pool);
  ASSERT_FALSE(inner.ok());
  ASSERT_NE(inner.error().db(), nullptr);
  EXPECT_THAT(inner.error().db()->message, HasSubstr("still open"));
  auto one_statement = db::exec_write(*pool, "INSERT INTO t (name) VALUES ('inner')");
  EXPECT_FALSE(one_statement.ok());

  // The outer write is untouched by the refusals.
  ASSERT_TRUE(outer->commit().ok());
  EXPECT_EQ(*pool->query_all<std::string>("SELECT name FROM t"), std::vector<std::string>{"outer"});
}

TEST_F(PoolTest, TheTurnPassesOnWheneverAWriteEnds) {
  auto pool = open({.max_connections = 1, .acquire_timeout = 200ms});
  const std::vector<std::pair<const char*, std::function<Status()>>> endings = {
      {"committed", [&]() -> Status {
         ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
         return tx.commit();
       }},
      {"rolled back", [&]() -> Status {
         ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
         return tx.rollback();
       }},
      {"dropped after a failed statement", [&]() -> Status {
         ORV_TRY(db::WriteTx tx, db::begin_immediate(*pool));
         return Status(tx.exec("INSERT INTO t (name) VALUES (NULL)").error());
       }},
      {"one statement that failed", [&]() -> Status {
         return Status(db::exec_write(*pool, "INSERT INTO t (name) VALUES (NULL)").error());
       }},
      {"no connection to be had", [&]() -> Status {
         auto reader = pool->acquire();  // the pool's only connection
         EXPECT_TRUE(reader.ok());
         auto tx = db::begin_immediate(*pool);
         EXPECT_FALSE(tx.ok());
         return tx.ok() ? Status() : Status(std::move(tx).error());
       }},
  };
  for (const auto& [name, ending] : endings) {
    SCOPED_TRACE(name);
    (void)ending();
    // Another thread can write now; it would wait forever if the turn had stayed taken.
    auto next = std::async(std::launch::async,
                           [&] { return db::exec_write(*pool, "INSERT INTO t (name) VALUES ('n')"); });
    ASSERT_EQ(next.wait_for(test::kHangGuard), std::future_status::ready);
    EXPECT_TRUE(next.get().ok());
  }
  EXPECT_EQ(rows(*pool), static_cast<std::int64_t>(endings.size()));
}

}  // namespace
}  // namespace orv
