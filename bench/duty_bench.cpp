// The duty solve's two halves on the large school (200 teachers, about 2,500 weekly lesson
// hours) with a roster of a 4-week cycle, rotation "day_and_location" with varied days,
// eight locations of two teachers a day and every tenth teacher-day locked: building the
// duty document (the roster and the timetable read in one read transaction, then
// written), beside the same reads stepped raw on one connection; our engine's duty run
// on that document as a child process (start-up included), with the check of its rows;
// and the write of the answer (the rows checked against the document, the cycle and the
// locks read again, the unlocked cells replaced, in one write transaction), beside the
// same write's statements stepped raw. Prints medians and worst runs; there is no pass
// or fail.
//
// Then the rotation over the cycle on generated rosters and on the large school's: with
// fixed weekdays the teachers whose weekdays differ between weeks (the target is none),
// with varied weekdays the weekdays kept twice (none where the cycle allows), and the
// spread of the teachers' duties over the cycle and within a week, each beside the figure
// of the engine before the weekdays became a rule (1.0.16.3, which ranked the fewest
// duties above the weekdays), or beside a given engine's, run on the same documents.
//
//   ./build/bench/duty_bench [runs] [baseline engine]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/command_timing.h"
#include "bench/duty_rosters.h"
#include "bench/raw_reads.h"
#include "bench/temp_school.h"
#include "core/commands/duty/duty_solve_input.h"
#include "core/duty/duty_answer.h"
#include "core/json.h"
#include "core/solver/output.h"

namespace orv {
namespace {

using bench::exec_or_fail;
using bench::fail;

// The document's reads in the order the loader runs them ("?" is the version).
const char* const kDutyReads[] = {
    "SELECT * FROM duty_schedules WHERE id = 1",
    "SELECT no_lesson_days, few_lesson_days, few_lesson_threshold, prefer_long_day, vary_days FROM duty_schedules "
    "WHERE id = 1",
    "SELECT * FROM duty_time_slots WHERE duty_schedule_id = 1 ORDER BY id",
    "SELECT * FROM duty_locations ORDER BY id",
    "SELECT duty_location_id, required_count FROM duty_location_configs WHERE duty_schedule_id = 1 "
    "ORDER BY duty_location_id",
    "SELECT * FROM duty_assignments WHERE duty_schedule_id = 1 AND week < 4 ORDER BY week, teacher_id, day, "
    "time_slot_id",
    "SELECT week, teacher_id, day FROM duty_locks WHERE duty_schedule_id = 1 AND week < 4 ORDER BY week, "
    "teacher_id, day",
    "SELECT id FROM schedules WHERE id = ?",
    "SELECT hour FROM school_hours",
    "SELECT id FROM teachers ORDER BY id",
    "SELECT DISTINCT tcs.teacher_id, sa.hour FROM schedule_assignments sa JOIN teacher_class_subjects tcs ON "
    "tcs.class_subject_id = sa.class_subject_id WHERE sa.schedule_id = ?",
};

std::string run_engine_on(const std::filesystem::path& file, const std::string& engine = SCHEDULER_EXE) {
  const std::string cmd = "'" + engine + "' duty '" + file.string() + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) fail("engine did not start");
  std::string out;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

void step_or_fail(sqlite3_stmt* st) {
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail("raw write failed");
  sqlite3_reset(st);
}

// The write's statements on one connection: the floor under the program's write.
void raw_write(sqlite3* db, const std::vector<solver::DutyCell>& cells, std::int64_t slot) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const char* sql : {"SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = 1",
                          "SELECT week, teacher_id, day FROM duty_locks WHERE duty_schedule_id = 1",
                          "DELETE FROM duty_assignments WHERE duty_schedule_id = 1 AND NOT EXISTS (SELECT 1 FROM "
                          "duty_locks dl WHERE dl.duty_schedule_id = 1 AND dl.week = duty_assignments.week AND "
                          "dl.teacher_id = duty_assignments.teacher_id AND dl.day = duty_assignments.day)"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) fail("raw prepare failed");
    step_or_fail(st);
    sqlite3_finalize(st);
  }
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT OR IGNORE INTO duty_assignments (duty_schedule_id, week, teacher_id, day, "
                     "duty_location_id, time_slot_id) VALUES (1, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  for (const solver::DutyCell& c : cells) {
    sqlite3_bind_int64(insert, 1, c.week);
    sqlite3_bind_int64(insert, 2, c.teacher_id);
    sqlite3_bind_int64(insert, 3, c.day);
    sqlite3_bind_int64(insert, 4, c.location_id);
    sqlite3_bind_int64(insert, 5, slot);
    step_or_fail(insert);
  }
  sqlite3_finalize(insert);
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("raw commit failed");
}

