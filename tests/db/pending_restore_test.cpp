// The swap of a staged restore at start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/core.h>

#include "core/db/pending_restore.h"
#include "core/startup/open_database.h"
#include "support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::TempDir;

// A real database file holding one marker row, written outside the data folder's name.
void make_database(const fs::path& path, const std::string& marker) {
  auto c = db::Connection::open(path);
  ASSERT_TRUE(c.ok());
  // The marker is pasted into the SQL text, so it must not contain a single quote.
  ASSERT_TRUE(c->exec_batch("CREATE TABLE marker (v TEXT); INSERT INTO marker VALUES ('" + marker + "');").ok());
  // Back to a single file, as a staged backup is.
  ASSERT_TRUE(c->exec("PRAGMA journal_mode = DELETE").ok());
}

// Failures come back as bracketed text instead of ending the test, so the caller's comparison
// shows whether the file or the row was the problem.
std::string marker_of(const fs::path& path) {
  auto c = db::Connection::open(path);
  if (!c.ok()) return "<no database>";
  auto v = c->query_scalar<std::string>("SELECT v FROM marker");
  return v.ok() ? *v : "<no marker>";
}

// The tests judge the swap by its messages on stderr and the files it leaves. An empty string
// means that it reported nothing.
std::string swap(const fs::path& dir) {
  testing::internal::CaptureStderr();
  db::apply_pending_restore(dir);
  return testing::internal::GetCapturedStderr();
}

// Only a file named .pending starts a swap. A .tmp file on its own is left as it is, down to its
// content.
TEST(PendingRestore, WithoutPendingNothingIsTouchedEvenAStaleTmp) {
  TempDir dir;
  make_database(dir.path() / "brenu-orvanta.db", "old");
  test::write_file(dir.path() / "brenu-orvanta.db.pending.tmp", "half written");
  EXPECT_EQ(swap(dir.path()), "");
  EXPECT_EQ(marker_of(dir.path() / "brenu-orvanta.db"), "old");
  EXPECT_EQ(test::read_file(dir.path() / "brenu-orvanta.db.pending.tmp"), "half written");
}

TEST(PendingRestore, ReplacesTheDatabaseAndRemovesStaleJournalFiles) {
  struct Case {
    const char* name;
    bool database_exists;
  };
  for (const Case& c : {Case{"over an existing database", true}, Case{"with no database", false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.database_exists) make_database(dir.path() / "brenu-orvanta.db", "old");
    // Written after make_database has closed its connection, so SQLite does not meet these fake
    // journal files while the old database is being built.
    test::write_file(dir.path() / "brenu-orvanta.db-wal", "stale wal");
    test::write_file(dir.path() / "brenu-orvanta.db-shm", "stale shm");
    test::write_file(dir.path() / "brenu-orvanta.db.pending.tmp", "leftover");
    make_database(dir.path() / "brenu-orvanta.db.pending", "restored");

    EXPECT_EQ(swap(dir.path()), "");
    // Checked before marker_of opens the database, because a connection in WAL mode creates -wal
    // and -shm files of its own under the same names.
    for (const char* gone : {"brenu-orvanta.db.pending", "brenu-orvanta.db.pending.tmp", "brenu-orvanta.db-wal",
                             "brenu-orvanta.db-shm"})
      EXPECT_FALSE(fs::exists(dir.path() / gone)) << gone;
    EXPECT_EQ(marker_of(dir.path() / "brenu-orvanta.db"), "restored");
  }
}

TEST(PendingRestore, FileThatIsNoDatabaseIsMovedAsideAndTheDatabaseKept) {
  struct Case {
    const char* name;
    std::string content;
  };
  // The last case is a true beginning of SQLite's 16-byte file header, cut off after 13 bytes, so
  // matching a prefix of it is not enough to be accepted.
  for (const Case& c : {Case{"empty", ""}, Case{"text", "this is not a database at all"},
                        Case{"truncated header", "SQLite format"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    make_database(dir.path() / "brenu-orvanta.db", "old");
    test::write_file(dir.path() / "brenu-orvanta.db.pending", c.content);
    std::string err = swap(dir.path());
    EXPECT_THAT(err, HasSubstr("[restore] pending dosyası SQLite veritabanı değil"));
    EXPECT_EQ(marker_of(dir.path() / "brenu-orvanta.db"), "old");
    EXPECT_FALSE(fs::exists(dir.path() / "brenu-orvanta.db.pending"));
    // The rejected file keeps its bytes under the .invalid name, and the .pending name is free
    // again, so the next start does not meet the same file.
    EXPECT_EQ(test::read_file(dir.path() / "brenu-orvanta.db.pending.invalid"), c.content);
  }
}

TEST(PendingRestore, RenameThatKeepsFailingKeepsPendingAndTheDatabase) {
  TempDir dir;
  // A non-empty folder in the database's place: rename(2) can never replace it.
  fs::create_directories(dir.path() / "brenu-orvanta.db" / "inside");
  // The staged file is a real database, so it gets past the header check and the failure comes
  // from the rename itself.
  make_database(dir.path() / "brenu-orvanta.db.pending", "restored");
  std::string err = swap(dir.path());
  // Attempts are numbered from 0, so 49 is the last of 50 and the number 50 must not appear.
  for (int attempt : {0, 1, 49}) EXPECT_THAT(err, HasSubstr(fmt::format("[restore] rename denemesi {}: ", attempt)));
  EXPECT_THAT(err, ::testing::Not(HasSubstr("rename denemesi 50")));
  EXPECT_THAT(err, HasSubstr("[restore] pending uygulanamadı (kilit?); korunuyor, sonraki açılışta denenecek"));
  // The staged file has to survive intact, as the message promises another try at the next start.
  EXPECT_EQ(marker_of(dir.path() / "brenu-orvanta.db.pending"), "restored");
  EXPECT_TRUE(fs::exists(dir.path() / "brenu-orvanta.db" / "inside"));
}

TEST(PendingRestore, StartAfterASwapIsNoFirstRunAndMigratesTheRestoredFile) {
  TempDir dir;
  {
    // The inner block ends the first pool's life before the swap, so the database is not still
    // open here when it is replaced.
    auto first = startup::open_database(dir.path(), startup::OpenOptions{std::chrono::milliseconds(0)});
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(first->pool->exec("INSERT INTO classes (name) VALUES ('old')").ok());
  }
  // Stage a copy holding another class, as a restore does.
  {
    fs::path other = dir.path() / "other.db";
    auto seed = db::init_pool(other);
    ASSERT_TRUE(seed.ok());
    ASSERT_TRUE((*seed)->exec("INSERT INTO classes (name) VALUES ('restored')").ok());
    // VACUUM INTO writes a complete copy as one file and refuses a target that already has
    // content, so nothing may be staged under this name beforehand.
    ASSERT_TRUE((*seed)->exec("VACUUM main INTO ?", (dir.path() / "brenu-orvanta.db.pending").string()).ok());
  }
  auto second = startup::open_database(dir.path(), startup::OpenOptions{std::chrono::milliseconds(0)});
  ASSERT_TRUE(second.ok());
  // The folder already holds a database once the swap is done, so this start must not count as the
  // first.
  EXPECT_FALSE(second->first_run);
  auto names = second->pool->query_all<std::string>("SELECT name FROM classes ORDER BY id");
  ASSERT_TRUE(names.ok());
  // Only the staged row is left: the swap replaces the old file and does not merge the two.
  EXPECT_EQ(*names, std::vector<std::string>{"restored"});
}

}  // namespace
}  // namespace orv
