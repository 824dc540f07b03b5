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
#include "bench/solver_reads.h"
#include "core/solver/build_input.h"

namespace orv {
namespace {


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
    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    std::int64_t sink = 0;
    // Interleaved, so that the machine's ups and downs fall on both sides alike.
    std::vector<double> build_ms, raw_ms;
    for (int i = 0; i < runs; ++i) {
      build_ms.push_back(bench::median_ms(1, [&] {
        auto built = solver::build_solver_input(pool, school->schedule_id, solver::SolveScope::full(), false);
        if (!built.ok()) {
          std::fprintf(stderr, "build failed: %s\n", to_diagnostic(built.error()).c_str());
          std::exit(1);
        }
        last = std::move(built->input);
      }));
      raw_ms.push_back(bench::median_ms(1, [&] { sink += bench::raw_solver_reads(conn->handle(), school->schedule_id); }));
    }
    std::sort(build_ms.begin(), build_ms.end());
    std::sort(raw_ms.begin(), raw_ms.end());
    const double build = build_ms[build_ms.size() / 2], raw = raw_ms[raw_ms.size() / 2];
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
