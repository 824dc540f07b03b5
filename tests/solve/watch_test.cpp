// The program's own watch over every engine run: an engine that hangs is stopped, with
// what it started, once the time it keeps to and the grace have passed, whichever solve
// started it and whether or not the caller gave a time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/engine/engine_time.h"
#include "core/duty/duty_input.h"
#include "core/solver/variants.h"
#include "fixture.h"
#include "support/processes.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

// A second of the engine's time lasts a few milliseconds here, and the grace nothing, so
// that a hung engine is stopped within moments.
struct QuickWatch {
  QuickWatch() { engine::set_watch_pace({10ms, 0ms}); }
  ~QuickWatch() { engine::set_watch_pace({}); }
};

struct HungCase {
  std::string name, command, args;
  std::uint64_t keeps_to;  // the seconds the watch goes by
};

TEST(EngineWatch, AHungEngineIsStoppedWithItsTreeAtEveryEntryPoint) {
  const std::vector<HungCase> cases = {
      {"a full solve without a time limit: the engine's default", "solve_schedule", R"({"scheduleId":1})",
       engine::kEngineDefaultSeconds},
      {"a full solve with a time limit", "solve_schedule", R"({"scheduleId":1,"timeLimitSeconds":200})", 200},
      {"a partial solve: the document's budget", "solve_schedule_partial", R"({"scheduleId":1})",
       solver::kPartialBudgetSeconds},
      {"a compacting solve: the document's budget", "solve_schedule_compact", R"({"scheduleId":1})",
       solver::kCompactBudgetSeconds},
      {"a duty solve: the document's budget", "solve_duty_schedule", R"({"dutyScheduleId":1,"lessonScheduleId":1})",
       duty::kDutyTimeLimitSeconds},
  };
  ::unsetenv("SCHED_BOOL_MAX_TIME");
  QuickWatch quick;
  for (const HungCase& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    s.place_earlier();  // every lesson placed, as the compacting solve needs
    s.add_duty_roster();
    s.engine.script({{"helper", "setsid"}, {"hang", true}});
    testing::internal::CaptureStderr();
    Answer a = s.call(c.command, c.args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.kind, Answer::Rejected);
    EXPECT_EQ(a.json, R"({"error_code":"SOLVER_TIMEOUT"})");
    EXPECT_NE(err.find("[solver] no answer within the engine's " + std::to_string(c.keeps_to) +
                       " s and 0 s more; engine stopped\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(s.placements(), kEarlier);
    // Whatever of the engine's tree had started by the stop is gone: the engine itself
    // and the helper it gave a session of its own.
    for (const Json& call : s.engine.calls())
      if (call["args"] != Json::array({"--version"})) {
        EXPECT_TRUE(eventually([&] { return process_ended(std::to_string(call["pid"].get<int>())); }));
      }
    const auto helper = s.engine.record_dir() / "helper.pid";
    if (std::filesystem::exists(helper)) { EXPECT_TRUE(eventually([&] { return process_ended(read_file(helper)); })); }
  }
}

struct PaceCase {
  std::string name;
  engine::EngineTime time;
  std::optional<std::uint64_t> limit;
  std::chrono::milliseconds watch;
};

TEST(EngineWatch, TheWatchGoesByTheTimeTheEngineKeepsTo) {
  ::unsetenv("SCHED_BOOL_MAX_TIME");
  const std::vector<PaceCase> cases = {
      {"a limit passed", engine::EngineTime(std::uint64_t{300}), 300, 330s},
      {"a limit of 0", engine::EngineTime(std::uint64_t{0}), 0, 30s},
      {"no limit: the engine's default", engine::EngineTime(std::nullopt), std::nullopt, 90s},
      {"a budget in the document", engine::EngineTime::in_document(30), std::nullopt, 60s},
      {"a duty document's budget", engine::EngineTime::in_document(10), std::nullopt, 40s},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.time.limit(), c.limit);
    EXPECT_EQ(engine::watch_limit(c.time), c.watch);
  }
  // A limit the program inherited reaches the engine unchanged, and its default with it.
  const std::vector<std::pair<std::string, std::chrono::milliseconds>> inherited = {
      {"500", 530s}, {"2.5", 33s}, {"", 90s}, {"soon", 90s}, {"-4", 90s}};
  for (const auto& [value, watch] : inherited) {
    SCOPED_TRACE("SCHED_BOOL_MAX_TIME=" + value);
    ::setenv("SCHED_BOOL_MAX_TIME", value.c_str(), 1);
    EXPECT_EQ(engine::watch_limit(engine::EngineTime(std::nullopt)), watch);
  }
  ::unsetenv("SCHED_BOOL_MAX_TIME");
}

}  // namespace
}  // namespace orv::test
