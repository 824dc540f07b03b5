// The migration runner on real database files: what it applies, what it records and
// what it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "migrations/embedded.h"
#include "tests/migrations/db_fixture.h"

namespace orv::testing {
namespace {

using ::testing::HasSubstr;

// The released migrations. A database stores the SHA-384 of every text it applied and
// refuses to start when one differs, so these bytes must never change: a schema change
// is a new migration. (Computed with sha384sum over the files.)
struct Released {
  const char* file;
  const char* description;
  const char* sha384;
};
const Released kReleased[] = {
    {"001_initial.sql", "initial", "380d0e3bcd00092261a32ecad3ef0528f2d0a4abca8e16229c1b54aac2d8cbeadfb9cce59ebcd5de842c9513ffebcb25"},
    {"002_period_times.sql", "period times", "c863a8d74c22a6378ccf9c492faf8ce4a1de3e071ec8b2e2cd4225260058be7e3cfec23cf13c8568a257b10c4618de4f"},
    {"003_duty.sql", "duty", "49f33e6f324d846a5a74a495b5ffe251d586537202ee202b415a609b2029a5c96ee17aa4756cde028e4f91c96cbfc55f"},
    {"004_duty_locks.sql", "duty locks", "0d9b8e292e25373f24d4bf2d2023a8fbc7ea091be42b736d08add3b5987d1ef192b115e3196baa45f51b828a4c2a144f"},
    {"005_duty_location_configs.sql", "duty location configs", "9d737e577bbaddf634937886fb72262e64b9e28443475d6a6c020d181e10c392ae6ca7d5d74309c4d54b6369632652f0"},
    {"006_active_entities.sql", "active entities", "b0b9e10f52787d22ab4787e2fd4ffee0ed6af3376eecf72b5304303eb5149e78831bea2e6a90afe2cce0f443acf5b8cc"},
    {"007_subject_group_name.sql", "subject group name", "41e00ba253fcb20296000df00ba09749ed1a5c5e119ca43f837eb4c04bb9ad0d615dfc075204f5b6c3ed0948ce342458"},
    {"008_blocked_hours_cascade.sql", "blocked hours cascade", "5ded60d25d48642f377104a23cd24390acae813aa260facec65e9bcf641bae128e83068b31b33a63c0f2c8aa85195267"},
    {"009_teacher_rules_and_cs_configs.sql", "teacher rules and cs configs", "f3d1129ae6ff697ac4792c871cc7b992eee3d2bd49c4d8b3d53d778939dee23d19f331fd5443c3541208e2c10143a046"},
    {"010_institution.sql", "institution", "fc92f41c6c06638d7b65fa40cb318ebc98e622c62e4f2846d6c4314f73ce71fd36feb76c7ce8eaabd95838ce2432e14c"},
    {"011_teacher_homeroom_and_club.sql", "teacher homeroom and club", "01678151a31a8c2dc1538da3d23524be1078eba7e7b521b57c9701c1011dba51844507537c2af5dd782532b7677e39bc"},
    {"012_blocked_hours_soft.sql", "blocked hours soft", "9cf13b91e4044ace5073224e486438d71b2eb1c596514f52139ed4d56990764325ec0c3403e98eff5517bf514cb45421"},
    {"013_multi_teacher.sql", "multi teacher", "5b005af8d418b5430efe1f91467ff6afbaeabc44762e1608274549d5f8e8a2ad538ac03f93cf3e451061c1ea9f846824"},
    {"014_class_groups.sql", "class groups", "0c2405017329c4b5a57c6d012fc2ff463904aac5c2245a97fc09066a329ee38aaa06c9392eca095984b4f030ac024dae"},
    {"015_substitutions.sql", "substitutions", "f29d69c97f6d5f3f71187d770300464acde657799c3188d7b821437367ec35c9936f4ec0b9c2e1415afe1cd663ca3efc"},
    {"016_lesson_hours_override.sql", "lesson hours override", "7b2460560ad90f4c9842089e8482139f030a096a801f94b8231aee77cf23d0b41a0231bd6971f7621701c3de6e667df8"},
    {"017_group_scoped_rules.sql", "group scoped rules", "798dc9b934374e3d53e3fd53cdffc4e5afbeadd0745d30da1b281822c14de88fb99e818198f59dbe1a3c18a318ab6c2a"},
    {"018_validity_dates.sql", "validity dates", "0dde4de117f2aab981072387d43cf79008cb1c9a258359bbf7d9fe52771f581b15675145c1047fe5fbfe2373ff70d7bc"},
    {"019_puantaj_calendar.sql", "puantaj calendar", "ed6beb7c36c7e01cab728033718e6736518516a6c8e9beebeebd9754404076d9c0ed1924b8e124de6bb0269eba1d2b74"},
    {"020_teacher_branch_and_order.sql", "teacher branch and order", "0d6b0c49ab5eec7999e945bae4f3355c90f6aef237e702ca28164c383123458e14e3dfbce6851516ba53b73f2426f336"},
    {"021_entity_sort_order.sql", "entity sort order", "9aa8b360a2300121b2436b4180d7f66d7855ab88441e59b147c1001d68eb34750830a83c99d11e6d12dfa6e10e718ed9"},
    {"022_teacher_daily_min.sql", "teacher daily min", "b19bd10685f25c0ef65f88e86dbb4383312f65377e4ed453f75d6362ce80c82569d3773d9c45361a5c541533a7d3e9c1"},
    {"023_duty_rules.sql", "duty rules", "120b698d40a79e18d8d314737c5066e92816a0040551ae9fe04a3cded6f09f0124fe6c1c4cf23178585aa1fc7134b035"},
    {"024_duty_cycle.sql", "duty cycle", "0bc303dace7c8626f14904e746cf801680e1e146bfa3ede29043cdda89deab6bd2f56a1b67d05ee9d84e5b7b1ee407d8"},
    {"025_duty_vary_days.sql", "duty vary days", "8026798e497bf560c5f98ac5a27cd4fb06cec2f2ad3b4b4d56a8a33e7dee90445316b4d7fd7c59ef69598e386d6f3add"},
    {"026_absence_recorded.sql", "absence recorded", "e4f8bf9f2c4728ae6e5e11f368693755b9c4a8ed3cd2e31f1034819fe3214b6f69f2a9c34e408affd84dccb711ca596c"},
    {"027_substitute_gave.sql", "substitute gave", "742679f3c78a3c44d533c450c3ed96312cc694d7b2cd9f246bb7bdef18501406810f81d2d6f010c97fa3dedda78ead78"},
    {"028_given_substitutions_index.sql", "given substitutions index", "451a199ece6516f0cf2d6d7a3c405ca8df5b9dcb1dafb4e77842bc7d904dcbc7b5fb15180f912918c2d742d6ea6e4ea7"},
    {"029_absence_gave_slots.sql", "absence gave slots", "dfccde3802d8c536f849ceb1148f89d09c9a4e53851671646be3d81003344de179e2b610cdb6cb3c1a75ae77ab4f2b22"},
    {"030_absences_before_the_mark.sql", "absences before the mark", "595a51807f1f95af0766a8360f44524ad6c8ed3fd9416d3eec7c8025a58db0136e3a244f10416f12c6fc957589ecf70c"},
};

std::string hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Rows = std::vector<std::string>;

std::vector<std::string> bookkeeping(const DbFile& f) {
  return f.rows("SELECT version, description, installed_on, success, hex(checksum), execution_time "
                "FROM schema_migrations ORDER BY version");
}

TEST(MigrationTexts, EmbeddedTextsAreTheReleasedFilesByteForByte) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ORVANTA_SOURCE_DIR) / "migrations"))
    if (e.path().extension() == ".sql") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  const auto& embedded = embedded_migrations();
  ASSERT_EQ(files.size(), std::size(kReleased));
  ASSERT_EQ(embedded.size(), std::size(kReleased));
  for (std::size_t i = 0; i < embedded.size(); ++i) {
    SCOPED_TRACE(kReleased[i].file);
    EXPECT_EQ(files[i].filename().string(), kReleased[i].file);
    EXPECT_EQ(embedded[i].version, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(embedded[i].description, kReleased[i].description);
    const std::string bytes = read_file(files[i]);
    EXPECT_EQ(embedded[i].sql, bytes);
    EXPECT_EQ(hex(migration_checksum(embedded[i].sql)), kReleased[i].sha384)
        << "a released migration changed; write a new migration instead";
    const std::vector<unsigned char> built(embedded[i].checksum.begin(), embedded[i].checksum.end());
    EXPECT_EQ(hex(built), kReleased[i].sha384) << "the checksum worked out by the build";
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "line ends must stay LF";
    EXPECT_TRUE(!bytes.empty() && bytes.back() == '\n');
  }
  EXPECT_EQ(latest_migration_version(), 30);
}

