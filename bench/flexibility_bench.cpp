// The flexibility command on the large school (80 classes, 200 teachers, about 2,500
// weekly lesson hours with divisions, co-taught groups, blocked hours and placements), in
// one run: build_solver_input, compute_schedule_flexibility on its result, and the whole
// get_schedule_flexibility command in process and over loopback HTTP (one kept-alive
// connection), beside the builder's own SQL reads stepped raw on one connection. Prints
// the medians, the ratios to the raw reads and the answer's size. The target: the whole
// command under 50 ms, since the rules screen asks it on every painted hour. There is no
// pass or fail.
//
//   ./build/bench/flexibility_bench [runs]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/platform/heap.h"
#include "bench/command_timing.h"
#include "bench/loopback_app.h"
#include "bench/solver_reads.h"
#include "bench/temp_school.h"
#include "core/precheck/flexibility.h"
#include "core/solver/build_input.h"

namespace orv {
namespace {

using bench::fail;

int run(int runs) {
  bench::TempSchool temp;
  {
    const bench::GeneratedSchool& school = temp.school();
    db::DbPool& pool = temp.pool();
    const std::int64_t version = temp.version();
    std::printf("large school: %lld lessons, %lld weekly hours, %lld placements, %lld co-taught groups\n",
                static_cast<long long>(school.lessons), static_cast<long long>(school.weekly_hours),
                static_cast<long long>(school.placements), static_cast<long long>(school.lesson_groups));

    bench::LoopbackApp app(temp.dir(), school.db.pool);
    const std::string args = "{\"scheduleId\":" + std::to_string(version) + "}";
    std::string answer;
    auto over_http = [&] { answer = app.post("get_schedule_flexibility", args); };
    auto in_process = [&] { app.invoke("get_schedule_flexibility", args); };

    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    solver::BuiltSolverInput built;
    auto build = [&] {
      auto b = solver::build_solver_input(pool, version, solver::SolveScope::full(), /*skip_untaught=*/true);
      if (!b.ok()) fail("build failed: " + to_diagnostic(b.error()));
      built = std::move(*b);
    };
    std::size_t rows = 0;
    auto analysis = [&] {
      const auto report = precheck::compute_schedule_flexibility(built.input, built.blocked_breakdown);
      rows = report.teachers.size() + report.classes.size();
    };
    std::int64_t sink = 0;
    auto raw = [&] { sink += bench::raw_solver_reads(conn->handle(), version); };

    const auto [t_build, t_analysis, t_in_process, t_http, t_raw] =
        bench::time_in_turns(runs, {build, analysis, in_process, over_http, raw});

    const double r = t_raw.median();
    std::printf("%-42s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
    std::printf("%-42s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the builder's 22 reads", r, t_raw.worst(),
                "1.00", static_cast<long long>(sink % 1000));
    std::printf("%-42s %7.3f ms %7.3f ms %8.2f\n", "build_solver_input (full, untaught left out)", t_build.median(),
                t_build.worst(), t_build.median() / r);
    std::printf("%-42s %7.3f ms %7.3f ms %8.2f   (%zu rows)\n", "compute_schedule_flexibility", t_analysis.median(),
                t_analysis.worst(), t_analysis.median() / r, rows);
    std::printf("%-42s %7.3f ms %7.3f ms %8.2f\n", "get_schedule_flexibility in process", t_in_process.median(),
                t_in_process.worst(), t_in_process.median() / r);
    std::printf("%-42s %7.3f ms %7.3f ms %8.2f   (answer %zu bytes)\n", "get_schedule_flexibility over loopback HTTP",
                t_http.median(), t_http.worst(), t_http.median() / r, answer.size());
    std::printf("(%d runs; target: the whole command under 50 ms)\n", runs);
  }
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  return orv::run(orv::bench::runs_from(argc, argv, 20));
}
