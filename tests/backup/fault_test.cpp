// The program killed (SIGKILL) in the middle of a backup and of a restore, at a random
// moment, again and again: the next start opens an intact database holding wholly the
// old or wholly the new data, and every backup it lists is one that restores.
#include <chrono>
#include <random>
#include <thread>

#include "backup/support.h"
#include "support/served_program.h"

namespace orv {
namespace {

using namespace test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIterations = 5;

// A data folder with a database large enough that a copy takes a while, the teacher
// "Eski", and one manual backup of it; built once and copied for every run.
class KilledTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    templ_ = new TempDir();
    const fs::path data = templ_->path() / "brenu-orvanta";
    auto pool = db::init_pool(db::database_path(data));
    ASSERT_TRUE(pool.ok());
    ASSERT_TRUE((*pool)->exec("INSERT INTO teachers (name, code) VALUES ('Eski', 'E')").ok());
    // About 8 MB that does not compress, in a table of the schema (a table of its own
    // would make the backup one that no restore accepts): enough that a copy spans many
    // pages and writes, so a kill at a random moment lands inside it.
    ASSERT_TRUE((*pool)
                    ->exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                           "INSERT INTO puantaj_locks (month, locked_through, snapshot) "
                           "SELECT printf('%04d-%02d', 1000 + i / 12, 1 + i % 12), '2000-01-01', randomblob(4000) FROM n")
                    .ok());
    auto made = backup::create_backup(**pool, data, BackupInput{"Eski hali"});
    ASSERT_TRUE(made.ok());
    backup_id_ = made->id;
  }
  static void TearDownTestSuite() {
    delete templ_;
    templ_ = nullptr;
  }

  // A fresh copy of the template as XDG_DATA_HOME.
  fs::path fresh_copy() {
    runs_.push_back(std::make_unique<TempDir>());
    fs::copy(templ_->path(), runs_.back()->path(), fs::copy_options::recursive);
    return runs_.back()->path();
  }

  // How long the call takes when nothing interrupts it.
  Clock::duration measure(const std::string& name, const std::string& body, const std::string& before = "") {
    const fs::path xdg = fresh_copy();
    ServedProgram p(xdg, xdg / "errors.log");
    auto at = p.endpoint();
    if (!at) return std::chrono::seconds(1);
    if (!before.empty()) sql(xdg / "brenu-orvanta" / "brenu-orvanta.db", before);
    auto start = Clock::now();
    Reply r = invoke(*at, name, body);
    EXPECT_EQ(r.status, 200) << r.body;
    return Clock::now() - start;
  }

  // Starts the program, calls `name` and kills the program after `delay`.
  void kill_during(const fs::path& xdg, const std::string& name, const std::string& body,
                   Clock::duration delay, const std::string& before = "") {
    ServedProgram p(xdg, xdg / "errors.log");
    auto at = p.endpoint();
    ASSERT_TRUE(at);
    if (!before.empty()) sql(xdg / "brenu-orvanta" / "brenu-orvanta.db", before);
    std::thread caller([&] { (void)invoke(*at, name, body); });
    std::this_thread::sleep_for(delay);
    p.end_with(SIGKILL);
    caller.join();
  }

  // Starts again: the program must come up; every backup it lists must pass the
  // restore's checks. Answers the listed ids.
  std::vector<std::string> start_again_and_list(const fs::path& xdg) {
    std::vector<std::string> ids;
    ServedProgram p(xdg, xdg / "errors.log");
    auto at = p.endpoint();
    EXPECT_TRUE(at) << read_file(xdg / "errors.log");
    if (!at) return ids;
    Reply listed = invoke(*at, "list_backups");
    EXPECT_EQ(listed.status, 200);
    const fs::path folder = xdg / "brenu-orvanta" / "backups";
    for (const auto& e : Json::parse(listed.body)) {
      const std::string id = e["id"];
      ids.push_back(id);
      EXPECT_TRUE(backup::check_restorable(folder / (id + ".db")).ok()) << "listed but broken: " << id;
      EXPECT_EQ(integrity(folder / (id + ".db")), "ok") << id;
    }
    // The next backup clears what the killed one left.
    EXPECT_EQ(invoke(*at, "create_backup", R"({"input":{"name":"sonra"}})").status, 200);
    for (const auto& name : names_in(folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    int status = p.end_with(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ids;
  }

  std::mt19937 random_{std::random_device{}()};
  std::vector<std::unique_ptr<TempDir>> runs_;
  static TempDir* templ_;
  static std::string backup_id_;
};

TempDir* KilledTest::templ_ = nullptr;
std::string KilledTest::backup_id_;

Clock::duration random_delay(std::mt19937& random, Clock::duration whole) {
  std::uniform_int_distribution<std::int64_t> pick(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  return std::chrono::microseconds(pick(random));
}

TEST_F(KilledTest, DuringABackup) {
  const std::string body = R"({"input":{"name":"yarım"}})";
  const auto whole = measure("create_backup", body);
  for (int i = 0; i < kIterations; ++i) {
    const auto delay = random_delay(random_, whole);
    SCOPED_TRACE(testing::Message() << "killed after " << std::chrono::duration_cast<std::chrono::microseconds>(delay).count()
                                    << " us of " << std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    const fs::path xdg = fresh_copy();
    kill_during(xdg, "create_backup", body, delay);
    auto ids = start_again_and_list(xdg);
    EXPECT_NE(std::find(ids.begin(), ids.end(), backup_id_), ids.end());
    const fs::path database = xdg / "brenu-orvanta" / "brenu-orvanta.db";
    EXPECT_EQ(integrity(database), "ok");
    EXPECT_EQ(teachers_of(database), std::vector<std::string>{"Eski"});
  }
}

TEST_F(KilledTest, DuringARestore) {
  const std::string body = R"({"id":")" + backup_id_ + R"("})";
  const std::string change = "UPDATE teachers SET name = 'Yeni'";
  const auto whole = measure("restore_backup", body, change);
  for (int i = 0; i < kIterations; ++i) {
    const auto delay = random_delay(random_, whole);
    SCOPED_TRACE(testing::Message() << "killed after " << std::chrono::duration_cast<std::chrono::microseconds>(delay).count()
                                    << " us of " << std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    const fs::path xdg = fresh_copy();
    const fs::path data = xdg / "brenu-orvanta";
    kill_during(xdg, "restore_backup", body, delay, change);
    start_again_and_list(xdg);
    const fs::path database = data / "brenu-orvanta.db";
    EXPECT_EQ(integrity(database), "ok");
    auto names = teachers_of(database);
    ASSERT_EQ(names.size(), 1u);
    if (names[0] == "Eski") {
      // The restore was staged: it came only after the automatic backup was complete.
      EXPECT_EQ(teachers_of(data / "backups" / "auto.db"), std::vector<std::string>{"Yeni"});
    } else {
      EXPECT_EQ(names[0], "Yeni");
    }
    EXPECT_FALSE(fs::exists(data / "brenu-orvanta.db.pending"));
  }
}

}  // namespace
}  // namespace orv
