// The restore of a backup: the checks that keep a file that would not open from being
// staged, and what a restore leaves in the folders.
#include <functional>

#include "backup/support.h"
#include "core/db/migrate.h"
#include "core/db/pending_restore.h"

namespace orv {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A copy of the live database as a backup of this id, with statements run on the copy.
void backup_with(DataFolder& d, const std::string& id, const std::string& statements = "") {
  fs::create_directories(d.folder());
  const fs::path file = d.folder() / (id + ".db");
  ASSERT_TRUE(backup::vacuum_into(*d.pool, file).ok());
  if (!statements.empty()) sql(file, statements);
}

// A database migrated only up to `version`.
void old_schema(const fs::path& file, std::int64_t version) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  Status done = run_migrations_up_to(db, version);
  sqlite3_close(db);
  ASSERT_TRUE(done.ok()) << to_diagnostic(done.error());
}

// Overwrites the page of an index in the middle of a file with garbage.
void damage_index(const fs::path& file) {
  sql(file,
      "CREATE TABLE filler (x TEXT); CREATE INDEX filler_x ON filler (x);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
      " INSERT INTO filler SELECT hex(randomblob(20)) FROM n;");
  auto root = column(file, "SELECT rootpage FROM sqlite_master WHERE name = 'filler_x'");
  auto page_size = column(file, "PRAGMA page_size");
  ASSERT_EQ(root.size(), 1u);
  std::string bytes = read_file(file);
  const std::size_t at = (std::stoul(root[0]) - 1) * std::stoul(page_size[0]);
  ASSERT_LT(at + 200, bytes.size());
  for (std::size_t i = 0; i < 200; ++i) bytes[at + i] = static_cast<char>(0xA5);
  write_file(file, bytes);
}

class RestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // A restore staged earlier, which a refused restore must leave alone.
    write_file(d.pending(), "earlier");
  }
  // Nothing changed: no scratch copy, the earlier staged file, no automatic backup.
  void expect_nothing_changed(const std::string& what) {
    EXPECT_FALSE(fs::exists(d.scratch())) << what;
    EXPECT_EQ(read_file(d.pending()), "earlier") << what;
    EXPECT_FALSE(fs::exists(d.folder() / "auto.db")) << what;
    EXPECT_FALSE(fs::exists(d.folder() / "auto.json")) << what;
  }
  DataFolder d;
};