struct RotationCase {
  const char* name;
  duty_rosters::DutyShape shape;
  duty_rosters::Rotation before;  // engine 1.0.16.3 on the same document
};

duty_rosters::Rotation rotation_by(const std::string& engine, const std::filesystem::path& file, const Json& doc) {
  std::ofstream(file, std::ios::binary) << doc.dump();
  const Json answer = Json::parse(run_engine_on(file, engine));
  if (answer["status"] != "ok") fail("engine answered " + answer.dump().substr(0, 200));
  return duty_rosters::rotation_of(doc, answer);
}

void print_rotation(const char* name, const duty_rosters::Rotation& now, const duty_rosters::Rotation& before) {
  auto pair = [](long a, long b) { return std::to_string(a) + " (" + std::to_string(b) + ")"; };
  std::printf("%-50s %9d %11s %11s %9s %11s\n", name, now.teachers, pair(now.unequal_weekdays, before.unequal_weekdays).c_str(),
              pair(now.repeats, before.repeats).c_str(), pair(now.spread, before.spread).c_str(),
              pair(now.week_spread, before.week_spread).c_str());
}

void print_rotation_header(const std::string& baseline) {
  std::printf("\nrotation over the cycle, now (%s)\n", baseline.empty() ? "engine 1.0.16.3" : baseline.c_str());
  std::printf("%-50s %9s %11s %11s %9s %11s\n", "roster", "teachers", "unequal", "repeats", "spread", "week spread");
}

void print_rotations(const std::filesystem::path& dir, const std::string& baseline) {
  using duty_rosters::DutyShape;
  const DutyShape like{.teachers = 10, .weeks = 4, .counts = {1, 1}, .candidate_percent = 100, .marked_percent = 0,
                       .fixed_percent = 0, .spreads = 1, .vary_days = true};
  auto like_with = [&](int teachers, int weeks, std::vector<int> counts) {
    DutyShape s = like;
    s.teachers = teachers, s.weeks = weeks, s.counts = std::move(counts);
    return s;
  };
  const RotationCase cases[] = {
      {"fixed weekdays, 4 weeks, 22 teachers, 120 duties",
       {.teachers = 22, .weeks = 4, .counts = {2, 1, 1, 2}, .fixed_percent = 0, .fixed_days = true, .lessons_every_week = true},
       {18, 12, 83, 8, 3}},
      {"fixed weekdays, 2 weeks with locks, 30 teachers",
       {.teachers = 30, .weeks = 2, .counts = {2, 2, 1}, .fixed_percent = 10, .fixed_days = true, .seed = 2, .lessons_every_week = true},
       {24, 12, 15, 3, 2}},
      {"fixed weekdays, 2 weeks with locks, 26 teachers",
       {.teachers = 26, .weeks = 2, .counts = {2, 1, 1, 2}, .fixed_percent = 8, .fixed_days = true, .seed = 7,
        .lessons_every_week = true},
       {22, 16, 21, 1, 2}},
      {"fixed weekdays, 3 weeks with locks, 25 teachers",
       {.teachers = 25, .weeks = 3, .counts = {2, 2}, .fixed_percent = 4, .fixed_days = true, .seed = 3, .lessons_every_week = true},
       {19, 7, 34, 4, 2}},
      {"varied weekdays, 10 like teachers, 4 weeks", like, {10, 10, 1, 0, 0}},
      {"varied weekdays, 10 like teachers, 5 weeks", like_with(10, 5, {1, 1}), {10, 10, 2, 0, 0}},
      {"varied weekdays, 20 like teachers, 4 weeks", like_with(20, 4, {2, 2}), {20, 20, 1, 0, 0}},
      {"varied weekdays, 15 like teachers, 4 weeks", like_with(15, 4, {2, 1}), {15, 15, 1, 0, 0}},
  };
  print_rotation_header(baseline);
  const std::filesystem::path file = dir / "rotation.json";
  for (const RotationCase& c : cases) {
    const Json doc = duty_rosters::duty_doc(c.shape);
    print_rotation(c.name, rotation_by(SCHEDULER_EXE, file, doc), baseline.empty() ? c.before : rotation_by(baseline, file, doc));
  }
}

