// The substitution day and its automatic filling on the large school (80 classes, 200
// teachers, about 2,500 weekly lesson hours) with 20 teachers absent on a Tuesday, the 20
// with the most lessons that day, and a duty roster of ten teachers a day: building the
// day (every read, the rows and the candidates of every row), and fill_substitution_day
// (the day built again inside its write transaction, the pending slots stored and every
// slot given its substitute), beside the day's own SQL reads stepped raw on one connection
// (the floor under any code that reads these rows). The fill starts each run from a day
// without stored slots. Prints medians, worst runs and the ratios. The targets: the day
// under 50 ms, the fill under 200 ms. Then get_substitution_day on a Tuesday of the busy
// months (bench/busy_month.h), whose counts of the month look up the absences of every
// given substitution's substitute, beside its statements replayed raw. There is no pass
// or fail.
//
//   ./build/bench/substitution_bench [runs] [folder to write the busy days' answers to]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/command_timing.h"
#include "bench/absent_day.h"
#include "bench/busy_month.h"
#include "bench/raw_reads.h"
#include "bench/temp_school.h"
#include "core/codec/codec.h"
#include "core/commands/substitution/substitution_day.h"
#include "core/commands/substitution/substitution_fill.h"

namespace orv {
namespace {

using bench::fail;

using bench::kDate;
using bench::kToday;

// The statements of one build of the day, in the order it runs them ("?" is the version).
// The date's own binds are written out; the ordering clauses are the day's.
const char* const kDayReads[] = {
    "SELECT id, name, effective_from, effective_to FROM schedules WHERE effective_from IS NOT NULL AND "
    "effective_from <= '2026-09-15' AND (effective_to IS NULL OR effective_to >= '2026-09-15') "
    "ORDER BY effective_from DESC LIMIT 1",
    "SELECT name FROM calendar_days WHERE date = '2026-09-15'",
    "SELECT ta.* FROM teacher_absences ta LEFT JOIN teachers t ON t.id = ta.teacher_id WHERE ta.start_date <= "
    "'2026-09-15' AND ta.end_date >= '2026-09-15' ORDER BY t.id IS NULL, t.sort_order IS NULL, t.sort_order, "
    "t.name COLLATE TR, t.id, ta.teacher_label COLLATE TR, ta.id",
    "SELECT * FROM substitutions WHERE date = '2026-09-15' ORDER BY hour, id",
    "SELECT cs.id, c.id, c.name, s.id, s.name, g.name, s.group_name FROM class_subjects cs JOIN classes c ON "
    "c.id = cs.class_id JOIN subjects s ON s.id = cs.subject_id LEFT JOIN class_groups g ON g.id = cs.group_id",
    "SELECT id FROM classes ORDER BY classes.sort_order IS NULL, classes.sort_order, classes.name COLLATE TR, "
    "classes.id",
    "SELECT class_subject_id, lesson_group_id FROM lesson_group_members",
    "SELECT substitute_teacher_id, COUNT(*) FROM substitutions WHERE substitute_teacher_id IS NOT NULL AND "
    "status = 'assigned' AND substr(date, 1, 7) = '2026-09' GROUP BY substitute_teacher_id "
    "ORDER BY substitute_teacher_id",
    "SELECT id, name, effective_from, effective_to FROM duty_schedules WHERE effective_from IS NOT NULL AND "
    "effective_from <= '2026-09-15' AND (effective_to IS NULL OR effective_to >= '2026-09-15') "
    "ORDER BY effective_from DESC LIMIT 1",
    "SELECT cycle_weeks, rotation FROM duty_schedules WHERE id = 1",
    "SELECT da.teacher_id, t.name, dl.name, ts.name FROM duty_assignments da JOIN teachers t ON t.id = "
    "da.teacher_id JOIN duty_locations dl ON dl.id = da.duty_location_id JOIN duty_time_slots ts ON ts.id = "
    "da.time_slot_id WHERE da.duty_schedule_id = 1 AND da.week = 0 AND da.day = 1 ORDER BY t.sort_order IS NULL, "
    "t.sort_order, t.name COLLATE TR, t.id, dl.sort_order IS NULL, dl.sort_order, dl.name COLLATE TR, dl.id, ts.id",
    "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
    "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id",
    "SELECT id, name, code FROM teachers ORDER BY teachers.sort_order IS NULL, teachers.sort_order, "
    "teachers.name COLLATE TR, teachers.id",
    "SELECT substitute_teacher_id, hour, hours FROM substitutions WHERE date = '2026-09-15' AND status = "
    "'assigned' AND substitute_teacher_id IS NOT NULL",
    "SELECT teacher_id, hour, kind FROM schedule_blocked_hours WHERE schedule_id = ? AND teacher_id IS NOT NULL",
    "SELECT da.teacher_id FROM duty_assignments da WHERE da.duty_schedule_id = 1 AND da.week = 0 AND da.day = 1",
};

int run(int runs) {
  bench::TempSchool temp;
  const bench::GeneratedSchool& school = temp.school();
  db::DbPool& pool = temp.pool();
  const std::int64_t version = temp.version();
  bench::exec_or_fail(pool, bench::kAbsentDaySql);
  std::printf("large school: %lld lessons, %lld placements; 20 teachers absent on %s\n",
              static_cast<long long>(school.lessons), static_cast<long long>(school.placements), kDate);

  auto conn = pool.acquire();
  if (!conn.ok()) return 1;
  std::size_t rows = 0, candidates = 0;
  auto day = [&] {
    auto built = substitution_day::build_substitution_day(conn->connection(), kDate, kToday);
    if (!built.ok()) fail("day failed: " + to_diagnostic(built.error()));
    rows = built->rows.size();
    candidates = 0;
    for (const auto& r : built->rows) candidates += r.candidates.size();
  };
  FillResult filled;
  auto fill = [&] {
    auto done = substitution_fill::fill_substitution_day(pool, kDate, kToday);
    if (!done.ok()) fail("fill failed: " + to_diagnostic(done.error()));
    filled = *done;
  };
  auto reset = [&] { bench::exec_or_fail(pool, "DELETE FROM substitutions;"); };
  std::int64_t sink = 0;
  auto raw = [&] { sink += bench::raw_reads(conn->handle(), kDayReads, version); };

  const auto [t_day, t_raw, t_fill] = bench::time_in_turns(runs, {day, raw, fill}, reset);
  const double r = t_raw.median();
  std::printf("%-44s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
  std::printf("%-44s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the day's 17 reads", r, t_raw.worst(),
              "1.00", static_cast<long long>(sink % 1000));
  std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (%zu rows, %zu candidates)\n", "build_substitution_day",
              t_day.median(), t_day.worst(), t_day.median() / r, rows, candidates);
  std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (%lld assigned, %lld pending)\n", "fill_substitution_day",
              t_fill.median(), t_fill.worst(), t_fill.median() / r, static_cast<long long>(filled.assigned),
              static_cast<long long>(filled.pending));
  return 0;
}

// A Tuesday of the busy months, seen the day before, as the dispatcher answers it.
std::string busy_day_answer(db::DbPool& pool) {
  auto day = substitution_day::get(pool, "2026-11-17", "2026-11-16");
  if (!day.ok()) fail("day failed: " + to_diagnostic(day.error()));
  return codec::to_compact(*day);
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  const int runs = orv::bench::runs_from(argc, argv, 20);
  if (int failed = orv::run(runs)) return failed;
  orv::bench::time_busy_months(runs, argc > 2 ? argv[2] : "", "get_substitution_day 2026-11-17",
                               "substitution_day", orv::busy_day_answer);
  return 0;
}
