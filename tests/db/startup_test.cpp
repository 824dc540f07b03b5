// Opening the database at start-up: fresh installs, upgrades across migration 014 with
// the safety copy, the instance lock and the seeds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/db/migrate.h"
#include "core/startup/open_database.h"
#include "support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using test::TempDir;

// The zero duration keeps the test of a second instance from waiting for a lock that its own
// process holds.
startup::OpenOptions no_wait() { return startup::OpenOptions{std::chrono::milliseconds(0)}; }

// A failed query is recorded and answered with -1, a value COUNT(*) cannot give, so the caller's
// comparison fails as well instead of reading a missing result.
std::int64_t count(db::DbPool& pool, const std::string& sql) {
  auto n = pool.query_scalar<std::int64_t>(sql);
  EXPECT_TRUE(n.ok()) << sql;
  return n.ok() ? *n : -1;
}

// A database at schema version 13 with two classes, two subjects, a teacher and three
// lessons with their teacher and classroom links, built by the real migrations.
void make_v13_database(const fs::path& db_path, bool with_lessons) {
  // The connection is local and closes on return, so the file is free before the caller opens it.
  // The ASSERT macros leave only this helper, not the calling test.
  auto conn = db::Connection::open(db_path);
  ASSERT_TRUE(conn.ok());
  // Stops one step short of 014, so the next open has to cross that migration.
  ASSERT_TRUE(run_migrations_up_to(conn->handle(), 13).ok());
  ASSERT_EQ(max_applied_version(conn->handle()), 13);
  // The tables are empty, so ids count up from 1 in insertion order. The link rows below rely on
  // this when they name classes, subjects, the teacher and the classroom by number.
  ASSERT_TRUE(conn->exec_batch(R"sql(
    INSERT INTO classes (name) VALUES ('9-A'), ('10-B');
    INSERT INTO subjects (name, code, weekly_hours, pattern) VALUES ('Matematik', 'MAT', 4, '[2,2]'),
                                                                    ('Fizik', 'FIZ', 2, '[2]');
    INSERT INTO teachers (name, code) VALUES ('Ayşe Yılmaz', 'AY');
    INSERT INTO classrooms (name, code) VALUES ('Lab', 'L1');
  )sql").ok());
  if (with_lessons) {
    // The lessons get ids 1 to 3. The teacher is linked to lessons 1 and 3 and the classroom to
    // lesson 2, which gives the two teacher links and one classroom link counted after the
    // upgrade.
    ASSERT_TRUE(conn->exec_batch(R"sql(
      INSERT INTO class_subjects (class_id, subject_id) VALUES (1, 1), (1, 2), (2, 1);
      INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (1, 3);
      INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES (1, 2);
    )sql").ok());
  }
}

TEST(Startup, FreshInstallMigratesAndSeedsWithoutSafetyCopy) {
  TempDir dir;
  fs::path data = dir.path() / "nested" / "brenu-orvanta";  // missing ancestors are created
  testing::internal::CaptureStderr();
  auto opened = startup::open_database(data, no_wait());
  // The capture ends before the first assertion that can leave the test, otherwise stderr would
  // stay redirected for the tests that follow.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(opened.ok()) << to_diagnostic(opened.error());
  EXPECT_TRUE(opened->first_run);
  EXPECT_TRUE(opened->instance_lock.held());
  db::DbPool& pool = *opened->pool;

  EXPECT_EQ(count(pool, "SELECT MAX(version) FROM schema_migrations"), latest_migration_version());
  // The line above compares the file with the program's own list, while this one pins the number.
  // A new migration therefore means changing this literal and the one in the upgrade test.
  EXPECT_EQ(latest_migration_version(), 30);
  auto hours = pool.query_all<std::int64_t>("SELECT hour FROM school_hours ORDER BY rowid");
  ASSERT_TRUE(hours.ok());
  std::vector<std::int64_t> expected;
  // Builds 0 to 7, 100 to 107 and so on up to 400 to 407: five groups of eight, the 40 rows that
  // the reseeding test also expects.
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < 8; ++p) expected.push_back(d * 100 + p);
  EXPECT_EQ(*hours, expected);
  auto times = pool.query_all<std::tuple<std::int64_t, std::string, std::string>>(
      "SELECT period, start_time, end_time FROM school_period_times ORDER BY period");
  ASSERT_TRUE(times.ok());
  // Has to be fatal, because front() and back() on an empty vector are undefined.
  ASSERT_EQ(times->size(), 8u);
  EXPECT_EQ(times->front(), std::make_tuple(std::int64_t{0}, std::string("08:00"), std::string("08:40")));
  EXPECT_EQ(times->back(), std::make_tuple(std::int64_t{7}, std::string("13:50"), std::string("14:30")));

  EXPECT_FALSE(fs::exists(data / "pre-upgrade-014.db"));
  // This word is part of the line printed when a safety copy is made, and "[seed]" opens the line
  // for a failed seed. A normal first start prints neither.
  EXPECT_THAT(err, Not(HasSubstr("emniyet")));
  EXPECT_THAT(err, Not(HasSubstr("[seed]")));
}

TEST(Startup, SecondStartIsNoFirstRunAndKeepsStoredWeek) {
  TempDir dir;
  {
    // The inner scope ends the first instance. Its lock would otherwise still be held and the
    // second open would be refused.
    auto first = startup::open_database(dir.path(), no_wait());
    ASSERT_TRUE(first.ok());
    // Leaves hours 0 to 7, and the next statement leaves only period 0. Both tables are then short
    // of their defaults but not empty, hence the 8 and 1 expected below.
    ASSERT_TRUE(first->pool->exec("DELETE FROM school_hours WHERE hour >= 100").ok());
    ASSERT_TRUE(first->pool->exec("DELETE FROM school_period_times WHERE period > 0").ok());
  }
  auto second = startup::open_database(dir.path(), no_wait());
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second->first_run);
  // Tables with at least one row are never changed by the start.
  EXPECT_EQ(count(*second->pool, "SELECT COUNT(*) FROM school_hours"), 8);
  EXPECT_EQ(count(*second->pool, "SELECT COUNT(*) FROM school_period_times"), 1);
}

