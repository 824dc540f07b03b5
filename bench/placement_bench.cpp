// The placement context of the large school (80 classes, 200 teachers, about 2,500
// weekly lesson hours with divisions, co-taught groups, locks, blocked hours and
// placements), loaded beside the same 17 reads stepped raw on one connection in one read
// transaction, in the same run: each timed alone, then the two in turns (on a loaded
// machine the ratio of the first swings with the load). Then get_lesson_placements for
// the lessons of one class and for every lesson. Prints medians and the load's ratios;
// there is no pass or fail.
//
//   ./build/bench/placement_bench [runs]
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
#include "bench/placement_reads.h"
#include "core/codec/codec.h"
#include "core/commands/grid/lesson_placements.h"
#include "core/commands/grid/placement_context.h"

namespace orv {
namespace {

template <class T>
T or_exit(Result<T> r, const char* what) {
  if (!r.ok()) {
    std::fprintf(stderr, "%s failed: %s\n", what, to_diagnostic(r.error()).c_str());
    std::exit(1);
  }
  return std::move(r).value();
}

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    const std::int64_t schedule = school->schedule_id;
    std::printf("large school: %lld lessons, %lld weekly hours, %lld placements, %lld co-taught groups\n",
                static_cast<long long>(school->lessons), static_cast<long long>(school->weekly_hours),
                static_cast<long long>(school->placements), static_cast<long long>(school->lesson_groups));

    auto conn = or_exit(pool.acquire(), "acquire");
    std::size_t placed = 0;
    const double load = bench::median_ms(runs, [&] {
      placed = grid::count_placements(or_exit(placement_context::load(conn.connection(), schedule), "load"));
    });
    std::int64_t sink = 0;
    const double raw = bench::median_ms(runs, [&] { sink += bench::raw_placement_reads(conn.handle(), schedule); });
    const auto [load_in_turns, raw_in_turns] = bench::medians_in_turns_ms(
        runs,
        [&] { placed = grid::count_placements(or_exit(placement_context::load(conn.connection(), schedule), "load")); },
        [&] { sink += bench::raw_placement_reads(conn.handle(), schedule); });

    const auto all = or_exit(pool.query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id"), "ids");
    const auto one_class = or_exit(
        pool.query_all<std::int64_t>("SELECT id FROM class_subjects WHERE class_id = (SELECT MIN(id) FROM classes)"),
        "class ids");
    std::size_t bytes_one = 0, bytes_all = 0;
    const double query_one = bench::median_ms(runs, [&] {
      bytes_one = or_exit(lesson_placements::get(pool, schedule, one_class), "one class").compact.size();
    });
    const double query_all = bench::median_ms(std::max(1, runs / 4), [&] {
      bytes_all = or_exit(lesson_placements::get(pool, schedule, all), "all").compact.size();
    });

    std::printf("load_placement_context (%zu placements)   median %8.3f ms over %d runs\n", placed, load, runs);
    std::printf("raw SQL, the same 17 reads                median %8.3f ms   (checksum %lld)\n", raw,
                static_cast<long long>(sink % 1000));
    std::printf("ratio load / raw                          %8.2f   (target within 2)\n", raw > 0 ? load / raw : 0.0);
    std::printf("the two in turns: load %.3f ms, raw %.3f ms, ratio %.2f\n", load_in_turns, raw_in_turns,
                raw_in_turns > 0 ? load_in_turns / raw_in_turns : 0.0);
    std::printf("get_lesson_placements, one class (%zu lessons, %zu bytes)  median %8.3f ms   (target under 10)\n",
                one_class.size(), bytes_one, query_one);
    std::printf("get_lesson_placements, all %zu lessons (%zu bytes)        median %8.3f ms\n", all.size(), bytes_all,
                query_all);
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
