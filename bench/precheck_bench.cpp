// The pre-check on the large school (80 classes, 200 teachers, about 2,500 weekly lesson
// hours with divisions, co-taught groups, blocked hours and placements), in one run:
// build_solver_input, run_precheck on its input, and the whole precheck_schedule command
// over loopback HTTP (one kept-alive connection), beside the builder's own SQL reads
// stepped raw on one connection (the floor under any command that starts from the
// input). Prints the medians, the ratios to the raw reads and the answer's size. The
// target: the whole command under 100 ms. There is no pass or fail.
//
//   ./build/bench/precheck_bench [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/command_timing.h"
#include "bench/large_school.h"
#include "bench/loopback_app.h"
#include "bench/solver_reads.h"
#include "core/precheck/run.h"
#include "core/solver/build_input.h"

namespace orv {
namespace {

using bench::fail;
using bench::time_ms;
using bench::Timings;

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    const std::int64_t version = school->schedule_id;
    std::printf("large school: %lld lessons, %lld weekly hours, %lld placements, %lld co-taught groups\n",
                static_cast<long long>(school->lessons), static_cast<long long>(school->weekly_hours),
                static_cast<long long>(school->placements), static_cast<long long>(school->lesson_groups));

    bench::LoopbackApp app(dir, school->db.pool);
    const std::string args = "{\"scheduleId\":" + std::to_string(version) + "}";
    std::string answer;
    auto command = [&] { answer = app.post("precheck_schedule", args); };
    auto in_process = [&] { app.invoke("precheck_schedule", args); };

    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    solver::SolverInput input;
    auto build = [&] {
      auto built = solver::build_solver_input(pool, version, solver::SolveScope::full(), false);
      if (!built.ok()) fail("build failed: " + to_diagnostic(built.error()));
      input = std::move(built->input);
    };
    std::size_t issues = 0;
    std::int64_t sink = 0;
    auto precheck = [&] { issues = precheck::run_precheck(input).size(); };
    auto raw = [&] { sink += bench::raw_solver_reads(conn->handle(), version); };

    for (int i = 0; i < 3; ++i) build(), precheck(), in_process(), command(), raw();  // warm every side
    // Interleaved, so that the machine's ups and downs fall on every side alike.
    Timings t_build, t_precheck, t_in_process, t_command, t_raw;
    for (int i = 0; i < runs; ++i) {
      t_build.ms.push_back(time_ms(build));
      t_precheck.ms.push_back(time_ms(precheck));
      t_in_process.ms.push_back(time_ms(in_process));
      t_command.ms.push_back(time_ms(command));
      t_raw.ms.push_back(time_ms(raw));
    }

    const double r = t_raw.median();
    std::printf("%-38s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
    std::printf("%-38s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the builder's 22 reads", r, t_raw.worst(),
                "1.00", static_cast<long long>(sink % 1000));
    std::printf("%-38s %7.3f ms %7.3f ms %8.2f\n", "build_solver_input (full scope)", t_build.median(),
                t_build.worst(), t_build.median() / r);
    std::printf("%-38s %7.3f ms %7.3f ms %8.2f   (%zu issues)\n", "run_precheck", t_precheck.median(),
                t_precheck.worst(), t_precheck.median() / r, issues);
    std::printf("%-38s %7.3f ms %7.3f ms %8.2f\n", "precheck_schedule in process", t_in_process.median(),
                t_in_process.worst(), t_in_process.median() / r);
    std::printf("%-38s %7.3f ms %7.3f ms %8.2f   (answer %zu bytes)\n", "precheck_schedule over loopback HTTP",
                t_command.median(), t_command.worst(), t_command.median() / r, answer.size());
    std::printf("(%d runs; target: the whole command under 100 ms)\n", runs);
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
