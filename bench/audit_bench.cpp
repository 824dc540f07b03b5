// The audit on the large school (80 classes, 200 teachers, about 2,500 weekly lesson
// hours with divisions, co-taught groups, blocked hours, locks and placements), in one
// run: build_solver_input and load_placement_context on one connection in one read
// transaction, audit_timetable on their result, and the whole audit_schedule command in
// process and over loopback HTTP (one kept-alive connection), beside the raw baseline:
// the builder's and the loader's SQL reads stepped raw on one connection. Prints the
// medians, the ratios to the raw reads and the answer's size. The target: the whole
// command under 100 ms. There is no pass or fail.
//
//   ./build/bench/audit_bench [runs]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/platform/heap.h"
#include "bench/command_timing.h"
#include "bench/loopback_app.h"
#include "bench/placement_reads.h"
#include "bench/solver_reads.h"
#include "bench/temp_school.h"
#include "core/audit/audit.h"
#include "core/commands/grid/placement_context.h"
#include "core/db/read_snapshot.h"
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
    auto command = [&] { answer = app.post("audit_schedule", args); };
    auto in_process = [&] { app.invoke("audit_schedule", args); };

    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    solver::BuiltSolverInput built;
    grid::PlacementContext ctx;
    auto read = [&] {
      auto snapshot = db::ReadSnapshot::begin(conn->connection());
      if (!snapshot.ok()) fail("begin failed");
      auto b = solver::build_solver_input(conn->connection(), version, solver::SolveScope::full(), true);
      if (!b.ok()) fail("build failed: " + to_diagnostic(b.error()));
      auto c = placement_context::load(conn->connection(), version);
      if (!c.ok()) fail("load failed: " + to_diagnostic(c.error()));
      if (!snapshot->end().ok()) fail("end failed");
      built = std::move(*b);
      ctx = std::move(*c);
    };
    std::size_t findings = 0;
    auto audit = [&] {
      findings = audit::audit_timetable(ctx, built.input, built.untaught_class_subject_ids).findings.size();
    };
    std::int64_t sink = 0;
    auto raw = [&] {
      sink += bench::raw_solver_reads(conn->handle(), version) + bench::raw_placement_reads(conn->handle(), version);
    };

    const auto [t_read, t_audit, t_in_process, t_command, t_raw] =
        bench::time_in_turns(runs, {read, audit, in_process, command, raw});

    const double r = t_raw.median();
    std::printf("%-44s %10s %10s %8s\n", "median of runs", "median", "worst", "x raw");
    std::printf("%-44s %7.3f ms %7.3f ms %8s   (checksum %lld)\n", "raw SQL, the builder's and loader's reads", r,
                t_raw.worst(), "1.00", static_cast<long long>(sink % 1000));
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f\n", "solver input and context, one transaction", t_read.median(),
                t_read.worst(), t_read.median() / r);
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (%zu findings)\n", "audit_timetable", t_audit.median(),
                t_audit.worst(), t_audit.median() / r, findings);
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f\n", "audit_schedule in process", t_in_process.median(),
                t_in_process.worst(), t_in_process.median() / r);
    std::printf("%-44s %7.3f ms %7.3f ms %8.2f   (answer %zu bytes)\n", "audit_schedule over loopback HTTP",
                t_command.median(), t_command.worst(), t_command.median() / r, answer.size());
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
