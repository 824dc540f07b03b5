#pragma once
// Helpers of the backup tests: a data folder with a migrated database, and plain SQLite
// access to any file beside the program's own layer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/backup/backup.h"
#include "core/db/init.h"
#include "core/db/paths.h"
#include "support/coded.h"
#include "support/app_fixture.h"

namespace orv::test {

namespace fs = std::filesystem;

// The "reason" word of a refused restore, empty when there is none.
inline std::string reason(const Status& s) {
  if (s.ok()) return "";
  const CodedError* c = s.error().coded_error();
  if (!c || !c->details || !c->details->contains("reason")) return "";
  return (*c->details)["reason"].get<std::string>();
}

// Runs statements on a file with a connection of its own (no settings of the program).
inline void sql(const fs::path& file, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message << " in " << statements;
}

// Column 0 of every row, as text ("NULL" for null); empty on any error.
inline std::vector<std::string> column(const fs::path& file, const std::string& query) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto* t = sqlite3_column_text(st, 0);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

inline std::string integrity(const fs::path& file) {
  auto rows = column(file, "PRAGMA integrity_check");
  return rows.size() == 1 ? rows[0] : "rows: " + std::to_string(rows.size());
}

// The names in a folder, sorted; empty when it does not exist.
inline std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A data folder "data" inside a temporary folder, with a migrated database and one
// teacher "Ayşe" (code "AY").
struct DataFolder {
  DataFolder() {
    fs::create_directories(data);
    auto opened = db::init_pool(db::database_path(data));
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : to_diagnostic(opened.error()));
    if (opened.ok()) pool = *opened;
    set_teacher("Ayşe");
  }
  // The one teacher's name through the live pool.
  void set_teacher(const std::string& name) {
    auto done = pool->exec(
        "INSERT INTO teachers (name, code) VALUES (?, 'AY') ON CONFLICT (code) DO UPDATE SET name = excluded.name",
        name);
    ASSERT_TRUE(done.ok()) << to_diagnostic(done.error());
  }
  fs::path folder() const { return backup::backups_folder(data); }
  fs::path pending() const { return data / db::kPendingFile; }
  fs::path scratch() const { return data / db::kPendingTmpFile; }

  TempDir dir;
  fs::path data = dir.path() / "data";
  std::shared_ptr<db::DbPool> pool;
};

// The teachers' names of a database file, in id order.
inline std::vector<std::string> teachers_of(const fs::path& file) {
  return column(file, "SELECT name FROM teachers ORDER BY id");
}

}  // namespace orv::test
