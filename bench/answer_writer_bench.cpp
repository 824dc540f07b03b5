// The three answers that are mostly their own writing, on the large school (80 classes,
// 200 teachers, about 2,500 weekly lesson hours) with the substitution day of the other
// benchmarks: get_lesson_placements of every lesson and of one class's lessons,
// get_substitution_day with 20 teachers absent, and get_schedule_print_data of every
// teacher and of every class, each run as the dispatcher runs it up to the answer's text,
// in process; beside the very statements each one ran (recorded from the program's
// connections) replayed raw on a connection of the benchmark's own, every row written as
// a JSON object. All sides in turns. Prints medians, worst runs, the ratios to raw and
// the answers' sizes; there is no pass or fail.
//
//   ./build/bench/answer_writer_bench [runs]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/heap.h"
#include "bench/absent_day.h"
#include "bench/command_timing.h"
#include "bench/raw_sql.h"
#include "bench/temp_school.h"
#include "core/codec/codec.h"
#include "core/commands/grid/lesson_placements.h"
#include "core/commands/grid/schedule_sheet.h"
#include "core/commands/substitution/substitution_day.h"

namespace orv {
namespace {

using bench::fail;

template <class T>
T or_fail(Result<T> r, const char* what) {
  if (!r.ok()) fail(std::string(what) + " failed: " + to_diagnostic(r.error()));
  return std::move(r).value();
}

struct Answer {
  const char* name;
  std::function<std::size_t()> text;  // the answer's size
};

int run(int runs) {
  bench::start_statement_log();
  bench::TempSchool temp;
  db::DbPool& pool = temp.pool();
  const std::int64_t version = temp.version();
  bench::exec_or_fail(pool, bench::kAbsentDaySql);
  const auto all = or_fail(pool.query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id"), "ids");
  const auto one_class = or_fail(
      pool.query_all<std::int64_t>("SELECT id FROM class_subjects WHERE class_id = (SELECT MIN(id) FROM classes)"),
      "class ids");
  std::printf("large school: %lld lessons, %lld placements; 20 teachers absent on %s\n",
              static_cast<long long>(temp.school().lessons), static_cast<long long>(temp.school().placements),
              bench::kDate);

  const std::vector<Answer> answers = {
      {"get_lesson_placements, every lesson",
       [&] { return or_fail(lesson_placements::get(pool, version, all), "placements").compact.size(); }},
      {"get_lesson_placements, one class",
       [&] { return or_fail(lesson_placements::get(pool, version, one_class), "placements").compact.size(); }},
      {"get_substitution_day",
       [&] {
         return codec::to_compact(or_fail(substitution_day::get(pool, bench::kDate, bench::kToday), "day")).size();
       }},
      {"get_schedule_print_data, teachers",
       [&] { return or_fail(schedule_sheet::get_print_data(pool, version, "teacher"), "print").compact.size(); }},
      {"get_schedule_print_data, classes",
       [&] { return or_fail(schedule_sheet::get_print_data(pool, version, "class"), "print").compact.size(); }},
  };

  sqlite3* raw_db = bench::open_raw(pool.path().string());
  std::printf("%-40s %10s %10s %10s %8s %11s\n", "median of runs", "answer", "worst", "raw", "x raw", "bytes");
  for (const Answer& a : answers) {
    std::size_t bytes = 0;
    std::vector<bench::RawQuery> raw;
    for (const std::string& sql : bench::statements_of([&] { bytes = a.text(); })) raw.emplace_back(raw_db, sql);
    std::size_t sink = 0;
    auto replay = [&] {
      std::string out;
      for (bench::RawQuery& q : raw) q.rows_as_json(out);
      sink += out.size();
    };
    // The answer of every lesson takes some 100 ms: a quarter of the runs.
    const int n = bytes > 50'000'000 ? std::max(3, runs / 4) : runs;
    const auto [t_answer, t_raw] = bench::time_in_turns(n, {[&] { bytes = a.text(); }, replay});
    const double r = t_raw.median();
    std::printf("%-40s %7.3f ms %7.3f ms %7.3f ms %8.2f %11zu   (%zu statements, %d runs)\n", a.name,
                t_answer.median(), t_answer.worst(), r, t_answer.median() / r, bytes, raw.size(), n);
  }
  sqlite3_close(raw_db);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  return orv::run(orv::bench::runs_from(argc, argv, 20));
}
