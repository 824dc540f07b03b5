// A cancel at each moment of a solve: before it starts, before the engine waits, while
// the engine runs and while the result is being stored. Only a committed apply changes
// the stored timetable.
#include <gtest/gtest.h>

#include <future>

#include "app/solve/full_solve.h"
#include "app/solve/preview_solves.h"
#include "fixture.h"

namespace orv::test {
namespace {

std::future<Result<std::int64_t>> start_solve(SolveSchool& s, RecordingHost* host = nullptr) {
  return std::async(std::launch::async, [&s, host] {
    return solve::run_full_solve(s.pool(), *s.control, 1, solver::SolveScope::full(), std::nullopt,
                                 host ? *host : s.host);
  });
}

// Stops a hanging engine when a test ends early, before its solve's future is waited for.
struct CancelOnExit {
  SolveControl& control;
  ~CancelOnExit() { control.request_cancel(); }
};

TEST(Cancel, BeforeTheSolveStartsItHasNoEffect) {
  SolveSchool s;
  s.place_earlier();
  s.engine.script(answer(answer_ok()));
  s.call("cancel_solve");
  auto r = start_solve(s).get();
  EXPECT_EQ(coded(r), "ok");
  EXPECT_EQ(s.placements(), kGood);
}

TEST(Cancel, BeforeTheEngineWaitsTheRunEndsCancelled) {
  SolveSchool s;
  s.place_earlier();
  s.engine.script(answer(answer_ok()));
  // The host is asked for the version after the flag is cleared, before the engine starts.
  s.host.on_version = [&] { s.control->request_cancel(); };
  auto r = start_solve(s).get();
  EXPECT_EQ(coded(r), "SOLVER_CANCELLED");
  EXPECT_EQ(s.engine.calls().size(), 1u);  // the engine still ran to its end
  EXPECT_EQ(s.host.words(), std::vector<std::string>{"full/cancelled"});
  EXPECT_EQ(s.placements(), kEarlier);
  EXPECT_FALSE(std::filesystem::exists(s.engine.dir() / "last_solver_result.json"));
}

TEST(Cancel, WhileTheEngineRunsItIsStopped) {
  SolveSchool s;
  s.place_earlier();
  s.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[],"softHours":[3]})");
  s.engine.script({{"hang", true}});
  auto running = start_solve(s);
  CancelOnExit guard{*s.control};
  ASSERT_TRUE(eventually([&] { return !s.engine.calls().empty(); }));
  EXPECT_EQ(s.call("cancel_solve").json, "null");
  auto r = running.get();
  EXPECT_EQ(coded(r), "SOLVER_CANCELLED");
  EXPECT_EQ(s.host.words(), std::vector<std::string>{"full/cancelled"});  // no soft pass
  EXPECT_EQ(s.placements(), kEarlier);
  EXPECT_EQ(s.status(), "draft");
  EXPECT_EQ(s.engine.run_files(), std::vector<std::string>{"last_solver_input.json"});
}

TEST(Cancel, WhileTheResultIsStoredNothingIsKept) {
  SolveSchool s;
  s.place_earlier();
  s.engine.script(answer(answer_ok()));
  // Another writer holds the database, so the apply waits for its transaction.
  auto blocker = s.pool().acquire();
  ASSERT_TRUE(blocker.ok());
  ASSERT_TRUE(blocker->exec("BEGIN IMMEDIATE").ok());
  auto running = start_solve(s);
  // The output copy is written once the run has ended: from here on only the apply is left.
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(s.engine.dir() / "last_solver_result.json"); }));
  s.call("cancel_solve");
  ASSERT_TRUE(blocker->exec("ROLLBACK").ok());
  auto r = running.get();
  EXPECT_EQ(coded(r), "SOLVER_CANCELLED");
  EXPECT_EQ(s.host.words(), std::vector<std::string>{"full/ok"});
  EXPECT_EQ(s.placements(), kEarlier);
  EXPECT_EQ(s.status(), "draft");
}

