// Solves that wait on their engines hold none of the runtime's workers: with more of them
// waiting than there are workers, the other commands are still answered, every solve has
// its engine running at once, and one cancel ends them all.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

// The engine runs so far, the version probes left out.
std::size_t engine_runs(const SolveSchool& s) {
  std::size_t n = 0;
  for (const Json& call : s.engine.calls())
    if (call["args"] != Json::array({"--version"})) ++n;
  return n;
}

// Cancels until every solve has answered (within the hang guard), so that a test that fails
// early leaves no engine hanging and no solve behind to start one.
struct CancelUntilAnswered {
  SolveControl& control;
  std::vector<std::future<Answer>>& solves;
  ~CancelUntilAnswered() {
    const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
    for (auto& f : solves)
      while (f.valid() && f.wait_for(100ms) != std::future_status::ready && std::chrono::steady_clock::now() < give_up)
        control.request_cancel();
  }
};

TEST(WaitingSolves, MoreSolvesThanWorkersAllRunWhileOtherCommandsAreAnswered) {
  SolveSchool s;
  s.place_earlier();  // the compaction needs every lesson placed
  s.engine.script({{"hang", true}});
  const char* kinds[] = {"solve_schedule", "solve_schedule_partial", "solve_schedule_compact"};
  const std::size_t n = 4 * s.app().runtime().worker_count();

  std::vector<std::future<Answer>> solves;
  CancelUntilAnswered guard{*s.control, solves};
  for (std::size_t i = 0; i < n; ++i) solves.push_back(s.start(kinds[i % 3], R"({"scheduleId":1})"));
  // None waits for a worker to come free: every engine runs at the same time.
  ASSERT_TRUE(eventually([&] { return engine_runs(s) == n; })) << engine_runs(s) << " of " << n;

  // The engines never end on their own: only a free worker can answer this.
  auto teachers = s.start("list_teachers");
  ASSERT_EQ(teachers.wait_for(kHangGuard), std::future_status::ready);
  EXPECT_EQ(teachers.get().kind, Answer::Resolved);

  EXPECT_EQ(s.call("cancel_solve").json, "null");
  for (auto& f : solves) {
    ASSERT_EQ(f.wait_for(kHangGuard), std::future_status::ready);
    Answer a = f.get();
    EXPECT_EQ(a.kind, Answer::Rejected);
    EXPECT_NE(a.json.find("SOLVER_CANCELLED"), std::string::npos) << a.json;
  }
  EXPECT_EQ(engine_runs(s), n);  // no solve was left to start an engine after the cancel
  EXPECT_EQ(s.placements(), kEarlier);
}

}  // namespace
}  // namespace orv::test
