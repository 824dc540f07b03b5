// The grid writes of the large school (80 classes, 200 teachers, about 2,500 weekly
// lesson hours): replacing the whole placement with replace_schedule_assignments,
// restoring a snapshot of the same size with restore_schedule_grid, and deleting every
// placed hour by id with delete_schedule_assignments. Each command body runs on the
// same grid every time (put back by straight SQL between runs), beside the raw
// baseline: the very statements the command ran (recorded from the program's
// connections, their values written in) replayed on a connection of the benchmark's own.
// Prints the medians of the whole call and of the time the write lock was held (from
// "BEGIN IMMEDIATE" to the end of "COMMIT"), and their ratios to raw. There is no pass
// or fail.
//
//   ./build/bench/grid_writes_bench [runs]
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bench/command_timing.h"
#include "bench/large_school.h"
#include "bench/raw_sql.h"
#include "core/commands/grid/assignment_removal.h"
#include "core/commands/grid/grid_history.h"
#include "core/commands/grid/schedule_assignments.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

// What the program's connections ran, and when the last write lock was taken and given
// back. The benchmark's own connection is not watched.
struct Watch {
  std::atomic<bool> logging{false};
  std::mutex mu;
  std::vector<std::string> statements;
  Clock::time_point lock_taken, lock_released;
  sqlite3* raw = nullptr;
} g_watch;

int on_trace(unsigned kind, void*, void* p, void*) {
  auto* stmt = static_cast<sqlite3_stmt*>(p);
  if (sqlite3_db_handle(stmt) == g_watch.raw) return 0;
  const std::string_view sql = sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "";
  if (kind == SQLITE_TRACE_STMT) {
    if (sql == "BEGIN IMMEDIATE") g_watch.lock_taken = Clock::now();
    if (!g_watch.logging) return 0;
    char* text = sqlite3_expanded_sql(stmt);
    if (!text) return 0;
    std::string s = text;
    sqlite3_free(text);
    if (s.starts_with("--")) return 0;  // a trigger's statement: the one that fired it is replayed
    std::lock_guard lock(g_watch.mu);
    g_watch.statements.push_back(std::move(s));
  } else if (kind == SQLITE_TRACE_PROFILE && (sql == "COMMIT" || sql == "ROLLBACK")) {
    g_watch.lock_released = Clock::now();
  }
  return 0;
}

int watch_connection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, on_trace, nullptr);
  return SQLITE_OK;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void exec_raw(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "raw SQL failed: %s\n  %s\n", error ? error : "?", sql.c_str());
    std::exit(1);
  }
}

// The recorded statements, prepared once, stepped to their end on the raw connection
// with every column of every row touched once.
class Replay {
 public:
  Replay(sqlite3* db, const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) bench::fail("raw: " + sql);
      statements_.push_back(st);
      begins_.push_back(sql == "BEGIN IMMEDIATE");
      commits_.push_back(sql == "COMMIT");
    }
  }
  ~Replay() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // (whole time, time from BEGIN IMMEDIATE to after COMMIT)
  std::pair<double, double> run() {
    const auto start = Clock::now();
    Clock::time_point taken = start, released = start;
    for (std::size_t i = 0; i < statements_.size(); ++i) {
      sqlite3_stmt* st = statements_[i];
      if (begins_[i]) taken = Clock::now();
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sink_ += sqlite3_column_int64(st, c);
      sqlite3_reset(st);
      if (commits_[i]) released = Clock::now();
    }
    return {ms(Clock::now() - start), ms(released - taken)};
  }
  std::int64_t sink() const { return sink_; }

 private:
  std::vector<sqlite3_stmt*> statements_;
  std::vector<bool> begins_, commits_;
  std::int64_t sink_ = 0;
};

struct Target {
  std::string name;
  std::function<void()> run;
};

