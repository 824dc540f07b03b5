// A download killed midway, again and again: the real program, served, against the
// stand-in; each round it is killed while the backup streams in, and the backups folder
// never holds a part of it.
#include <thread>

#include "support/hang_guard.h"
#include "support/served_program.h"
#include "tests/backup/support.h"
#include "tests/bridge/support.h"

namespace orv::test {
namespace {

// Whether the program holds open a file of `folder` that has no name and has received at
// least `bytes`.
bool holds_nameless_file_of(pid_t pid, const fs::path& folder, std::uintmax_t bytes) {
  std::error_code ec;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end; it.increment(ec)) {
    auto target = fs::read_symlink(it->path(), ec).string();
    if (ec || target.rfind(folder.string() + "/", 0) != 0 || target.find("(deleted)") == std::string::npos) continue;
    auto size = fs::file_size(it->path(), ec);
    if (!ec && size >= bytes) return true;
  }
  return false;
}

TEST(CloudBackupKills, AKilledDownloadLeavesNoHalfBackup) {
  FakeServers fake;
  ScopedEnv api("SCHEDULER_API_SERVER", fake.base()), web("ORVANTA_WEB_SERVER", fake.base()),
      no_bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  httplib::Client control("127.0.0.1", fake.port());
  control.Post("/api/v1/auth/register",
               R"({"email":"ayse@okul.tr","password":"parola123","name":"A","institution":"O","phone":"05551234567"})",
               "application/json");
  control.Post("/_control/verify", R"({"email":"ayse@okul.tr"})", "application/json");
  // Far more than arrives before each kill, under the cap.
  fake.script({{"GET /api/bridge/backups/cloud-k",
                {{"body", std::string("SQLite format 3\0", 16)}, {"fill_to", 400u << 20}}}});

  TempDir xdg;
  const fs::path backups = xdg.path() / "brenu-orvanta" / "backups";
  for (int round = 1; round <= 3; ++round) {
    ServedProgram program(xdg.path());
    auto at = program.endpoint();
    ASSERT_TRUE(at);
    ASSERT_NE(invoke(*at, "bridge_login", R"({"email":"ayse@okul.tr","password":"parola123"})").body.find("true"),
              std::string::npos);
    std::thread download([&] { invoke(*at, "bridge_download_backup", R"({"id":"cloud-k","name":"n","createdAt":"c"})"); });
    // The state looked for is a part received.
    EXPECT_TRUE(eventually([&] { return holds_nameless_file_of(program.pid(), backups, std::uintmax_t{1} << 20); }))
        << "round " << round;
    program.end_with(SIGKILL);
    download.join();
    EXPECT_EQ(names_in(backups), std::vector<std::string>{}) << "round " << round;
  }
}

}  // namespace
}  // namespace orv::test