TEST(Startup, EmptiedListsGetTheirDefaultsBack) {
  TempDir dir;
  {
    auto first = startup::open_database(dir.path(), no_wait());
    ASSERT_TRUE(first.ok());
    // Here the tables are emptied completely. Seeding depends on a table having no rows and not on
    // a first run, so the next start fills in all 40 hours and 8 periods again.
    ASSERT_TRUE(first->pool->exec("DELETE FROM school_hours").ok());
    ASSERT_TRUE(first->pool->exec("DELETE FROM school_period_times").ok());
  }
  auto second = startup::open_database(dir.path(), no_wait());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(count(*second->pool, "SELECT COUNT(*) FROM school_hours"), 40);
  EXPECT_EQ(count(*second->pool, "SELECT COUNT(*) FROM school_period_times"), 8);
}

TEST(Startup, SecondInstanceIsRefusedAndTouchesNothing) {
  TempDir dir;
  // Held in an optional so that the test can end this instance midway with reset().
  auto first = std::make_optional(startup::open_database(dir.path(), no_wait()));
  ASSERT_TRUE(first->ok());
  // A staged restore must stay untouched while the first instance runs.
  test::write_file(dir.path() / "brenu-orvanta.db.pending", "SQLite format 3" + std::string(1, '\0') + "rest");

  auto second = startup::open_database(dir.path(), no_wait());
  ASSERT_FALSE(second.ok());
  // The pointer is null for other kinds of error, so it is checked before the context is read.
  ASSERT_NE(second.error().io_error(), nullptr);
  EXPECT_THAT(second.error().io_error()->context, HasSubstr("another instance"));
  // Both instances live in this process, so the holder named in the message is the test's own
  // process id. It also means the lock has to refuse a second open within one process.
  EXPECT_THAT(second.error().io_error()->context, HasSubstr(std::to_string(getpid())));
  // The file is still there, so the refusal comes before a staged restore is acted on.
  EXPECT_TRUE(fs::exists(dir.path() / "brenu-orvanta.db.pending"));

  // Once the first instance is gone, the folder is free again.
  first.reset();
  // Removed so that the last open tests only the released lock. The staged file is just a header
  // and a few bytes, not a complete database.
  fs::remove(dir.path() / "brenu-orvanta.db.pending");
  EXPECT_TRUE(startup::open_database(dir.path(), no_wait()).ok());
}