TEST(Cancel, OneCancelStopsEverySolveThatWaits) {
  SolveSchool s;
  s.engine.script({{"hang", true}});
  RecordingHost other;
  auto first = start_solve(s);
  CancelOnExit guard{*s.control};
  ASSERT_TRUE(eventually([&] { return s.engine.calls().size() == 1; }));
  auto second = start_solve(s, &other);
  CancelOnExit second_guard{*s.control};
  ASSERT_TRUE(eventually([&] { return s.engine.calls().size() == 2; }));
  s.call("cancel_solve");
  EXPECT_EQ(coded(first.get()), "SOLVER_CANCELLED");
  EXPECT_EQ(coded(second.get()), "SOLVER_CANCELLED");
}

TEST(Cancel, APreviewWhoseEngineRunsIsStoppedAndReportedCancelled) {
  struct Flow {
    std::string name, event;
    std::function<Status(SolveSchool&)> run;
  };
  const std::vector<Flow> flows = {
      {"partial", "full/cancelled",
       [](SolveSchool& s) -> Status {
         auto r = solve::run_partial_solve(s.pool(), *s.control, 1, solver::SolveScope::full(), s.host);
         if (!r.ok()) return r.error();
         return {};
       }},
      {"compact", "compact/cancelled",
       [](SolveSchool& s) -> Status {
         auto r = solve::run_compact_solve(s.pool(), *s.control, 1, s.host);
         if (!r.ok()) return r.error();
         return {};
       }},
  };
  for (const Flow& f : flows) {
    SCOPED_TRACE(f.name);
    SolveSchool s;
    s.place_earlier();
    s.engine.script({{"hang", true}});
    auto running = std::async(std::launch::async, [&] { return f.run(s); });
    CancelOnExit guard{*s.control};
    ASSERT_TRUE(eventually([&] { return !s.engine.calls().empty(); }));
    s.call("cancel_solve");
    EXPECT_EQ(coded(running.get()), "SOLVER_CANCELLED");
    EXPECT_EQ(s.host.words(), std::vector<std::string>{f.event});
    EXPECT_EQ(s.placements(), kEarlier);
  }
}

// Each solve command asks the engine for its version before it clears the cancel flag; on
// a busy machine that takes seconds, and a Stop pressed meanwhile is for this solve. The
// probe is held until the cancel is in; the engine's answer is read after it ends, so the
// run ends cancelled whatever it answers.
TEST(Cancel, AStopPressedWhileTheEngineIsAskedItsVersionEndsTheSolve) {
  const std::vector<std::pair<std::string, std::string>> commands = {
      {"solve_schedule", R"({"scheduleId":1})"},
      {"solve_schedule_partial", R"({"scheduleId":1})"},
      {"solve_schedule_compact", R"({"scheduleId":1})"},
      {"solve_duty_schedule", R"({"dutyScheduleId":1,"lessonScheduleId":1})"},
  };
  for (const auto& [command, args] : commands) {
    SCOPED_TRACE(command);
    SolveSchool s;
    s.place_earlier();
    s.add_duty_roster();
    const auto gate = s.engine.dir() / "version-gate";
    Json script = answer(answer_ok());
    script["version"] = {{"stdout", R"({"engine_version":"1.0.16"})"}, {"wait_for_file", gate.string()}};
    s.engine.script(script);
    auto solving = s.start(command, args);
    ASSERT_TRUE(eventually([&] { return !s.engine.calls().empty(); }));
    EXPECT_EQ(s.call("cancel_solve").json, "null");
    write_file(gate, "");
    EXPECT_EQ(solving.get().json, R"({"error_code":"SOLVER_CANCELLED"})");
    EXPECT_EQ(s.placements(), kEarlier);
  }
}

TEST(Cancel, ACancelBeforeTheCommandArrivesIsForgotten) {
  SolveSchool s;
  s.place_earlier();
  s.engine.script(answer(answer_ok()));
  s.call("cancel_solve");
  EXPECT_EQ(s.call("solve_schedule", R"({"scheduleId":1})").json, "3");
  EXPECT_EQ(s.placements(), kGood);
}

}  // namespace
}  // namespace orv::test
