/*
 * Checks that SQLite, given the TR collation, sorts, compares and indexes text as compare_tr does.
 * The fixture opens an in-memory database for each test, registers the collation and creates one
 * table, which the tests fill with insert and read back with column. Text goes in and comes out
 * with explicit byte lengths, so ill-formed names keep their bytes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/collate.h"

namespace orv {
namespace {

// sqlite3_close refuses to close a connection that still has open statements, which is why insert
// and column finalize theirs.
struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

class TrCollation : public testing::Test {
 protected:
  // A collation belongs to one connection, so it is registered anew here, before any SQL that
  // names TR is prepared.
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db_.reset(raw);
    ASSERT_EQ(register_tr_collation(db_.get()), SQLITE_OK);
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
  }

  void exec(const char* sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  }

  void insert(const std::string& name) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_.get(), "INSERT INTO t (name) VALUES (?)", -1, &st, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }

  std::vector<std::string> column(const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db_.get());
    while (sqlite3_step(st) == SQLITE_ROW) {
      // The text is fetched before its length because sqlite3_column_text may convert the value,
      // as it does for count(*), and sqlite3_column_bytes then gives the size of the converted
      // text.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out.emplace_back(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
  }

  Db db_;
};

TEST_F(TrCollation, OrdersNamesInSql) {
  for (const char* n : {"Zeynep", "10-A", "İnci", "Çağrı", "Irmak", "9-A", "Cem", "ılık", " ", "", "A\xff"}) insert(n);
  const std::vector<std::string> expected = {
      "", " ", "9-A", "10-A", "A\xff", "Cem", "Çağrı", "ılık", "Irmak", "İnci", "Zeynep",
  };
  EXPECT_EQ(column("SELECT name FROM t ORDER BY name COLLATE TR"), expected);
  // An exact reversal can be expected because no two of these names tie.
  EXPECT_EQ(column("SELECT name FROM t ORDER BY name COLLATE TR DESC"),
            std::vector<std::string>(expected.rbegin(), expected.rend()));
}

TEST_F(TrCollation, EqualityInSqlIsByteEquality) {
  // Each comparison yields 0 or 1 and || joins them. Only the first is false: 'Ali' and 'ali' have
  // equal tokens but different bytes.
  EXPECT_EQ(column("SELECT ('Ali' = 'ali' COLLATE TR) || ('Ali' = 'Ali' COLLATE TR) || "
                   "('007' < '7' COLLATE TR) || ('İ' > 'I' COLLATE TR) || ('9-A' < '10-A' COLLATE TR)"),
            std::vector<std::string>{"01111"});
  // Under a collation that treated case or the circumflex as equal, this index would reject the
  // second or third name.
  exec("CREATE UNIQUE INDEX t_name ON t (name COLLATE TR)");
  insert("Ali");
  insert("ali");
  insert("Âli");
  EXPECT_EQ(column("SELECT count(*) FROM t").front(), "3");
}

// An index kept in this collation over arbitrary bytes must stay consistent: SQLite's
// integrity check compares neighbouring index entries with the collation itself.
TEST_F(TrCollation, IndexOverArbitraryBytesPassesTheIntegrityCheck) {
  exec("CREATE INDEX t_name ON t (name COLLATE TR)");
  // Some pieces are parts of one character: "\xE2\x80" followed by "\xA8" makes U+2028, while
  // either alone is ill-formed.
  const std::string alphabet[] = {"a", "A", "ı", "I", "İ", "i", "ç", "â", "0", "1", "9", " ",
                                  "-", "\xff", "\xC3", "\xE2\x80", "\xA8", "\u00A0", "\u0663"};
  std::mt19937 rng(12345);
  std::vector<std::string> names;
  for (int n = 0; n < 400; ++n) {
    std::string s;
    for (int len = rng() % 8; len > 0; --len) s += alphabet[rng() % std::size(alphabet)];
    names.push_back(s);
    insert(s);
  }
  EXPECT_EQ(column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});

  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return compare_tr(a, b) < 0; });
  // INDEXED BY makes the query fail if it cannot use the index, so the order read here is the one
  // the index stores. Repeated names are identical bytes, so their relative order cannot show.
  EXPECT_EQ(column("SELECT name FROM t INDEXED BY t_name ORDER BY name COLLATE TR"), names);
}

}  // namespace
}  // namespace orv
