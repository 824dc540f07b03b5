#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/db/migrate.h"

namespace orv::testing {

// A real database file in a fresh temporary folder, opened as the pool opens its
// connections: foreign keys on.
class DbFile {
 public:
  DbFile() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("orv-migrations-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "brenu-orvanta.db";
    open();
  }
  ~DbFile() {
    close();
    std::filesystem::remove_all(dir_);
  }
  DbFile(const DbFile&) = delete;
  DbFile& operator=(const DbFile&) = delete;

  sqlite3* db() const { return db_; }
  const std::filesystem::path& path() const { return path_; }

  // Closes and opens the file again: what a restart of the program sees.
  void reopen() {
    close();
    open();
  }

  // Runs statements that must succeed.
  void exec(const std::string& sql) const {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n  in: " << sql;
  }

  // Runs statements and gives the error text, or nothing on success.
  std::optional<std::string> try_exec(const std::string& sql) const {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    std::optional<std::string> message;
    if (rc != SQLITE_OK) message = err ? err : "error";
    sqlite3_free(err);
    return message;
  }

  // Every row of a query, each column as text ("NULL" for NULL), joined by "|".
  std::vector<std::string> rows(const std::string& sql) const {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << "\n  in: " << sql;
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) row += "|";
        auto* text = sqlite3_column_text(stmt, i);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  // The one value of a one-row, one-column query.
  std::string value(const std::string& sql) const {
    auto r = rows(sql);
    EXPECT_EQ(r.size(), 1u) << sql;
    return r.empty() ? "" : r.front();
  }

  std::int64_t count(const std::string& table) const { return std::stoll(value("SELECT COUNT(*) FROM " + table)); }

 private:
  void open() {
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
    // synchronous NORMAL: no fsync per commit in WAL mode; durability is not under test.
    exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
  }
  void close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  std::filesystem::path dir_;
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

// The runner's error text, or "" on success.
inline std::string error_text(const Status& status) {
  if (status.ok()) return "";
  if (auto* db = status.error().db()) return db->message;
  return to_diagnostic(status.error());
}

}  // namespace orv::testing