int run(int runs, const std::string& baseline) {
  bench::TempSchool temp;
  const std::filesystem::path& dir = temp.dir();
  {
    db::DbPool& pool = temp.pool();
    const std::int64_t version = temp.version();
    exec_or_fail(pool,
                 "INSERT INTO duty_schedules (id, name, cycle_weeks, rotation, vary_days, few_lesson_days,"
                 " no_lesson_days) VALUES (1, 'Nöbet', 4, 'day_and_location', 1, 'last_resort', 'last_resort');\n"
                 "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah'), (1, 'Öğlen');\n"
                 "INSERT INTO duty_locations (name, code) VALUES ('Bahçe', 'BH'), ('Kantin', 'KN'), ('Koridor', 'KR'),"
                 " ('Kapı', 'KP'), ('Salon', 'SL'), ('Kat 1', 'K1'), ('Kat 2', 'K2'), ('Kat 3', 'K3');\n"
                 "INSERT INTO duty_location_configs (duty_schedule_id, duty_location_id, required_count)"
                 " SELECT 1, id, 2 FROM duty_locations;\n"
                 "INSERT INTO duty_locks (duty_schedule_id, week, teacher_id, day)"
                 " SELECT 1, w.value, t.id, d.value FROM teachers t, json_each('[0,1,2,3]') w, json_each('[0,1,2,3,4]') d"
                 " WHERE (t.id * 7 + w.value * 5 + d.value) % 10 = 0;\n"
                 "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id)"
                 " SELECT 1, week, teacher_id, day, 1 + teacher_id % 8, 1 FROM duty_locks WHERE teacher_id % 2 = 0;");

    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    std::string text;
    std::size_t offered = 0;
    duty::DutyInput input;
    auto build = [&] {
      auto in = duty_solve_input::load(pool, 1, version, 7);
      if (!in.ok()) fail("input failed: " + to_diagnostic(in.error()));
      input = std::move(*in);
      text = duty::duty_input_to_json(input);
      offered = 0;
      for (const auto& t : input.teachers) offered += t.days.size();
    };
    std::int64_t sink = 0;
    auto raw = [&] { sink += bench::raw_reads(conn->handle(), kDutyReads, version); };
    const std::filesystem::path file = dir / "last_duty_input.json";
    std::string answer;
    std::vector<DutyAssignmentOut> rows;
    auto engine = [&] {
      answer = run_engine_on(file);
      Json a = Json::parse(answer);
      if (a["status"] != "ok") fail("engine answered " + answer.substr(0, 200));
      rows.clear();
      for (const Json& c : a["assignments"]) rows.push_back({c["teacher_id"], c["day"], c["location_id"]});
      if (!duty::check_duty_answer(input, rows).ok()) fail("engine rows do not fit the document");
    };
    auto write = [&] {
      auto written = duty_solve_input::write_answer(pool, 1, input, rows);
      if (!written.ok()) fail("write failed: " + to_diagnostic(written.error()));
    };

    build();
    std::ofstream(file, std::ios::binary) << text;
    const auto [t_build, t_raw] = bench::time_in_turns(runs, {build, raw});
    const auto [t_engine] = bench::time_in_turns(std::max(1, runs / 4), {engine}, {}, 1);
    // The raw side writes the rows its own way, so each program write starts from the
    // roster the last one left.
    const auto cells = solver::map_duty_assignments(rows, input.weeks);
    const auto [t_write, t_raw_write] =
        bench::time_in_turns(runs, {write, [&] { raw_write(conn->handle(), cells, 1); }}, {}, 1);
    std::printf("large school, 4-week roster: %zu teachers sent, %zu days offered, %zu fixed, document %zu bytes\n",
                input.teachers.size(), offered, input.assigned.size(), text.size());
    const double r = t_raw.median();
    std::printf("%-44s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
    std::printf("%-44s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the document's 11 reads", r,
                t_raw.worst(), "1.00", static_cast<long long>(sink % 1000));
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f\n", "duty document: reads and writing", t_build.median(),
                t_build.worst(), t_build.median() / r);
    std::printf("%-44s %7.3f ms %7.3f ms %8s   (%zu cells)\n", "engine duty run (process) and row check",
                t_engine.median(), t_engine.worst(), "-", rows.size());
    const double rw = t_raw_write.median();
    std::printf("%-44s %7.3f ms %7.3f ms %8s\n", "raw SQL, the write's statements", rw, t_raw_write.worst(), "1.00");
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f\n", "roster write: check, re-reads, replace", t_write.median(),
                t_write.worst(), t_write.median() / rw);

    print_rotations(dir, baseline);
    const Json doc = Json::parse(text);
    // Engine 1.0.16.3 on this document; most weekdays kept twice are the locked cells'.
    const duty_rosters::Rotation before{198, 198, 112, 3, 2};
    print_rotation("varied weekdays, the large school, 4 weeks", rotation_by(SCHEDULER_EXE, file, doc),
                   baseline.empty() ? before : rotation_by(baseline, file, doc));
  }
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) { return orv::run(argc > 1 ? std::atoi(argv[1]) : 20, argc > 2 ? argv[2] : ""); }
