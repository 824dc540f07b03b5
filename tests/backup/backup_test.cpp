// Local backups on a real database in a temporary folder: create, list, delete, store a
// download.
#include <fmt/core.h>

#include <regex>

#include "backup/support.h"
#include "core/codec/codec.h"

namespace orv {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Joins n copies of the whole string, so a letter of several bytes stays intact and n counts
// letters, not bytes. An n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A small real database file.
void make_sqlite_file(const fs::path& p) {
  // SQLite creates a missing file but not a missing folder, and several tests call this before any
  // backup has made the backups folder.
  fs::create_directories(p.parent_path());
  sql(p, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
}

// The exact text expected in a description file: two-space indent, fixed key order, no newline at
// the end. The values are pasted in as they are, so a caller whose name holds quotes or
// backslashes must pass it already escaped for JSON.
std::string pretty_meta(const std::string& name, const std::string& created_at, const std::string& kind) {
  return "{\n  \"name\": \"" + name + "\",\n  \"created_at\": \"" + created_at + "\",\n  \"kind\": \"" + kind + "\"\n}";
}

TEST(BackupIds, TheIdRuleAndTheSqliteHeader) {
  struct Case {
    std::string id;
    bool valid;
  };
  // The last id is built with an explicit length of 3 so that the zero byte and the y stay in it.
  // From the plain literal it would be just "x", which is a valid id.
  const Case ids[] = {{"2025-03-14_09-26-53", true}, {"auto", true}, {"A-z_09", true}, {"", false},
                      {"../x", false}, {"a b", false},  {"a.b", false},  {"a/b", false},
                      {"ş", false},    {"x\n", false},  {std::string("x\0y", 3), false}};
  for (const auto& c : ids) EXPECT_EQ(backup::is_valid_backup_id(c.id), c.valid) << c.id;

  // The header's 16th byte is a zero, so the length is given; without it the string would end
  // after 15 bytes. The refused cases below are one byte too short, then the right length with a
  // wrong last byte.
  const std::string header("SQLite format 3\0", 16);
  EXPECT_TRUE(backup::is_sqlite_file(header));
  EXPECT_TRUE(backup::is_sqlite_file(header + "more"));
  EXPECT_FALSE(backup::is_sqlite_file(header.substr(0, 15)));
  EXPECT_FALSE(backup::is_sqlite_file(header.substr(0, 15) + "x"));
  EXPECT_FALSE(backup::is_sqlite_file(""));
}

// GoogleTest builds a new fixture for each test, so each one starts with its own data folder and
// no backup of another test can take an id or show up in a list.
class BackupTest : public testing::Test {
 protected:
  DataFolder d;
};

TEST_F(BackupTest, CreateWritesACopyAndItsDescriptionAndListsIt) {
  // The name carries a letter outside ASCII, quotes and a backslash, so the description written
  // from it has to be escaped correctly.
  auto made = backup::create_backup(*d.pool, d.data, BackupInput{"Dönem sonu \"A\" \\ 1"});
  ASSERT_TRUE(made.ok()) << to_diagnostic(made.error());
  // regex_match has to cover the whole id, so a counter at the end would fail here: the first
  // backup in a folder gets the bare second.
  EXPECT_TRUE(std::regex_match(made->id, std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)"))) << made->id;
  EXPECT_TRUE(std::regex_match(made->created_at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(made->kind, "manual");

  const fs::path copy = d.folder() / (made->id + ".db");
  EXPECT_EQ(made->size_bytes, static_cast<std::int64_t>(fs::file_size(copy)));
  EXPECT_EQ(teachers_of(copy), std::vector<std::string>{"Ayşe"});
  EXPECT_EQ(integrity(copy), "ok");
  EXPECT_EQ(read_file(d.folder() / (made->id + ".json")),
            pretty_meta("Dönem sonu \\\"A\\\" \\\\ 1", made->created_at, "manual"));
  // Nothing but the two files: no temporary is left behind.
  EXPECT_EQ(names_in(d.folder()), (std::vector<std::string>{made->id + ".db", made->id + ".json"}));

  auto listed = backup::list_backups(d.data);
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 1u);
  // The entry read back from disk must equal the one create_backup returned. Comparing the JSON
  // covers every field that is written out, the size included.
  EXPECT_EQ(codec::to_compact((*listed)[0]), codec::to_compact(*made));
}

TEST_F(BackupTest, TheNameIsCheckedInCharactersBeforeAnythingIsWritten) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // "ş" takes two bytes in UTF-8, so the accepted name of 100 letters is 200 bytes long; a limit
  // counted in bytes would refuse it. Spaces alone count as a name.
  const Case cases[] = {
      {"", "FIELD_REQUIRED/name"},
      {repeat("ş", 101), "FIELD_TOO_LONG/name"},
      {repeat("ş", 100), "ok"},
      {"   ", "ok"},
  };
  for (const auto& c : cases) {
    // Taken afresh for each case, because the accepted names create the folder. A refused name
    // must leave it as it was, whether missing or present, so the cases can stand in any order.
    bool existed = fs::exists(d.folder());
    auto made = backup::create_backup(*d.pool, d.data, BackupInput{c.name});
    EXPECT_EQ(coded(made), c.expected) << c.name;
    if (made.ok()) {
      EXPECT_EQ(made->name, c.name);  // stored as received, not trimmed
    } else {
      EXPECT_EQ(fs::exists(d.folder()), existed) << "a refused name created the folder";
    }
  }
}

TEST_F(BackupTest, IdsOfOneSecondGetACounterOfAtLeastThreeDigits) {
  // A fixed second: writing a thousand files can take longer than the clock holds still.
  const std::string base = "2030-01-02_03-04-05";
  fs::create_directories(d.folder());
  EXPECT_EQ(backup::first_free_backup_id(d.folder(), base), base);
  write_file(d.folder() / (base + ".db"), "x");
  EXPECT_EQ(backup::first_free_backup_id(d.folder(), base), base + "-001");
  // Takes the counters 001 to 999. The padding is a minimum width and not a limit, so the next id
  // is -1000, in four digits. Only a .db file makes an id taken.
  for (int i = 1; i <= 999; ++i) write_file(d.folder() / fmt::format("{}-{:03}.db", base, i), "x");
  write_file(d.folder() / (base + "-1000.json"), "x");  // a lone description does not block an id
  EXPECT_EQ(backup::first_free_backup_id(d.folder(), base), base + "-1000");

  // The clock decides this id, so its form can be checked but not its value.
  auto live = backup::unique_backup_id(*d.pool, d.folder());
  ASSERT_TRUE(live.ok());
  EXPECT_TRUE(backup::is_valid_backup_id(*live)) << *live;
}

TEST_F(BackupTest, ThreeBackupsInARowGetThreeIds) {
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    auto made = backup::create_backup(*d.pool, d.data, BackupInput{"b"});
    ASSERT_TRUE(made.ok());
    ids.push_back(made->id);
  }
  // std::unique finds only equal neighbours, hence the sort. It returns the end exactly when no id
  // occurs twice, whether or not the three backups fell into the same second.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(backup::list_backups(d.data)->size(), 3u);
}

TEST_F(BackupTest, ListingShowsOnlyWhatDeleteAndRestoreAccept) {
  // A missing folder reads as an empty list, not as an error.
  EXPECT_EQ(coded(backup::list_backups(d.data)), "ok");
  EXPECT_TRUE(backup::list_backups(d.data)->empty());
  EXPECT_FALSE(fs::exists(d.folder())) << "listing created the folder";

  const fs::path f = d.folder();
  const std::string meta_ok = pretty_meta("Adı", "2030-01-01T00:00:00.000Z", "auto");
  struct File {
    std::string db;               // file name of the copy; empty: none
    std::optional<std::string> json;  // description beside it
  };
  // Each copy here is a real database, so each is listed even when its description is missing or
  // unusable. Then the id stands in for the name, the kind is manual, and created_at comes from
  // the id: 2025-03-14_09-26-53-001 gives 2025-03-14T09:26:53Z, its counter dropped, while dup
  // gives just dup. An unknown key or a space after the object, as in named.db, does no harm.
  const File files[] = {
      {"2025-03-14_09-26-53.db", std::nullopt},
      {"2025-03-14_09-26-53-001.db", R"({"name":"n","created_at":"c"})"},          // no kind
      {"plain.db", meta_ok + " x"},                                                 // text after the object
      {"dup.db", R"({"name":"a","name":"b","created_at":"c","kind":"manual"})"},    // a key twice
      {"bad-utf8.db", "{\"name\":\"\xff\",\"created_at\":\"c\",\"kind\":\"manual\"}"},
      {"named.db", R"({"extra":1,"name":"Adı","created_at":"2030-01-01T00:00:00.000Z","kind":"auto"} )"},
  };
  for (const auto& file : files) {
    make_sqlite_file(f / file.db);
    if (file.json) write_file(f / (fs::path(file.db).stem().string() + ".json"), *file.json);
  }
  // Never listed.
  make_sqlite_file(f / "upper.DB");
  make_sqlite_file(f / "x.db-wal");
  make_sqlite_file(f / "x.db.tmp");
  make_sqlite_file(f / "a b.db");
  make_sqlite_file(f / "ş.db");
  write_file(f / "lone.json", meta_ok);
  write_file(f / "junk.db", std::string(4096, 'j'));
  write_file(f / "short.db", "SQLite format 3");
  make_sqlite_file(d.dir.path() / "whole.db");
  sql(d.dir.path() / "whole.db", "CREATE TABLE u (y); CREATE TABLE v (z);");
  // Three tables need more than one page, so the first 4096 bytes keep a good header but lose
  // pages the database needs. A check of the header alone would list this file.
  write_file(f / "cut.db", read_file(d.dir.path() / "whole.db").substr(0, 4096));
  fs::create_directories(f / "folder.db");

  auto listed = backup::list_backups(d.data);
  ASSERT_TRUE(listed.ok());
  std::vector<std::string> got;
  for (const auto& e : *listed) got.push_back(e.id + "|" + e.name + "|" + e.created_at + "|" + e.kind);
  // created_at compared as bytes, greatest first; the two 2025 ids tie and keep the
  // folder's order.
  std::vector<std::string> want = {
      "plain|plain|plain|manual",
      "dup|dup|dup|manual",
      "bad-utf8|bad-utf8|bad-utf8|manual",
      "named|Adı|2030-01-01T00:00:00.000Z|auto",
      "2025-03-14_09-26-53|2025-03-14_09-26-53|2025-03-14T09:26:53Z|manual",
      "2025-03-14_09-26-53-001|2025-03-14_09-26-53-001|2025-03-14T09:26:53Z|manual",
  };
  // The order in which a folder is read is not specified, so the test reads it the same way and
  // swaps the two tied entries if the -001 file comes first.
  std::vector<std::string> folder_order;
  for (fs::directory_iterator it(f), end; it != end; ++it) folder_order.push_back(it->path().filename().string());
  auto at = [&](const std::string& name) { return std::find(folder_order.begin(), folder_order.end(), name); };
  if (at("2025-03-14_09-26-53-001.db") < at("2025-03-14_09-26-53.db")) std::swap(want[4], want[5]);
  EXPECT_EQ(got, want);
  for (const auto& e : *listed) EXPECT_EQ(e.size_bytes, static_cast<std::int64_t>(fs::file_size(f / (e.id + ".db"))));
}

TEST_F(BackupTest, DeleteRemovesBothFilesAndRefusesWhatIsNoBackup) {
  const fs::path f = d.folder();
  EXPECT_EQ(coded(backup::delete_backup(d.data, "anything")), "BACKUP_NOT_FOUND");  // no folder yet

  make_sqlite_file(f / "with.db");
  write_file(f / "with.json", "{}");
  make_sqlite_file(f / "bare.db");
  write_file(f / "lone.json", "{}");
  fs::create_directories(f / "folder.db");
  // Must still be there at the end: an id with dots and slashes may not reach a file outside the
  // backups folder.
  make_sqlite_file(d.dir.path() / "x.db");  // outside the folder
  struct Case {
    std::string id;
    std::string expected;
  };
  // The cases run in order on the same files: "with" succeeds once and is not found the second
  // time. "lone" has a description but no copy, and "folder" is a directory, so neither is a
  // backup.
  const Case cases[] = {
      {"../../x", "BACKUP_NOT_FOUND"}, {"", "BACKUP_NOT_FOUND"},     {"a b", "BACKUP_NOT_FOUND"},
      {"missing", "BACKUP_NOT_FOUND"}, {"lone", "BACKUP_NOT_FOUND"}, {"folder", "BACKUP_NOT_FOUND"},
      {"with", "ok"},                  {"bare", "ok"},               {"with", "BACKUP_NOT_FOUND"},
  };
  for (const auto& c : cases) EXPECT_EQ(coded(backup::delete_backup(d.data, c.id)), c.expected) << c.id;
  EXPECT_EQ(names_in(f), (std::vector<std::string>{"folder.db", "lone.json"}));
  EXPECT_TRUE(fs::exists(d.dir.path() / "x.db"));
}

TEST_F(BackupTest, ADownloadIsStoredUnderItsIdAndNeverOverwritesABackup) {
  const fs::path f = d.folder();
  make_sqlite_file(d.dir.path() / "download.db");
  const std::string bytes = read_file(d.dir.path() / "download.db");
  const std::string header("SQLite format 3\0", 16);
  struct Case {
    std::string id, name, created_at, bytes;
    std::string expected;
  };
  // Each case breaks one thing and keeps the rest acceptable, so the expected code can come from
  // that one check. The created_at "c" is acceptable too: it is held to a length, not to a date
  // format.
  const Case cases[] = {
      {"a b", "n", "c", bytes, "VALIDATION_FAILED"},
      {"ş", "n", "c", bytes, "VALIDATION_FAILED"},
      {"../x", "n", "c", bytes, "VALIDATION_FAILED"},
      {"cloud", "", "c", bytes, "FIELD_REQUIRED/name"},
      {"cloud", repeat("ğ", 101), "c", bytes, "FIELD_TOO_LONG/name"},
      {"cloud", "n", "", bytes, "FIELD_REQUIRED/created_at"},
      {"cloud", "n", repeat("1", 41), bytes, "FIELD_TOO_LONG/created_at"},
      {"cloud", "n", "c", header.substr(0, 15), "VALIDATION_FAILED"},
      {"cloud", "n", "c", header.substr(0, 15) + "x" + bytes.substr(16), "VALIDATION_FAILED"},
  };
  for (const auto& c : cases) {
    auto stored = backup::save_downloaded_backup(f, c.id, c.name, c.created_at, c.bytes);
    EXPECT_EQ(coded(stored), c.expected) << c.id << " " << c.name << " " << c.created_at;
    EXPECT_TRUE(names_in(f).empty()) << "a refused download left files";
  }

  auto stored = backup::save_downloaded_backup(f, "cloud-7", "Bulut", "2025-01-02T03:04:05.678Z", bytes);
  ASSERT_TRUE(stored.ok()) << to_diagnostic(stored.error());
  EXPECT_EQ(codec::to_compact(*stored),
            R"({"id":"cloud-7","name":"Bulut","created_at":"2025-01-02T03:04:05.678Z","size_bytes":)" +
                std::to_string(bytes.size()) + R"(,"kind":"manual"})");
  EXPECT_TRUE(read_file(f / "cloud-7.db") == bytes);
  EXPECT_EQ(read_file(f / "cloud-7.json"), pretty_meta("Bulut", "2025-01-02T03:04:05.678Z", "manual"));

  // The same id again, with other bytes and another name: refused, both files as they were.
  make_sqlite_file(d.dir.path() / "other.db");
  // Both files come from the same helper with the same content. The extra row makes their bytes
  // differ, so an overwrite would show in the comparison below.
  sql(d.dir.path() / "other.db", "INSERT INTO t VALUES (2);");
  auto again = backup::save_downloaded_backup(f, "cloud-7", "Başka", "2026-01-01T00:00:00.000Z",
                                              read_file(d.dir.path() / "other.db"));
  EXPECT_EQ(coded(again), "DUPLICATE");
  EXPECT_TRUE(read_file(f / "cloud-7.db") == bytes);
  EXPECT_EQ(read_file(f / "cloud-7.json"), pretty_meta("Bulut", "2025-01-02T03:04:05.678Z", "manual"));
  EXPECT_EQ(names_in(f), (std::vector<std::string>{"cloud-7.db", "cloud-7.json"}));

  // A lone description of the id is no backup: the download takes the id.
  write_file(f / "cloud-8.json", "stale");
  EXPECT_EQ(coded(backup::save_downloaded_backup(f, "cloud-8", "n", "c", bytes)), "ok");
  EXPECT_EQ(read_file(f / "cloud-8.json"), pretty_meta("n", "c", "manual"));
}

TEST_F(BackupTest, LeftoversOfAKilledWriteAreClearedByTheNextBackup) {
  const fs::path f = d.folder();
  // Leftovers are recognised by their whole name: a valid id, then .db.tmp or .json.tmp, or the
  // journal of such a copy. notes.txt.tmp lacks the inner ending and "a b" is no valid id, so
  // those two stay.
  write_file(f / "2025-03-14_09-26-53.db.tmp", "half a copy");
  write_file(f / "2025-03-14_09-26-53.db.tmp-journal", "its journal");
  write_file(f / "auto.json.tmp", "half a description");
  write_file(f / "notes.txt.tmp", "not ours");
  write_file(f / "a b.db.tmp", "not ours either");
  ASSERT_TRUE(backup::create_backup(*d.pool, d.data, BackupInput{"n"}).ok());
  auto names = names_in(f);
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.find(".tmp") != std::string::npos; }),
            2);
  EXPECT_TRUE(fs::exists(f / "notes.txt.tmp"));
  EXPECT_TRUE(fs::exists(f / "a b.db.tmp"));
}

// Quotes, backslashes and URI characters in the data folder's path reach the files.
TEST(BackupPaths, AFolderWithQuotesAndUriCharacters) {
  TempDir dir;
  // The quote would end an SQL string early. In a SQLite URI, ? starts the parameters, # the
  // fragment, and %41 would be decoded to A, so each must reach the file name unchanged.
  const fs::path data = dir.path() / "o'ne \\ ?x=1#%41";
  auto pool = db::init_pool(db::database_path(data));
  ASSERT_TRUE(pool.ok());
  auto made = backup::create_backup(**pool, data, BackupInput{"n"});
  ASSERT_TRUE(made.ok()) << to_diagnostic(made.error());
  EXPECT_EQ(integrity(backup::backups_folder(data) / (made->id + ".db")), "ok");
  EXPECT_EQ(coded(backup::restore_backup(**pool, data, made->id)), "ok");
  EXPECT_TRUE(fs::exists(data / db::kPendingFile));
  // A path cut short or decoded on the way would have left a second entry beside the data folder.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"o'ne \\ ?x=1#%41"});
}

}  // namespace
}  // namespace orv