TEST(Startup, FileThatIsNoDatabaseStopsTheStart) {
  TempDir dir;
  // Long enough to hold a database header but without its signature, so SQLite answers
  // SQLITE_NOTADB. The start must pass this on as a database error instead of replacing the file.
  test::write_file(dir.path() / "brenu-orvanta.db", std::string(4096, 'x'));
  auto opened = startup::open_database(dir.path(), no_wait());
  ASSERT_FALSE(opened.ok());
  ASSERT_NE(opened.error().db(), nullptr);
  EXPECT_EQ(opened.error().db()->code, SQLITE_NOTADB);
}

TEST(Startup, FailingMigrationIsReportedAndStopsTheStart) {
  TempDir dir;
  fs::path db_path = db::database_path(dir.path());
  {
    auto conn = db::Connection::open(db_path);
    ASSERT_TRUE(conn.ok());
    // All known migrations are applied first, which leaves version 99 as the only thing the runner
    // can object to.
    ASSERT_TRUE(run_migrations(conn->handle()).ok());
    // A version this program does not carry: the runner refuses the file.
    ASSERT_TRUE(conn->exec("INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
                           "VALUES (99, 'future', 1, zeroblob(48), 0)")
                    .ok());
  }
  testing::internal::CaptureStderr();
  auto opened = startup::open_database(dir.path(), no_wait());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(opened.ok());
  // The failure is both returned to the caller and written to stderr under the migration prefix.
  EXPECT_THAT(err, HasSubstr("[migrate] "));
}

// --- the safety copy before migration 014 -----------------------------------------

TEST(SafetyCopy, UpgradeFromVersion13CopiesOnceThenMigratesWithRowsCarriedOver) {
  TempDir dir;
  fs::path db_path = db::database_path(dir.path());
  make_v13_database(db_path, /*with_lessons=*/true);

  testing::internal::CaptureStderr();
  // Kept in an optional so that the pool and the lock can be released before the later start.
  auto opened = std::make_optional(startup::open_database(dir.path(), no_wait()));
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(opened->ok()) << to_diagnostic(opened->error());
  // The database file was already there, so this is no first run, although the folder has not been
  // through open_database before.
  EXPECT_FALSE((*opened)->first_run);
  fs::path copy = dir.path() / "pre-upgrade-014.db";
  EXPECT_THAT(err, HasSubstr("[migrate] 014 öncesi emniyet kopyası: " + copy.string()));

  // The copy is the database as it was: version 13 with its three lessons.
  {
    // Opened as a plain connection, which runs no migrations. Going through the pool would upgrade
    // the copy and spoil the version check.
    auto c = db::Connection::open(copy);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(max_applied_version(c->handle()), 13);
    EXPECT_EQ(*c->query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_subjects"), 3);
  }
  // The live database went on to 25 and kept its rows and links.
  db::DbPool& pool = *(*opened)->pool;
  EXPECT_EQ(count(pool, "SELECT MAX(version) FROM schema_migrations"), 30);
  auto lessons = pool.query_all<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
      "SELECT id, class_id, subject_id FROM class_subjects ORDER BY id");
  ASSERT_TRUE(lessons.ok());
  EXPECT_EQ(lessons->size(), 3u);
  EXPECT_EQ(count(pool, "SELECT COUNT(*) FROM teacher_class_subjects"), 2);
  EXPECT_EQ(count(pool, "SELECT COUNT(*) FROM classroom_class_subjects"), 1);
  // The upgrade puts none of the old lessons into a group.
  EXPECT_EQ(count(pool, "SELECT COUNT(*) FROM class_subjects WHERE group_id IS NULL"), 3);
  // Releases the lock and closes the live database, without which the next open would be refused.
  opened.reset();

  // A later start does not write the copy again.
  auto before = fs::last_write_time(copy);
  testing::internal::CaptureStderr();
  auto again = startup::open_database(dir.path(), no_wait());
  err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(again.ok());
  EXPECT_THAT(err, Not(HasSubstr("emniyet")));
  // An unchanged write time shows that the file was left alone, which the missing message alone
  // would not prove.
  EXPECT_EQ(fs::last_write_time(copy), before);
}

