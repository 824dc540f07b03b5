// The whole update as a user meets it: a copy of the program runs, installs a release from
// the stand-in server, and the restart that follows runs the new executable.
#include <sys/stat.h>

#include "support/app_fixture.h"
#include "support/fake_servers.h"
#include "support/served_program.h"
#include "update_package.h"

namespace orv::test::build_paths {
extern const char* const orvanta_test_key_exe;
}

namespace orv::test {
namespace {
namespace fs = std::filesystem;

TEST(AppUpdateRestart, TheRestartRunsTheInstalledProgram) {
  TempDir tmp;
  FakeServers fake;
  ScopedEnv api("SCHEDULER_API_SERVER", fake.base());
  const fs::path folder = tmp.path() / "opt" / "brenu-orvanta";
  fs::create_directories(folder);
  const fs::path program = folder / "brenu-orvanta";
  fs::copy_file(build_paths::orvanta_test_key_exe, program);
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);

  const fs::path zip = tmp.path() / "package.zip";
  make_zip(zip, new_program_entries("restarted into the new program"));
  Json release = {{"version", "99.0.0"}, {"url", fake.base() + "/packages/p.zip"},
                  {"signature", minisign_file_signature(zip)}, {"size", fs::file_size(zip)}};
  fake.script({{"GET /api/v1/updates/app/*", {{"body", release.dump()}}},
               {"GET /packages/p.zip", {{"body_file", zip.string()}, {"content_type", "application/zip"}}}});

  ServedProgram served(tmp.path() / "xdg", tmp.path() / "stderr.txt", program.string());
  auto at = served.endpoint();
  ASSERT_TRUE(at);
  EXPECT_NE(invoke(*at, "check_app_update").body.find(R"("new_version":"99.0.0")"), std::string::npos);
  invoke(*at, "install_app_update", R"({"onProgress":"__CHANNEL__:1"})");
  // The run after the restart is the package's script, called with the same arguments.
  EXPECT_EQ(served.next_line(), "restarted into the new program --serve --port 0") << read_file(tmp.path() / "stderr.txt");
  EXPECT_EQ(served.end_with(0), 0);
  EXPECT_FALSE(fs::exists(folder / "brenu-orvanta.old"));
  EXPECT_EQ(read_file(folder / "brenu-orvanta-window.so"), "the new window part");
}

}  // namespace
}  // namespace orv::test
