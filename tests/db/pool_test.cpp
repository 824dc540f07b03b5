// The connection pool and write transactions, on a real database file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "support.h"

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
  ASSERT_EQ(sixth.wait_for(20s), std::future_status::ready);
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

TEST_F(PoolTest, WriterHeldPastTheBusyTimeoutFailsTheSecondWithDatabaseIsLocked) {
  // A short busy timeout stands in for the 5 s one.
  auto pool = open({.busy_timeout = 200ms});
  auto first = db::begin_immediate(*pool);
  ASSERT_TRUE(first.ok());
  auto second = db::begin_immediate(*pool);
  ASSERT_FALSE(second.ok());
  ASSERT_NE(second.error().db(), nullptr);
  EXPECT_EQ(second.error().db()->code & 0xff, SQLITE_BUSY);
  EXPECT_EQ(second.error().db()->message, "database is locked");
  EXPECT_EQ(pool->idle_connections(), pool->open_connections() - 1);  // only `first` is lent
}

}  // namespace
}  // namespace orv