int count_commit(void* commits) {
  ++*static_cast<int*>(commits);
  return 0;  // let it commit
}

TEST(MigrationRun, FreshDatabaseRecordsEveryMigrationOnceAndASecondRunOnlyReads) {
  DbFile f;
  EXPECT_EQ(max_applied_version(f.db()), std::nullopt);
  int commits = 0;
  sqlite3_commit_hook(f.db(), &count_commit, &commits);
  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  sqlite3_commit_hook(f.db(), nullptr, nullptr);
  // One transaction per migration, each also writing the time of the one before, and one
  // for the last one's time.
  EXPECT_EQ(commits, static_cast<int>(embedded_migrations().size()) + 1);

  auto applied = applied_migrations(f.db());
  ASSERT_TRUE(applied.ok());
  ASSERT_EQ(applied->size(), std::size(kReleased));
  const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  for (std::size_t i = 0; i < applied->size(); ++i) {
    const auto& row = (*applied)[i];
    SCOPED_TRACE(row.version);
    EXPECT_EQ(row.version, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(row.description, kReleased[i].description);
    EXPECT_TRUE(row.success);
    EXPECT_EQ(row.checksum.size(), 48u);
    EXPECT_EQ(hex(row.checksum), kReleased[i].sha384);
    EXPECT_GE(row.execution_time, 0);
    EXPECT_TRUE(std::regex_match(row.installed_on, stamp)) << row.installed_on;
  }
  EXPECT_EQ(max_applied_version(f.db()), 30);
  EXPECT_EQ(f.value("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(f.rows("PRAGMA foreign_key_check"), std::vector<std::string>{});

  const auto before = bookkeeping(f);
  f.reopen();
  const int changes = sqlite3_total_changes(f.db());
  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  EXPECT_EQ(sqlite3_total_changes(f.db()), changes) << "a second run must not write";
  EXPECT_EQ(bookkeeping(f), before);
}

TEST(MigrationRun, UpToAVersionStopsThereAndTheRestFollowsLater) {
  DbFile f;
  ASSERT_EQ(error_text(run_migrations_up_to(f.db(), 0)), "");
  EXPECT_EQ(max_applied_version(f.db()), std::nullopt) << "an empty table has no version";

  ASSERT_EQ(error_text(run_migrations_up_to(f.db(), 13)), "");
  EXPECT_EQ(max_applied_version(f.db()), 13);
  EXPECT_EQ(f.count("schema_migrations"), 13);
  EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'class_divisions'"), "0");
  const auto first_thirteen = bookkeeping(f);

  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  EXPECT_EQ(max_applied_version(f.db()), 30);
  auto all = bookkeeping(f);
  all.resize(13);
  EXPECT_EQ(all, first_thirteen) << "rows of applied migrations stay untouched";
}

TEST(MigrationRun, AnUnrecordedVersionBelowTheLargestIsApplied) {
  DbFile f;
  ASSERT_EQ(error_text(run_migrations_up_to(f.db(), 2)), "");
  // Record 4..30 without their effects: only 3 is missing from the table.
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(f.db(),
                               "INSERT INTO schema_migrations (version, description, installed_on, success, "
                               "checksum, execution_time) VALUES (?1, ?2, '2000-01-01 00:00:00', TRUE, ?3, 7)",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  for (const auto& m : embedded_migrations()) {
    if (m.version < 4) continue;
    const auto sum = migration_checksum(m.sql);
    sqlite3_bind_int64(stmt, 1, m.version);
    sqlite3_bind_text(stmt, 2, m.description.data(), static_cast<int>(m.description.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 3, sum.data(), static_cast<int>(sum.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);

  ASSERT_EQ(error_text(run_migrations(f.db())), "");
  EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('duty_locations', 'duty_assignments')"), "2");
  EXPECT_EQ(f.value("SELECT description FROM schema_migrations WHERE version = 3"), "duty");
  EXPECT_EQ(f.value("SELECT COUNT(*) FROM schema_migrations WHERE installed_on = '2000-01-01 00:00:00' "
                    "AND execution_time = 7"),
            "27");
}

// Each case prepares a database at some version, tampers with its bookkeeping, and
// expects the run to refuse before it applies anything.
struct RefusalCase {
  const char* name;
  std::int64_t migrated_to;
  const char* tamper;
  const char* error;
};
const RefusalCase kRefusals[] = {
    {"changed checksum", 7, "UPDATE schema_migrations SET checksum = zeroblob(48) WHERE version = 7",
     "migration 7 was previously applied but has been modified"},
    {"checksum of another length", 7, "UPDATE schema_migrations SET checksum = substr(checksum, 1, 47) WHERE version = 3",
     "migration 3 was previously applied but has been modified"},
    {"version from a newer program", 5,
     "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
     "VALUES (31, 'from the future', TRUE, zeroblob(48), 1)",
     "migration 31 was applied to this database but is unknown to this program; the database was written by a "
     "newer version"},
    {"partly applied", 5, "UPDATE schema_migrations SET success = FALSE WHERE version = 4",
     "migration 4 is partially applied; repair the database and remove its row from the schema_migrations table"},
    {"partly applied wins over a changed checksum", 5,
     "UPDATE schema_migrations SET checksum = zeroblob(48) WHERE version = 2; "
     "UPDATE schema_migrations SET success = FALSE WHERE version = 5",
     "migration 5 is partially applied"},
};

TEST(MigrationRun, RefusesTamperedBookkeepingAndAppliesNothing) {
  for (const auto& c : kRefusals) {
    SCOPED_TRACE(c.name);
    DbFile f;
    ASSERT_EQ(error_text(run_migrations_up_to(f.db(), c.migrated_to)), "");
    f.exec(c.tamper);
    const auto before = bookkeeping(f);
    const auto schema = f.rows("SELECT sql FROM sqlite_master ORDER BY name");

    Status status = run_migrations(f.db());
    ASSERT_FALSE(status.ok());
    ASSERT_NE(status.error().db(), nullptr);
    EXPECT_THAT(error_text(status), HasSubstr(c.error));
    EXPECT_EQ(bookkeeping(f), before);
    EXPECT_EQ(f.rows("SELECT sql FROM sqlite_master ORDER BY name"), schema);

    EXPECT_THAT(error_text(check_applied_migrations(f.db())), HasSubstr(c.error));
  }
}

TEST(MigrationRun, AFailingMigrationRollsBackWholeAndKeepsTheEarlierOnes) {
  DbFile f;
  ASSERT_EQ(error_text(run_migrations_up_to(f.db(), 9)), "");
  // A placement whose lesson is gone, left from a time when foreign keys were off.
  // Dropping class_subjects cascades from existing lessons only, so the orphan stays
  // in place and its saved copy clashes with it on the way back: 014 must fail whole.
  f.exec("PRAGMA foreign_keys = OFF;"
         "INSERT INTO schedules (id, name) VALUES (1, 'Güz');"
         "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 999, 101);"
         "PRAGMA foreign_keys = ON;");

  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    Status status = run_migrations(f.db());
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(error_text(status), HasSubstr("migration 14 (class groups) failed"));
    EXPECT_THAT(error_text(status), HasSubstr("constraint failed"));
    EXPECT_EQ(max_applied_version(f.db()), 13);
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM schema_migrations WHERE version BETWEEN 10 AND 13"), "4");
    if (attempt == 0) {  // the time of 13 was to go with 14, and is written all the same
      EXPECT_EQ(f.value("SELECT COUNT(*) FROM schema_migrations WHERE version BETWEEN 10 AND 13 "
                        "AND execution_time >= 0"),
                "4");
    }
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'class_divisions' OR name LIKE '\\_mig%' "
                      "ESCAPE '\\' OR name LIKE '%\\_new' ESCAPE '\\'"),
              "0");
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM pragma_table_info('class_subjects') WHERE name = 'group_id'"), "0");
    EXPECT_EQ(f.count("schedule_assignments"), 1);
    EXPECT_TRUE(sqlite3_get_autocommit(f.db())) << "no transaction may stay open";
    f.reopen();
  }
}

// Interrupts the run at its Nth progress callback, for N spread over a whole run: each
// time the file must stay intact, hold no half-applied migration, and the next start
// must finish it to exactly the schema of an uninterrupted run.
struct Interrupter {
  long calls = 0;
  long interrupt_at = -1;  // never
  static int on_progress(void* self) {
    auto* me = static_cast<Interrupter*>(self);
    return ++me->calls == me->interrupt_at ? 1 : 0;
  }
};

TEST(MigrationRun, AnInterruptedRunLeavesWholeMigrationsAndTheNextRunFinishes) {
  const char* kSchema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
  Rows reference;
  long total = 0;
  {
    DbFile f;
    Interrupter counter;
    sqlite3_progress_handler(f.db(), 200, &Interrupter::on_progress, &counter);
    ASSERT_EQ(error_text(run_migrations(f.db())), "");
    total = counter.calls;
    reference = f.rows(kSchema);
  }
  ASSERT_GT(total, 40);

  for (long at = 1; at <= total; at += total / 12) {
    SCOPED_TRACE(at);
    DbFile f;
    Interrupter fault{0, at};
    sqlite3_progress_handler(f.db(), 200, &Interrupter::on_progress, &fault);
    Status interrupted = run_migrations(f.db());
    sqlite3_progress_handler(f.db(), 0, nullptr, nullptr);
    ASSERT_FALSE(interrupted.ok());
    EXPECT_TRUE(sqlite3_get_autocommit(f.db()));
    EXPECT_EQ(f.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '\\_mig%' ESCAPE '\\' "
                      "OR name LIKE '%\\_new' ESCAPE '\\'"),
              "0");
    // The bookkeeping table is made with the first migration, and is gone with it.
    const auto recorded = max_applied_version(f.db()).value_or(0);
    auto rows = applied_migrations(f.db());
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(static_cast<std::int64_t>(rows->size()), recorded) << "the recorded migrations are exactly the first ones";

    f.reopen();
    ASSERT_EQ(error_text(run_migrations(f.db())), "");
    EXPECT_EQ(f.rows(kSchema), reference);
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM schema_migrations WHERE success AND execution_time >= -1"), "30");
  }
}

TEST(MigrationRun, ReadsOfTheBookkeepingOnFilesWithoutIt) {
  DbFile f;
  EXPECT_EQ(max_applied_version(f.db()), std::nullopt);
  auto none = applied_migrations(f.db());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(error_text(check_applied_migrations(f.db())), "");
  EXPECT_EQ(f.value("SELECT COUNT(*) FROM sqlite_master"), "0") << "reading must not create the table";

  // A file that is not a database: the reads fail, the version is unknown.
  const auto junk = f.path().parent_path() / "junk.db";
  std::ofstream(junk) << std::string(4096, 'x');
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(junk.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(max_applied_version(db), std::nullopt);
  EXPECT_FALSE(applied_migrations(db).ok());
  EXPECT_FALSE(run_migrations(db).ok());
  sqlite3_close(db);
}

}  // namespace
}  // namespace orv::testing
