// The pre-check on the large school (80 classes, 200 teachers, about 2,500 weekly lesson
// hours with divisions, co-taught groups, blocked hours and placements), in one run:
// build_solver_input, run_precheck on its input, and the whole precheck_schedule command
// over loopback HTTP (one kept-alive connection), beside the builder's own SQL reads
// stepped raw on one connection (the floor under any command that starts from the
// input). Prints the medians, the ratios to the raw reads and the answer's size. The
// target: the whole command under 100 ms. There is no pass or fail.
//
//   ./build/bench/precheck_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/heap.h"
#include "bench/command_timing.h"
#include "bench/loopback_app.h"
#include "bench/solver_reads.h"
#include "bench/temp_school.h"
#include "core/precheck/run.h"
#include "core/precheck/teacher_day_model.h"
#include "core/precheck/teacher_supply.h"
#include "core/solver/build_input.h"

namespace orv {
namespace {

using bench::fail;
using bench::time_ms;
using bench::Timings;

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

    const auto [t_build, t_precheck, t_in_process, t_command, t_raw] =
        bench::time_in_turns(runs, {build, precheck, in_process, command, raw});

    // Each phase of the run, medians over as many runs again.
    std::vector<std::vector<double>> phase_ms;
    precheck::PrecheckProfile profile;
    for (int i = 0; i < runs; ++i) {
      profile = {};
      precheck::run_precheck(input, &profile);
      phase_ms.resize(profile.phases.size());
      for (std::size_t p = 0; p < profile.phases.size(); ++p) phase_ms[p].push_back(profile.phases[p].ms);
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
    for (std::size_t p = 0; p < phase_ms.size(); ++p) {
      const Timings t{phase_ms[p]};
      std::printf("  phase %-30s %7.3f ms %7.3f ms %8.2f\n", std::string(profile.phases[p].phase).c_str(),
                  t.median(), t.worst(), t.median() / r);
    }
    std::printf("  day-fit cache hits: %lld\n", static_cast<long long>(profile.counters.day_fit_cache_hits));

    // The supply check runs only on an otherwise empty list, which the large school does
    // not give: its flow counts for the whole week and for every single day, timed apart.
    {
      const precheck::PrecheckIndex index = precheck::index_solver_input(input);
      const precheck::CandidateHourMap usable = precheck::candidate_hours_by_lesson(index);
      precheck::SupplyCount week_count;
      const double week_ms = time_ms([&] {
        week_count = precheck::count_teacher_supply(input, usable, index.school_hours, nullptr, nullptr);
      });
      double days_ms = 0;
      for (std::int64_t day = 0; day < 7; ++day) {
        precheck::HourSet window;
        for (std::int64_t h : input.school_hours)
          if (h / 100 == day) window.insert(h);
        if (window.empty()) continue;
        days_ms += time_ms([&] { precheck::count_teacher_supply(input, usable, index.school_hours, &window, nullptr); });
      }
      std::printf("  supply count: whole week %7.3f ms (need %lld, avail %lld), single days %7.3f ms\n", week_ms,
                  static_cast<long long>(week_count.need), static_cast<long long>(week_count.avail), days_ms);
    }

    // The teacher day model, and one search per teacher with every day rule on.
    std::optional<precheck::TeacherDayModel> model;
    Timings t_model;
    for (int i = 0; i < runs; ++i) t_model.ms.push_back(time_ms([&] { model = precheck::build_teacher_day_model(input); }));
    if (model) {
      std::int64_t solutions = 0, visited = 0, capped = 0;
      const precheck::DayLoadRules every{true, true, true, true, true};
      const double search_ms = time_ms([&] {
        for (const auto& teacher : model->teachers) {
          const precheck::DayLoadSearch s = precheck::search_day_loads(*model, teacher, every, 200'000);
          visited += s.visited;
          if (s.solutions) solutions += static_cast<std::int64_t>(s.solutions->size() / model->days.size());
          else ++capped;
        }
      });
      std::printf("  teacher day model %7.3f ms median, %7.3f ms worst; searches %7.3f ms\n", t_model.median(),
                  t_model.worst(), search_ms);
      std::printf("  %zu teachers: %.1f solutions per teacher, %lld nodes visited, %lld over limit or budget\n",
                  model->teachers.size(), static_cast<double>(solutions) / static_cast<double>(model->teachers.size()),
                  static_cast<long long>(visited), static_cast<long long>(capped));
    }
    std::printf("(%d runs; target: the whole command under 100 ms)\n", runs);
  }
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  return orv::run(orv::bench::runs_from(argc, argv, 20));
}
