#pragma once
// The busy month of the benchmarks on the large school: November 2026 with hundreds of
// absences over its 21 weekdays and 200 teachers (a quarter of them three days long, a
// quarter of periods 1-3 only, the rest whole days), each given four substitutions on its
// first day, one of them a block of two hours, to teachers of whom some are absent then
// themselves. Both the substitution day and the timesheet read every given substitution
// of the month and look up its substitute's absences, so both grow with the month.
//
// An answer is timed as the dispatcher runs it up to its text, beside the very statements
// it ran (recorded from the program's connections) replayed raw on a connection of the
// benchmark's own; its size and checksum are printed, so that two builds' answers can be
// told apart at a glance, and with a folder named it is written there whole.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/command_timing.h"
#include "bench/raw_sql.h"
#include "bench/temp_school.h"
#include "core/db/pool.h"

namespace orv::bench {

// The numbers of absences of the busy months, with four given substitutions each.
inline constexpr int kBusyAbsences[] = {800, 1600};

// Replaces November's absences and their substitutions by a busy month of `absences`.
inline std::string busy_month_sql(int absences) {
  return "DELETE FROM teacher_absences WHERE start_date >= '2026-11-01' AND start_date <= '2026-11-30';\n"
         "INSERT INTO teacher_absences (teacher_id, teacher_label, start_date, end_date, reason, from_period,"
         " to_period)\n"
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
         std::to_string(absences) +
         "),\n"
         "  a(i, teacher, start) AS (SELECT i, 1 + i * 37 % 200,\n"
         "    date('2026-11-02', '+' || (i % 21 / 5 * 7 + i % 21 % 5) || ' days') FROM n)\n"
         "SELECT t.id, t.name, a.start, CASE WHEN a.i % 4 = 0 THEN date(a.start, '+2 days') ELSE a.start END,\n"
         "       substr('RMIGD', 1 + a.i % 5, 1), CASE WHEN a.i % 4 = 1 THEN 1 END, CASE WHEN a.i % 4 = 1 THEN 3 END\n"
         "  FROM a JOIN teachers t ON t.id = a.teacher ORDER BY a.i;\n"
         "INSERT INTO substitutions (absence_id, date, hour, hours, substitute_teacher_id, status, absent_label,"
         " substitute_label)\n"
         "SELECT a.id, a.start_date,\n"
         "       100 * (CAST(julianday(a.start_date) - julianday('2026-11-02') AS INTEGER) % 7) + p,\n"
         "       CASE WHEN p = 4 THEN 2 ELSE 1 END, s.id, 'assigned', a.teacher_label, s.name\n"
         "  FROM teacher_absences a, (SELECT 1 AS p UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) ps\n"
         "  JOIN teachers s ON s.id = 1 + (a.teacher_id + (17 * p + a.id) % 199) % 200\n"
         " WHERE a.start_date >= '2026-11-01' AND a.start_date <= '2026-11-30' ORDER BY a.id, p;";
}

// FNV-1a of the answer's text.
inline std::uint64_t answer_checksum(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Times `answer` (which gives the answer's text) beside its statements replayed raw on
// `raw_db`, in turns, and prints one line; writes the answer to `keep/<file>` when `keep`
// is not empty.
inline void time_answer_beside_raw(sqlite3* raw_db, int runs, const char* name,
                                   const std::function<std::string()>& answer, const std::filesystem::path& keep,
                                   const std::string& file) {
  std::string text;
  std::vector<RawQuery> raw;
  for (const std::string& sql : statements_of([&] { text = answer(); })) raw.emplace_back(raw_db, sql);
  if (!keep.empty()) std::ofstream(keep / file, std::ios::binary) << text;
  std::size_t sink = 0;
  auto replay = [&] {
    std::string out;
    for (RawQuery& q : raw) q.rows_as_json(out);
    sink += out.size();
  };
  const auto [t_answer, t_raw] = time_in_turns(runs, {[&] { text = answer(); }, replay});
  const double r = t_raw.median();
  std::printf("%-36s %7.3f ms %7.3f ms %7.3f ms %8.2f %9zu  %016llx   (%zu statements)\n", name, t_answer.median(),
              t_answer.worst(), r, t_answer.median() / r, text.size(),
              static_cast<unsigned long long>(answer_checksum(text)), raw.size());
}

// Times `answer` on each busy month of a school of its own, whose connections are all
// recorded from the start; the answers go to `keep/<file_stem>_<absences>.json`.
inline void time_busy_months(int runs, const std::filesystem::path& keep, const char* name,
                             const std::string& file_stem, const std::function<std::string(db::DbPool&)>& answer) {
  start_statement_log();
  TempSchool temp;
  db::DbPool& pool = temp.pool();
  sqlite3* raw_db = open_raw(pool.path().string());
  for (int absences : kBusyAbsences) {
    exec_or_fail(pool, busy_month_sql(absences));
    std::printf("\nbusy November: %d absences, %d given substitutions\n", absences, 4 * absences);
    std::printf("%-36s %10s %10s %10s %8s %9s  %-16s\n", "median of runs", "answer", "worst", "raw", "x raw",
                "bytes", "checksum");
    time_answer_beside_raw(raw_db, runs, name, [&] { return answer(pool); }, keep,
                           file_stem + "_" + std::to_string(absences) + ".json");
  }
  sqlite3_close(raw_db);
}

}  // namespace orv::bench
