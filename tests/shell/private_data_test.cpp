// The data folder holds a school's staff, their absences and the reasons given: under the
// usual umask (022) nobody but its user may read it, neither as the program makes it nor as
// an earlier build left it. Its folders are 0700 and its files 0600. What a link in it
// leads to is not the program's, and keeps its mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/db/paths.h"
#include "core/json.h"
#include "core/private_files.h"
#include "support/app_fixture.h"
#include "support/private_modes.h"
#include "support/served_program.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using test::mode_of;
using test::not_private;

// A run of the program on `xdg` through a school's day: a teacher, telemetry with consent,
// a backup and a restore staged; `while_running` looks at the folder before the run ends.
void work_a_day(const fs::path& xdg, const std::function<void()>& while_running = [] {}) {
  test::ServedProgram program{xdg};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  const std::pair<const char*, const char*> calls[] = {
      {"create_teacher", R"({"input":{"name":"Ayşe Kaya","code":"AK","homeroom_class_id":null,"social_club":null,"branch":null}})"},
      {"set_consent", R"({"state":"granted"})"},
      {"report_telemetry_event", R"({"eventType":"app_ready","context":"/"})"},
      {"create_backup", R"({"input":{"name":"Cuma"}})"},
  };
  for (const auto& [name, body] : calls) EXPECT_EQ(test::invoke(*at, name, body).status, 200) << name;
  const test::Reply listed = test::invoke(*at, "list_backups");
  const Json backups = Json::parse(listed.body);
  ASSERT_EQ(backups.size(), 1u) << listed.body;
  EXPECT_EQ(test::invoke(*at, "restore_backup", Json{{"id", backups[0]["id"]}}.dump()).status, 200);
  while_running();
  EXPECT_EQ(program.end_with(SIGTERM), 0);
}

// The next start, which puts the staged restore in place.
void start_again(const fs::path& xdg) {
  test::ServedProgram again{xdg};
  ASSERT_TRUE(again.endpoint());
  EXPECT_FALSE(fs::exists(xdg / db::kAppFolderName / db::kPendingFile));
}

// The folder as a build before the private modes left it: every folder 0755, every file
// 0644, and no mark of a closing.
void open_as_an_earlier_build(const fs::path& folder) {
  fs::remove(folder / files::kClosedToOthersMark);
  std::vector<fs::path> entries{folder};
  for (const auto& e : fs::recursive_directory_iterator(folder)) entries.push_back(e.path());
  for (const fs::path& p : entries) ::chmod(p.c_str(), fs::is_directory(fs::symlink_status(p)) ? 0755 : 0644);
}

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(PrivateData, TheProgramsDataFolderAndEveryFileInItAreTheUsersAlone) {
  test::UsualUmask umask;
  test::TempDir xdg;
  const fs::path folder = xdg.path() / db::kAppFolderName;
  work_a_day(xdg.path(), [&] {
    // The database's write-ahead log and shared memory are there too.
    ASSERT_TRUE(fs::exists(folder / (std::string(db::kDatabaseFile) + "-wal")));
    EXPECT_EQ(not_private(folder), std::vector<std::string>{});
  });
  start_again(xdg.path());
  EXPECT_EQ(not_private(folder), std::vector<std::string>{});
}

// Closed at the first start of this build, and only then: a later start does not walk the
// folder again, and what the user opens afterwards (a backup shared with the group) stays
// as the user set it.
TEST(PrivateData, AFolderAnEarlierBuildLeftOpenIsClosedOnce) {
  test::UsualUmask umask;
  test::TempDir xdg;
  const fs::path folder = xdg.path() / db::kAppFolderName;
  work_a_day(xdg.path());
  open_as_an_earlier_build(folder);
  ASSERT_FALSE(not_private(folder).empty());
  start_again(xdg.path());
  EXPECT_EQ(not_private(folder), std::vector<std::string>{});

  const fs::path shared = folder / db::kBackupsFolder / "auto.db";
  ASSERT_TRUE(fs::exists(shared));
  ::chmod(shared.c_str(), 0640);
  start_again(xdg.path());
  EXPECT_EQ(mode_of(shared), 0640u);
}

// Neither the start nor a backup changes the mode of what a link in the data folder leads
// to: the folder's own entries are closed all the same.
TEST(PrivateData, WhatALinkInTheFolderLeadsToKeepsItsMode) {
  struct Case {
    const char* name;
    // Puts a link into `folder` (an earlier build's, already worked in) to `outside`.
    std::function<void(const fs::path& folder, const fs::path& outside)> link;
    fs::path outside;  // under the temporary XDG_DATA_HOME, beside the data folder
    unsigned outside_mode;
  };
  const std::vector<Case> cases = {
      {"the backups folder a link to a folder elsewhere",
       [](const fs::path& folder, const fs::path& outside) {
         fs::create_directory(outside);
         fs::remove_all(folder / db::kBackupsFolder);
         fs::create_directory_symlink(outside, folder / db::kBackupsFolder);
       },
       "kept-elsewhere", 0755},
      {"a second name of a file elsewhere",
       [](const fs::path& folder, const fs::path& outside) {
         write_text(outside, "the user's own notes");
         fs::create_hard_link(outside, folder / "notes.txt");
       },
       "notes.txt", 0644},
      {"a link to a file elsewhere",
       [](const fs::path& folder, const fs::path& outside) {
         write_text(outside, "the user's own notes");
         fs::create_symlink(outside, folder / "notes.txt");
       },
       "notes.txt", 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UsualUmask umask;
    test::TempDir xdg;
    const fs::path folder = xdg.path() / db::kAppFolderName, outside = xdg.path() / c.outside;
    work_a_day(xdg.path());
    open_as_an_earlier_build(folder);
    c.link(folder, outside);
    ::chmod(outside.c_str(), c.outside_mode);
    {
      test::ServedProgram program{xdg.path()};
      auto at = program.endpoint();
      ASSERT_TRUE(at);
      EXPECT_EQ(test::invoke(*at, "create_backup", R"({"input":{"name":"Cumartesi"}})").status, 200);
      EXPECT_EQ(program.end_with(SIGTERM), 0);
    }
    EXPECT_EQ(mode_of(outside), c.outside_mode);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder / db::kDatabaseFile), 0600u);
  }
}

}  // namespace
}  // namespace orv