int run(int runs) {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(watch_connection));
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    const std::int64_t schedule = school->schedule_id;
    g_watch.raw = bench::open_raw(pool.path().string());
    sqlite3* raw = g_watch.raw;

    // The grid every run starts from, kept on the raw connection.
    const char* const kTables[] = {"schedule_assignments", "schedule_class_locks", "schedule_teacher_locks",
                                   "schedule_classroom_locks"};
    for (const char* t : kTables) exec_raw(raw, std::string("CREATE TEMP TABLE saved_") + t + " AS SELECT * FROM main." + t);
    exec_raw(raw, "CREATE TEMP TABLE saved_status AS SELECT id, status FROM main.schedules");
    auto put_back = [&] {
      std::string sql = "BEGIN IMMEDIATE;";
      for (const char* t : kTables)
        sql += std::string("DELETE FROM main.") + t + "; INSERT INTO main." + t + " SELECT * FROM saved_" + t + ";";
      sql += "UPDATE main.schedules SET status = (SELECT status FROM saved_status s WHERE s.id = schedules.id); COMMIT;";
      exec_raw(raw, sql);
    };

    const GridSnapshot snapshot = [&] {
      auto s = grid_history::get_snapshot(pool, schedule);
      if (!s.ok()) bench::fail("snapshot: " + to_diagnostic(s.error()));
      return std::move(s).value();
    }();
    std::vector<ScheduleAssignmentInput> items;
    for (std::size_t i = 0; i + 1 < snapshot.assignments.size(); i += 2)
      items.push_back({snapshot.assignments[i], snapshot.assignments[i + 1]});
    std::vector<std::int64_t> ids;
    {
      auto all = pool.query_all<std::int64_t>("SELECT id FROM schedule_assignments WHERE schedule_id = ?", schedule);
      if (!all.ok()) bench::fail("ids");
      ids = *all;
    }
    const std::size_t locks =
        (snapshot.class_locks.size() + snapshot.teacher_locks.size() + snapshot.classroom_locks.size()) / 2;
    std::printf("large school: %lld lessons, %zu placements, %zu locks\n", static_cast<long long>(school->lessons),
                items.size(), locks);

    const std::vector<Target> targets = {
        {"replace_schedule_assignments, every placement",
         [&] {
           auto r = schedule_assignments::replace(pool, schedule, items);
           if (!r.ok()) bench::fail("replace: " + to_diagnostic(r.error()));
         }},
        {"restore_schedule_grid, the same grid",
         [&] {
           auto r = grid_history::restore(pool, schedule, snapshot);
           if (!r.ok()) bench::fail("restore: " + to_diagnostic(r.error()));
         }},
        {"delete_schedule_assignments, every id",
         [&] {
           auto r = assignment_removal::remove_many(pool, ids);
           if (!r.ok() || *r != static_cast<std::int64_t>(ids.size())) bench::fail("delete");
         }},
    };

    std::printf("%-48s %9s %9s %9s %9s %8s %8s\n", "median of runs (ms)", "call", "lock", "raw call", "raw lock",
                "call", "lock");
    for (const Target& t : targets) {
      put_back();
      g_watch.logging = true;
      t.run();
      g_watch.logging = false;
      std::vector<std::string> statements;
      {
        std::lock_guard lock(g_watch.mu);
        statements = std::exchange(g_watch.statements, {});
      }
      Replay replay(raw, statements);
      bench::Timings call, held, raw_call, raw_held;
      for (int i = 0; i < runs; ++i) {
        put_back();
        call.ms.push_back(bench::time_ms(t.run));
        held.ms.push_back(ms(g_watch.lock_released - g_watch.lock_taken));
        put_back();
        const auto [whole, locked] = replay.run();
        raw_call.ms.push_back(whole);
        raw_held.ms.push_back(locked);
      }
      std::printf("%-48s %9.2f %9.2f %9.2f %9.2f %7.2fx %7.2fx  (%zu statements, checksum %lld)\n", t.name.c_str(), call.median(),
                  held.median(), raw_call.median(), raw_held.median(), call.median() / raw_call.median(),
                  held.median() / raw_held.median(), statements.size(), static_cast<long long>(replay.sink() % 1000));
    }
    std::printf("(lock: from BEGIN IMMEDIATE to the end of COMMIT; ratios: the command's median over the raw one)\n");
    sqlite3_close(raw);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  return orv::run(runs < 1 ? 1 : runs);
}
