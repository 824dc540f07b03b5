// The program killed (SIGKILL) again and again in the middle of replacing the whole
// placement of a large school and of restoring a snapshot of it: the next start finds
// the version's grid wholly as it was or wholly as written, and an intact database file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include "bench/large_school.h"
#include "core/codec/codec.h"
#include "core/commands/grid/grid_history.h"
#include "support/app_fixture.h"
#include "support/served_program.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIterations = 6;

std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// Every other pair of a flat (id, hour) list, keeping the list's order.
std::vector<std::int64_t> thinned(const std::vector<std::int64_t>& pairs) {
  std::vector<std::int64_t> kept;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if ((i / 2) % 3 != 0) kept.insert(kept.end(), {pairs[i], pairs[i + 1]});
  return kept;
}

// The large school of the benchmarks with its grid as a snapshot, built once; every run
// works on a copy of its data folder.
class KilledGridWrite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    templ_ = new TempDir();
    auto school = bench::generate_school(templ_->path() / "brenu-orvanta", bench::SchoolSize::large());
    ASSERT_TRUE(school.ok()) << to_diagnostic(school.error());
    schedule_ = school->schedule_id;
    auto snapshot = grid_history::get_snapshot(*school->db.pool, schedule_);
    ASSERT_TRUE(snapshot.ok());
    old_ = new GridSnapshot(*snapshot);
  }
  static void TearDownTestSuite() {
    delete old_;
    delete templ_;
  }

  fs::path fresh_copy() {
    runs_.push_back(std::make_unique<TempDir>());
    fs::copy(templ_->path(), runs_.back()->path(), fs::copy_options::recursive);
    return runs_.back()->path();
  }

  // How long the call takes when nothing interrupts it; it must succeed.
  Clock::duration measure(const std::string& name, const std::string& body) {
    const fs::path xdg = fresh_copy();
    ServedProgram p(xdg, xdg / "errors.log");
    auto at = p.endpoint();
    if (!at) return std::chrono::milliseconds(100);
    const auto start = Clock::now();
    Reply r = invoke(*at, name, body);
    const auto took = Clock::now() - start;
    EXPECT_EQ(r.status, 200) << r.body;
    return took;
  }

  // Calls `name` on a fresh copy and kills the program after a random part of `whole`;
  // then starts it again and answers the version's grid, after checking the file.
  GridSnapshot killed_during(const std::string& name, const std::string& body, Clock::duration whole) {
    const fs::path xdg = fresh_copy();
    std::uniform_int_distribution<std::int64_t> pick(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 3 / 2);
    const auto delay = std::chrono::microseconds(pick(random_));
    SCOPED_TRACE(testing::Message() << "killed after " << delay.count() << " us");
    {
      ServedProgram p(xdg, xdg / "errors.log");
      auto at = p.endpoint();
      if (!at) return {};
      std::thread caller([&] { (void)invoke(*at, name, body); });
      std::this_thread::sleep_for(delay);
      p.end_with(SIGKILL);
      caller.join();
    }
    const fs::path database = xdg / "brenu-orvanta" / "brenu-orvanta.db";
    EXPECT_EQ(integrity(database), "ok");
    ServedProgram again(xdg, xdg / "errors.log");
    auto at = again.endpoint();
    EXPECT_TRUE(at) << read_file(xdg / "errors.log");
    if (!at) return {};
    Reply r = invoke(*at, "get_schedule_grid_snapshot", R"({"scheduleId":)" + std::to_string(schedule_) + "}");
    EXPECT_EQ(r.status, 200) << r.body;
    auto grid = codec::read_text<GridSnapshot>(r.body);
    EXPECT_TRUE(grid.ok()) << grid.error();
    again.end_with(SIGTERM);
    EXPECT_EQ(integrity(database), "ok");
    return grid.ok() ? grid.value() : GridSnapshot{};
  }

  static std::string text(const GridSnapshot& s) { return codec::to_compact(s); }

  std::mt19937 random_{std::random_device{}()};
  std::vector<std::unique_ptr<TempDir>> runs_;
  static TempDir* templ_;
  static GridSnapshot* old_;
  static std::int64_t schedule_;
};

TempDir* KilledGridWrite::templ_ = nullptr;
GridSnapshot* KilledGridWrite::old_ = nullptr;
std::int64_t KilledGridWrite::schedule_ = 0;

TEST_F(KilledGridWrite, DuringAReplaceOfTheWholePlacement) {
  GridSnapshot written = *old_;
  written.assignments = thinned(old_->assignments);
  ASSERT_GT(written.assignments.size(), 1000u);
  std::string items = "[";
  for (std::size_t i = 0; i < written.assignments.size(); i += 2)
    items += (i ? ",[" : "[") + std::to_string(written.assignments[i]) + "," +
             std::to_string(written.assignments[i + 1]) + "]";
  const std::string body = R"({"scheduleId":)" + std::to_string(schedule_) + R"(,"items":)" + items + "]}";
  const auto whole = measure("replace_schedule_assignments", body);
  for (int i = 0; i < kIterations; ++i) {
    const std::string got = text(killed_during("replace_schedule_assignments", body, whole));
    EXPECT_TRUE(got == text(*old_) || got == text(written)) << got.substr(0, 200);
  }
}

TEST_F(KilledGridWrite, DuringARestore) {
  GridSnapshot written = *old_;
  written.assignments = thinned(old_->assignments);
  written.class_locks = thinned(old_->class_locks);
  written.teacher_locks = {};
  written.status = old_->status == "draft" ? "solved" : "draft";
  const std::string body =
      R"({"scheduleId":)" + std::to_string(schedule_) + R"(,"snapshot":)" + text(written) + "}";
  const auto whole = measure("restore_schedule_grid", body);
  for (int i = 0; i < kIterations; ++i) {
    const std::string got = text(killed_during("restore_schedule_grid", body, whole));
    EXPECT_TRUE(got == text(*old_) || got == text(written)) << got.substr(0, 200);
  }
}

}  // namespace
}  // namespace orv::test