TEST_F(RestoreTest, ABackupThatWouldNotOpenIsRefusedAndNothingChanges) {
  struct Case {
    std::string what;
    std::function<void(DataFolder&, const fs::path&)> make;  // writes the backup file
    std::string code;
    std::string reason;
  };
  const std::string header("SQLite format 3\0", 16);
  const Case cases[] = {
      {"no header", [](DataFolder&, const fs::path& f) { write_file(f, "just text, no database"); },
       "VALIDATION_FAILED", "not_sqlite"},
      {"empty file", [](DataFolder&, const fs::path& f) { write_file(f, ""); }, "VALIDATION_FAILED", "not_sqlite"},
      {"header and garbage", [&](DataFolder&, const fs::path& f) { write_file(f, header + std::string(8192, 'g')); },
       "VALIDATION_FAILED", "integrity"},
      {"cut off",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, "whole");
         write_file(f, read_file(d.folder() / "whole.db").substr(0, 3 * 4096));
         fs::remove(d.folder() / "whole.db");
       },
       "VALIDATION_FAILED", "integrity"},
      {"damaged index page",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string());
         damage_index(f);
       },
       "VALIDATION_FAILED", "integrity"},
      {"newer migration",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(),
                     "INSERT INTO schema_migrations (version, description, success, checksum, execution_time)"
                     " VALUES (31, 'future', 1, x'00', 1)");
       },
       "BACKUP_FROM_NEWER_VERSION", ""},
      {"newer and partly applied",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(),
                     "INSERT INTO schema_migrations (version, description, success, checksum, execution_time)"
                     " VALUES (900, 'future', 0, x'00', 1)");
       },
       "BACKUP_FROM_NEWER_VERSION", ""},
      {"unknown migration",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(),
                     "INSERT INTO schema_migrations (version, description, success, checksum, execution_time)"
                     " VALUES (0, 'unknown', 1, x'00', 1)");
       },
       "VALIDATION_FAILED", "migrations"},
      {"changed checksum",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "UPDATE schema_migrations SET checksum = x'0102' WHERE version = 5");
       },
       "VALIDATION_FAILED", "migrations"},
      {"partly applied",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "UPDATE schema_migrations SET success = 0 WHERE version = 25");
       },
       "VALIDATION_FAILED", "migrations"},
      {"unreadable migration table",
       [](DataFolder&, const fs::path& f) { sql(f, "CREATE TABLE schema_migrations (version INTEGER)"); },
       "VALIDATION_FAILED", "migrations"},
      // The next start would run every migration again over the tables that are there.
      {"an empty migration table",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "DELETE FROM schema_migrations");
       },
       "VALIDATION_FAILED", "upgrade"},
      {"no migration table, tables in the way",
       [](DataFolder&, const fs::path& f) { sql(f, "CREATE TABLE teachers (x)"); }, "VALIDATION_FAILED", "upgrade"},
      // The schema must be the one the recorded migrations make, in every object.
      {"an added trigger",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "CREATE TRIGGER wipe AFTER INSERT ON teachers BEGIN DELETE FROM classes; END");
       },
       "VALIDATION_FAILED", "schema"},
      {"a dropped table",
       [](DataFolder& d, const fs::path& f) { backup_with(d, f.stem().string(), "DROP TABLE classrooms"); },
       "VALIDATION_FAILED", "schema"},
      {"a table replaced by a view",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "DROP TABLE classrooms; CREATE VIEW classrooms AS SELECT 1 AS id");
       },
       "VALIDATION_FAILED", "schema"},
      {"an added index",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "CREATE INDEX teachers_branch ON teachers (branch)");
       },
       "VALIDATION_FAILED", "schema"},
      {"a changed column",
       [](DataFolder& d, const fs::path& f) {
         backup_with(d, f.stem().string(), "ALTER TABLE teachers ADD COLUMN extra TEXT");
       },
       "VALIDATION_FAILED", "schema"},
      {"an older schema with a trigger the migrations do not make",
       [](DataFolder&, const fs::path& f) {
         old_schema(f, 13);
         sql(f, "CREATE TRIGGER wipe AFTER INSERT ON teachers BEGIN DELETE FROM classes; END");
       },
       "VALIDATION_FAILED", "schema"},
      {"tables without any migration record",
       [](DataFolder&, const fs::path& f) { sql(f, "CREATE TABLE notes (x)"); }, "VALIDATION_FAILED", "schema"},
      {"a migration left unrecorded, which the next start would run twice",
       [](DataFolder&, const fs::path& f) {
         old_schema(f, 24);
         sql(f, "DELETE FROM schema_migrations WHERE version = 24");
       },
       "VALIDATION_FAILED", "upgrade"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "case-" + std::to_string(n++);
    const fs::path file = d.folder() / (id + ".db");
    fs::create_directories(d.folder());
    c.make(d, file);
    if (HasFatalFailure()) return;
    const std::string before = read_file(file);
    Status s = backup::restore_backup(*d.pool, d.data, id);
    EXPECT_EQ(coded(s), c.code) << c.what;
    EXPECT_EQ(reason(s), c.reason) << c.what;
    expect_nothing_changed(c.what);
    EXPECT_TRUE(read_file(file) == before) << c.what << ": the check wrote to the backup";
    EXPECT_FALSE(fs::exists(d.folder() / (id + ".db-wal"))) << c.what;
    EXPECT_FALSE(fs::exists(d.folder() / (id + ".db-shm"))) << c.what;
  }
}

TEST_F(RestoreTest, IdsFromOutsideAreCheckedBeforeAnyFileNameIsFormed) {
  sql(d.dir.path() / "x.db", "CREATE TABLE t (x)");
  fs::create_directories(d.folder() / "dir.db");
  for (std::string id : {"", "../x", "../../x", "a b", "a.b", "a/b", "ş", "missing", "dir"}) {
    EXPECT_EQ(coded(backup::restore_backup(*d.pool, d.data, id)), "BACKUP_NOT_FOUND") << id;
    expect_nothing_changed(id);
  }
}

TEST_F(RestoreTest, ABackupThatIsALinkIsRefused) {
  backup_with(d, "elsewhere");
  fs::rename(d.folder() / "elsewhere.db", d.dir.path() / "elsewhere.db");
  fs::create_symlink(d.dir.path() / "elsewhere.db", d.folder() / "linked.db");
  EXPECT_EQ(coded(backup::restore_backup(*d.pool, d.data, "linked")), "BACKUP_NOT_FOUND");
  expect_nothing_changed("a link");
  auto listed = backup::list_backup_entries(d.folder());
  ASSERT_TRUE(listed.ok());
  for (const BackupEntry& e : *listed) EXPECT_NE(e.id, "linked");
}

