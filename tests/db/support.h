/*
 * Makes a uniquely named folder that lasts as long as its TempDir, and moves whole files to and
 * from strings as raw bytes.
 */
#pragma once
// Shared helpers of the database tests: a temporary data folder and a migrated pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/db/init.h"
#include "core/db/paths.h"
#include "core/db/pool.h"
#include "support/coded.h"

namespace orv::test {

class TempDir {
 public:
  explicit TempDir(const std::string& name_part = "") {
    std::string templ = (std::filesystem::temp_directory_path() / ("orv-db-" + name_part + "XXXXXX")).string();
    // mkdtemp overwrites the six trailing X's in place, so templ holds the real path afterwards.
    char* made = mkdtemp(templ.data());
    EXPECT_NE(made, nullptr);
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // With an error code, a failed removal is dropped, not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary);
  out << content;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened reads as empty, so callers can poll for one not yet written.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fully migrated database in `dir`.
inline std::shared_ptr<db::DbPool> migrated_pool(const std::filesystem::path& dir) {
  auto pool = db::init_pool(db::database_path(dir));
  EXPECT_TRUE(pool.ok()) << (pool.ok() ? "" : to_diagnostic(pool.error()));
  // The failed check above does not end the test, so callers can get null here.
  return pool.ok() ? *pool : nullptr;
}

}  // namespace orv::test