TEST(SafetyCopy, IsSkippedWithoutLessonsOrWhenACopyExists) {
  struct Case {
    const char* name;
    bool lessons;
    bool copy_exists;
  };
  // Each case blocks the copy through one condition only: the first has neither lessons nor a
  // copy, the second has lessons but also a file at the target path.
  for (const Case& c : {Case{"no lessons", false, false}, Case{"copy exists", true, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path db_path = db::database_path(dir.path());
    make_v13_database(db_path, c.lessons);
    fs::path copy = dir.path() / "pre-upgrade-014.db";
    // Plain text is enough, since the file's presence alone must prevent the copy. Comparing the
    // content afterwards would reveal an overwrite.
    if (c.copy_exists) test::write_file(copy, "older copy");
    testing::internal::CaptureStderr();
    // Calls the pool set-up directly, without the lock and seeds of a full start, which shows that
    // the copy is decided at this level or below.
    auto pool = db::init_pool(db_path);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(pool.ok());
    EXPECT_THAT(err, Not(HasSubstr("emniyet")));
    if (c.copy_exists)
      EXPECT_EQ(test::read_file(copy), "older copy");
    else
      EXPECT_FALSE(fs::exists(copy));
  }
}

TEST(SafetyCopy, PathWithQuoteLandsAtTheRightPlace) {
  TempDir dir;
  // A single quote ends an SQL string and a double quote ends a quoted identifier, so a path
  // placed unescaped in a statement would break it or name another file.
  fs::path data = dir.path() / "O'Brien's \"school\"";
  fs::create_directories(data);
  fs::path db_path = db::database_path(data);
  make_v13_database(db_path, /*with_lessons=*/true);
  testing::internal::CaptureStderr();
  auto pool = db::init_pool(db_path);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(pool.ok());
  fs::path copy = data / "pre-upgrade-014.db";
  EXPECT_TRUE(fs::exists(copy)) << err;
  EXPECT_THAT(err, HasSubstr("emniyet kopyası: " + copy.string()));
  auto c = db::Connection::open(copy);
  ASSERT_TRUE(c.ok());
  // Existence alone would also hold for an empty file, so the three lessons are counted to show
  // that the copy is complete.
  EXPECT_EQ(*c->query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_subjects"), 3);
}

// --- seeds --------------------------------------------------------------------------

TEST(Seeds, ReadOnlyDatabaseWritesBothLinesAndTheStartCompletes) {
  TempDir dir;
  auto pool = test::migrated_pool(dir.path());
  ASSERT_TRUE(pool);
  // The seeds insert only into empty tables. With rows left in place they would have nothing to
  // write, and the triggers would never fire.
  ASSERT_TRUE(pool->exec("DELETE FROM school_hours").ok());
  ASSERT_TRUE(pool->exec("DELETE FROM school_period_times").ok());
  // A trigger stands in for a file that refuses writes: every insert fails.
  ASSERT_TRUE(pool->exec("CREATE TRIGGER no_hours BEFORE INSERT ON school_hours BEGIN SELECT RAISE(ABORT, 'read only'); END").ok());
  // Triggers are stored in the database file, so both are still in force when the folder is opened
  // again below.
  ASSERT_TRUE(pool->exec("CREATE TRIGGER no_times BEFORE INSERT ON school_period_times BEGIN SELECT RAISE(ABORT, 'read only'); END").ok());

  testing::internal::CaptureStderr();
  // The seeds are first called directly to see their own results, which the full start does not
  // hand back. The output captured here is dropped.
  Status hours = startup::seed_school_hours(*pool);
  Status times = startup::seed_school_period_times(*pool);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(hours.ok());
  EXPECT_FALSE(times.ok());
  // Rolled back: nothing half-written.
  EXPECT_EQ(count(*pool, "SELECT COUNT(*) FROM school_hours"), 0);
  EXPECT_EQ(count(*pool, "SELECT COUNT(*) FROM school_period_times"), 0);
  // Lets go of this pool before the same folder goes through a full start.
  pool.reset();

  testing::internal::CaptureStderr();
  auto opened = startup::open_database(dir.path(), no_wait());
  std::string err = testing::internal::GetCapturedStderr();
  // Unlike a failed migration, a failed seed is only logged and the start still succeeds. Finding
  // both lines also shows that a failure with the hours does not keep the period times from being
  // tried.
  ASSERT_TRUE(opened.ok());
  EXPECT_THAT(err, HasSubstr("[seed] school_hours: "));
  EXPECT_THAT(err, HasSubstr("[seed] school_period_times: "));
}

}  // namespace
}  // namespace orv
