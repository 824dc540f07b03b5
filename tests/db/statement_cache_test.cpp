// The statements a connection keeps: reused by every query helper, reset after each use
// (no read snapshot left behind for a writer to wait on), a text still being read gets a
// statement of its own, the count stays bounded, and a record's columns are read by
// position whatever order the query gives them in.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "tests/db/support.h"

namespace orv::db {
namespace {

struct Pair {
  std::int64_t a = 0;
  std::string b;
};
ORV_ROW_RECORD(Pair, a, b)

class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = Connection::open(dir_.path() / "cache.db");
    ASSERT_TRUE(c.ok());
    conn_.emplace(std::move(c).value());
    ASSERT_TRUE(conn_->exec_batch("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y');").ok());
  }
  test::TempDir dir_{"cache"};
  std::optional<Connection> conn_;
};

TEST_F(StatementCacheTest, HelpersReuseOneStatementPerTextWithFreshBindings) {
  const std::size_t before = conn_->cached_statements();
  for (std::int64_t a : {1, 2, 1, 3}) {
    auto b = conn_->query_optional<std::string>("SELECT b FROM t WHERE a = ?", a);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->value_or("none"), a == 1 ? "x" : a == 2 ? "y" : "none") << a;
  }
  EXPECT_EQ(conn_->cached_statements(), before + 1);
  // A statement left after one row (query_one) is reset: the next run starts over.
  for (int i = 0; i < 2; ++i) {
    auto first = conn_->query_one<Pair>("SELECT b, a FROM t ORDER BY a");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->a, 1);
    EXPECT_EQ(first->b, "x");
  }
  auto missing = conn_->query_all<Pair>("SELECT a FROM t");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(to_diagnostic(missing.error()).find("no column found for name: b"), std::string::npos);
}

TEST_F(StatementCacheTest, AKeptStatementHoldsNoSnapshotAgainstAWriter) {
  // Reads on one connection, then a checkpoint that needs every reader gone from the WAL.
  ASSERT_TRUE(conn_->query_one<std::int64_t>("SELECT a FROM t ORDER BY a").ok());
  auto other = Connection::open(dir_.path() / "cache.db");
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(other->exec("INSERT INTO t VALUES (3, 'z')").ok());
  auto truncate = other->query_one<std::tuple<std::int64_t, std::int64_t, std::int64_t>>("PRAGMA wal_checkpoint(TRUNCATE)");
  ASSERT_TRUE(truncate.ok());
  EXPECT_EQ(std::get<0>(*truncate), 0) << "the checkpoint was blocked by a reader";
  EXPECT_EQ(conn_->query_scalar<std::int64_t>("SELECT COUNT(*) FROM t").value(), 3);
}

TEST_F(StatementCacheTest, ATextInUseGetsItsOwnStatementAndTheCountStaysBounded) {
  auto outer = conn_->prepare_cached("SELECT a FROM t ORDER BY a");
  ASSERT_TRUE(outer.ok());
  ASSERT_TRUE(outer->step().value());
  // The same text while the first is half read.
  auto all = conn_->query_all<std::int64_t>("SELECT a FROM t ORDER BY a");
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(*all, (std::vector<std::int64_t>{1, 2}));
  ASSERT_TRUE(outer->step().value());
  std::int64_t second = 0;
  ASSERT_TRUE(outer->row().get_at(0, second).ok());
  EXPECT_EQ(second, 2);

  for (std::size_t i = 0; i < StatementCache::kMaxStatements + 50; ++i)
    ASSERT_TRUE(conn_->query_all<std::int64_t>("SELECT a FROM t WHERE a > " + std::to_string(i)).ok());
  EXPECT_LE(conn_->cached_statements(), StatementCache::kMaxStatements);
}

}  // namespace
}  // namespace orv::db
