// The monthly timesheet, a month lock and the new-school-year reset on the large school
// (200 teachers, about 2,500 weekly lesson hours) in October 2026, 31 days, with a duty
// roster of fifty teachers, twenty teachers absent on a few days each and their lessons
// given to substitutes: building the month (every read and every cell), the lock (the
// month built again inside its write transaction, stored and linked), beside the month's
// own SQL reads stepped raw on one connection; and the reset of every group (the
// automatic backup, the counts and the deletes with their cascades), beside the same
// deletes run raw and rolled back, each run on a school of its own. Prints medians, worst
// runs and the ratios. The target: the month under 100 ms. Then get_puantaj_month of the
// busy months (bench/busy_month.h), which looks up the absences of every given
// substitution's substitute, beside its statements replayed raw. There is no pass or fail.
//
//   ./build/bench/timesheet_bench [runs] [folder to write the busy months' answers to]
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/busy_month.h"
#include "bench/command_timing.h"
#include "bench/raw_reads.h"
#include "bench/temp_school.h"
#include "core/codec/codec.h"
#include "core/commands/backup/backup.h"
#include "core/commands/timesheet/new_year.h"
#include "core/commands/timesheet/puantaj_locks.h"
#include "core/commands/timesheet/puantaj_month.h"

namespace orv {
namespace {

using bench::exec_or_fail;
using bench::fail;
using bench::time_ms;
using bench::Timings;

constexpr const char* kMonth = "2026-10";
constexpr const char* kToday = "2026-10-31";

// The statements of one build of the month, in the order it runs them ("?" is the
// version; the roster is 1).
const char* const kMonthReads[] = {
    "SELECT DISTINCT hour / 100 FROM school_hours",
    "SELECT date, name FROM calendar_days WHERE date >= '2026-10-01' AND date <= '2026-10-31'",
    "SELECT id, effective_from, effective_to FROM schedules WHERE effective_from IS NOT NULL",
    "SELECT id, effective_from, effective_to FROM duty_schedules WHERE effective_from IS NOT NULL",
    "SELECT id, name, code FROM teachers ORDER BY teachers.sort_order IS NULL, teachers.sort_order, "
    "teachers.name COLLATE TR, teachers.id",
    "SELECT class_subject_id, teacher_id FROM teacher_class_subjects",
    "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
    "SELECT DISTINCT week, teacher_id, day FROM duty_assignments WHERE duty_schedule_id = 1",
    "SELECT effective_from, cycle_weeks FROM duty_schedules WHERE id = 1",
    "SELECT id, teacher_id, start_date, end_date, reason, from_period, to_period FROM teacher_absences "
    "WHERE teacher_id IS NOT NULL AND start_date <= '2026-10-31' AND end_date >= '2026-10-01' ORDER BY id",
    "SELECT substitute_teacher_id, date, SUM(hours) FROM substitutions WHERE status = 'assigned' AND "
    "substitute_teacher_id IS NOT NULL AND date >= '2026-10-01' AND date <= '2026-10-31' "
    "GROUP BY substitute_teacher_id, date",
};

const char* const kResetDeletes =
    "DELETE FROM schedules; DELETE FROM duty_schedules; DELETE FROM teacher_class_subjects;"
    "DELETE FROM classroom_class_subjects; DELETE FROM class_subjects; DELETE FROM class_divisions;"
    "DELETE FROM lesson_groups; DELETE FROM class_parallel_links; DELETE FROM classes; DELETE FROM subjects;"
    "DELETE FROM teachers; DELETE FROM classrooms; DELETE FROM duty_locations;";

// A month's worth of duties, absences and substitutions over the large school.
void fill_month(db::DbPool& pool) {
  exec_or_fail(
      pool,
      "INSERT INTO duty_schedules (id, name, effective_from) VALUES (1, 'Nöbet', '2026-09-14');\n"
      "INSERT INTO duty_time_slots (duty_schedule_id, name) VALUES (1, 'Sabah'), (1, 'Öğlen');\n"
      "INSERT INTO duty_locations (name, code) VALUES ('Bahçe', 'BH'), ('Kantin', 'KN'), ('Koridor', 'KR'),"
      " ('Kapı', 'KP'), ('Salon', 'SL');\n"
      "INSERT INTO duty_assignments (duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id)\n"
      "SELECT 1, 0, t.id, (t.id - 1) / 10 % 5, 1 + t.id % 5, 1 + t.id % 2 FROM teachers t WHERE t.id <= 50;\n"
      "INSERT INTO teacher_absences (teacher_id, teacher_label, start_date, end_date, reason)\n"
      "SELECT t.id, t.name, printf('2026-10-%02d', 5 + t.id % 20), printf('2026-10-%02d', 7 + t.id % 20),\n"
      "       substr('RMIGD', 1 + t.id % 5, 1) FROM teachers t WHERE t.id % 10 = 0;\n"
      "INSERT INTO substitutions (absence_id, date, hour, hours, substitute_teacher_id, status)\n"
      "SELECT a.id, a.start_date, 100 * ((julianday(a.start_date) - julianday('2026-10-05') + 0) % 5) + p, 1,\n"
      "       1 + (a.teacher_id + p) % 200, 'assigned'\n"
      "  FROM teacher_absences a, (SELECT 1 AS p UNION ALL SELECT 2 UNION ALL SELECT 3) ps;");
}

int run(int runs) {
  bench::TempSchool temp;
  {
    const bench::GeneratedSchool& school = temp.school();
    db::DbPool& pool = temp.pool();
    const std::int64_t version = temp.version();
    fill_month(pool);
    std::printf("large school: %lld lessons, %lld placements; month %s seen on %s\n",
                static_cast<long long>(school.lessons), static_cast<long long>(school.placements), kMonth, kToday);

    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    std::size_t cells = 0;
    auto month = [&] {
      auto built = puantaj_month::build_puantaj_month(conn->connection(), kMonth, kToday);
      if (!built.ok()) fail("month failed: " + to_diagnostic(built.error()));
      cells = built->teachers.size() * built->days.size();
    };
    auto lock = [&] {
      auto done = puantaj_locks::lock(pool, kMonth, kToday);
      if (!done.ok()) fail("lock failed: " + to_diagnostic(done.error()));
    };
    auto unlock = [&] {
      if (!puantaj_locks::unlock(pool, kMonth).ok()) fail("unlock failed");
    };
    std::int64_t sink = 0;
    auto raw = [&] { sink += bench::raw_reads(conn->handle(), kMonthReads, version); };

    const auto [t_month, t_raw, t_lock] = bench::time_in_turns(runs, {month, raw, lock}, unlock);
    const double r = t_raw.median();
    std::printf("%-44s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
    std::printf("%-44s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the month's 11 reads", r,
                t_raw.worst(), "1.00", static_cast<long long>(sink % 1000));
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (%zu cells)\n", "build_puantaj_month", t_month.median(),
                t_month.worst(), t_month.median() / r, cells);
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f\n", "lock_puantaj_month", t_lock.median(), t_lock.worst(),
                t_lock.median() / r);
  }