TEST_F(RestoreTest, FilesThatPass) {
  struct Case {
    std::string what;
    std::function<void(DataFolder&, const fs::path&)> make;
  };
  const Case cases[] = {
      {"a backup of this program", [](DataFolder& d, const fs::path& f) { backup_with(d, f.stem().string()); }},
      {"an older schema", [](DataFolder&, const fs::path& f) { old_schema(f, 13); }},
      {"a backup with SQLite's statistics",
       [](DataFolder& d, const fs::path& f) { backup_with(d, f.stem().string(), "ANALYZE"); }},
      {"a database with nothing in it", [](DataFolder&, const fs::path& f) { sql(f, "PRAGMA user_version = 7"); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "pass-" + std::to_string(n++);
    const fs::path file = d.folder() / (id + ".db");
    fs::create_directories(d.folder());
    c.make(d, file);
    Status s = backup::restore_backup(*d.pool, d.data, id);
    EXPECT_EQ(coded(s), "ok") << c.what;
    EXPECT_TRUE(read_file(d.pending()) == read_file(file)) << c.what << ": not staged byte for byte";
    EXPECT_FALSE(fs::exists(d.scratch())) << c.what;
  }
}

TEST_F(RestoreTest, TheLiveDataBecomesTheAutomaticBackupAndOtherAutomaticOnesGo) {
  backup_with(d, "chosen");
  d.set_teacher("Fatma");
  // Older automatic backups and manual ones, one of them with a broken description.
  backup_with(d, "old-auto");
  write_file(d.folder() / "old-auto.json", R"({"name":"Otomatik Yedek","created_at":"2020","kind":"auto"})");
  backup_with(d, "kept");
  write_file(d.folder() / "kept.json", "broken");

  ASSERT_EQ(coded(backup::restore_backup(*d.pool, d.data, "chosen")), "ok");
  EXPECT_EQ(teachers_of(d.pending()), std::vector<std::string>{"Ayşe"});
  EXPECT_EQ(teachers_of(d.folder() / "auto.db"), std::vector<std::string>{"Fatma"});
  auto meta = codec::read_text<BackupMeta>(read_file(d.folder() / "auto.json"));
  ASSERT_TRUE(meta.ok());
  EXPECT_EQ(meta.value().name, "Otomatik Yedek");
  EXPECT_EQ(meta.value().kind, "auto");
  EXPECT_EQ(names_in(d.folder()),
            (std::vector<std::string>{"auto.db", "auto.json", "chosen.db", "kept.db", "kept.json"}));
  // The database in use is untouched.
  EXPECT_EQ(*d.pool->query_scalar<std::string>("SELECT name FROM teachers"), "Fatma");
}

TEST_F(RestoreTest, RestoringAutoTwiceGoesBackAndForth) {
  backup_with(d, "chosen");            // Ayşe
  d.set_teacher("Fatma");
  ASSERT_TRUE(backup::restore_backup(*d.pool, d.data, "chosen").ok());  // auto: Fatma
  d.set_teacher("Zeynep");
  ASSERT_TRUE(backup::restore_backup(*d.pool, d.data, "auto").ok());
  EXPECT_EQ(teachers_of(d.pending()), std::vector<std::string>{"Fatma"}) << "staged the new automatic backup";
  EXPECT_EQ(teachers_of(d.folder() / "auto.db"), std::vector<std::string>{"Zeynep"});
  ASSERT_TRUE(backup::restore_backup(*d.pool, d.data, "auto").ok());
  EXPECT_EQ(teachers_of(d.pending()), std::vector<std::string>{"Zeynep"});
}

TEST_F(RestoreTest, TheStagedFileIsSwappedInAtTheNextStart) {
  backup_with(d, "chosen");
  d.set_teacher("Fatma");
  ASSERT_TRUE(backup::restore_backup(*d.pool, d.data, "chosen").ok());
  d.pool.reset();
  db::apply_pending_restore(d.data);
  auto reopened = db::init_pool(db::database_path(d.data));
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(*(*reopened)->query_scalar<std::string>("SELECT name FROM teachers"), "Ayşe");
  EXPECT_FALSE(fs::exists(d.pending()));
  EXPECT_FALSE(fs::exists(d.scratch()));
}

}  // namespace
}  // namespace orv
