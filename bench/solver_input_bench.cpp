// build_solver_input on the large school (80 classes, 200 teachers, about 2,500 weekly
// lesson hours with divisions, co-taught groups, blocked hours and placements), beside
// the same 22 SQL reads stepped raw on one connection in one read transaction, in the
// same run; prints both, their ratio, and the time of writing the plain document.
// There is no pass or fail.
//
//   ./build/bench/solver_input_bench [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/large_school.h"
#include "bench/raw_reads.h"
#include "core/solver/build_input.h"

namespace orv {
namespace {

// The builder's statements; "?" is the version.
const char* const kReads[] = {
    "SELECT id FROM schedules WHERE id = ?",
    "SELECT hour FROM school_hours ORDER BY hour",
    "SELECT id, name FROM classes ORDER BY name",
    "SELECT class_id, hour FROM class_hours",
    "SELECT id, name, weekly_hours, pattern, group_name FROM subjects",
    "SELECT id, class_id, subject_id FROM class_subjects",
    "SELECT id, weekly_hours, pattern FROM class_subjects WHERE weekly_hours IS NOT NULL AND pattern IS NOT NULL",
    "SELECT cs.id, cs.group_id, g.division_id, cs.parallel_link_id FROM class_subjects cs LEFT JOIN class_groups g ON g.id = cs.group_id",
    "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id",
    "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id",
    "SELECT id, subject_id FROM lesson_groups",
    "SELECT lesson_group_id, class_subject_id FROM lesson_group_members ORDER BY class_subject_id",
    "SELECT class_id, hour FROM schedule_class_locks WHERE schedule_id = ?",
    "SELECT teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?",
    "SELECT classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?",
    "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
    "SELECT subject_id, pattern_min_gap, split_two_hour_blocks FROM schedule_subject_configs WHERE schedule_id = ?",
    "SELECT subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?",
    "SELECT class_id, subject_id, teacher_id, group_id, hour, kind FROM schedule_blocked_hours WHERE schedule_id = ?",
    "SELECT teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour, split_class_same_teacher_lessons, teacher_min_days, "
    "teacher_max_days, teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour "
    "FROM schedule_teacher_configs WHERE schedule_id = ?",
    "SELECT teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap, split_class_same_teacher_lessons, "
    "split_class_lesson_groups, split_two_hour_blocks, teacher_min_days, teacher_max_days, teacher_weekly_max_free, "
    "teacher_no_consecutive_days, teacher_daily_min_lesson_hour FROM schedule_global_configs WHERE schedule_id = ?",
    "SELECT class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks FROM schedule_class_subject_configs "
    "WHERE schedule_id = ?",
};

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    std::printf("large school: %lld lessons, %lld weekly hours (%lld of class groups' lessons), %lld placements, "
                "%lld co-taught groups\n",
                static_cast<long long>(school->lessons), static_cast<long long>(school->weekly_hours),
                static_cast<long long>(school->group_lessons), static_cast<long long>(school->placements),
                static_cast<long long>(school->lesson_groups));

    std::size_t bytes = 0;
    solver::SolverInput last;
    const double build = bench::median_ms(runs, [&] {
      auto built = solver::build_solver_input(pool, school->schedule_id, solver::SolveScope::full(), false);
      if (!built.ok()) {
        std::fprintf(stderr, "build failed: %s\n", to_diagnostic(built.error()).c_str());
        std::exit(1);
      }
      last = std::move(built->input);
    });
    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    std::int64_t sink = 0;
    const double raw = bench::median_ms(runs, [&] { sink += bench::raw_reads(conn->handle(), kReads, school->schedule_id); });
    const double write = bench::median_ms(runs, [&] { bytes = solver::solver_input_to_json(last).size(); });

    std::printf("build_solver_input (full scope)   median %8.3f ms over %d runs\n", build, runs);
    std::printf("raw SQL, the same 22 reads        median %8.3f ms   (checksum %lld)\n", raw, static_cast<long long>(sink % 1000));
    std::printf("ratio build / raw                 %8.2f\n", raw > 0 ? build / raw : 0.0);
    std::printf("solver_input_to_json              median %8.3f ms, %zu bytes\n", write, bytes);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  if (runs < 1) runs = 1;
  return orv::run(runs);
}