  // The reset empties its school: a school of its own for each run.
  Timings t_reset, t_raw_reset;
  const int reset_runs = runs < 3 ? runs : 3;
  NewYearOptions all{true, true, true, true, true, true, true, true, true, true};
  for (int i = 0; i < reset_runs; ++i) {
    const std::filesystem::path data = temp.dir() / ("reset" + std::to_string(i));
    auto school = bench::large_school_or_report(data);
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    fill_month(pool);
    {
      auto conn = pool.acquire();
      if (!conn.ok()) return 1;
      sqlite3* h = conn->handle();
      t_raw_reset.ms.push_back(time_ms([&] {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (sqlite3_exec(h, kResetDeletes, nullptr, nullptr, nullptr) != SQLITE_OK) fail("raw deletes failed");
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
      }));
    }
    t_reset.ms.push_back(time_ms([&] {
      auto done = new_year::reset(pool, data, all);
      if (!done.ok()) fail("reset failed: " + to_diagnostic(done.error()));
    }));
  }
  std::printf("%-44s %7.3f ms %7.3f ms %8s\n", "raw SQL, the reset's deletes (rolled back)", t_raw_reset.median(),
              t_raw_reset.worst(), "1.00");
  std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (backup included)\n", "reset_for_new_year, every group",
              t_reset.median(), t_reset.worst(), t_reset.median() / t_raw_reset.median());
  return 0;
}

// The busy month, seen on its last day, as the dispatcher answers it.
std::string busy_month_answer(db::DbPool& pool) {
  auto month = puantaj_month::get(pool, "2026-11", "2026-11-30");
  if (!month.ok()) fail("month failed: " + to_diagnostic(month.error()));
  return codec::to_compact(*month);
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  const int runs = orv::bench::runs_from(argc, argv, 20);
  if (int failed = orv::run(runs)) return failed;
  orv::bench::time_busy_months(runs, argc > 2 ? argv[2] : "", "get_puantaj_month 2026-11",
                               "puantaj_month", orv::busy_month_answer);
  return 0;
}
