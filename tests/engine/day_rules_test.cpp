// Teachers' day rules in the construction: a real school's teachers teach at least two
// hours on any day they teach and on no more days than their most, and a build that
// places every block but leaves a day below its minimum is no timetable yet. Handed on
// as it was, the complete method took most of the run to finish it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/construct.h"
#include "engine/document.h"
#include "engine/engine_process.h"
#include "engine/real_schools.h"
#include "engine/state.h"

namespace {

using engine_test::kRealSchools;

std::string school_c() { return engine_test::real_school("school-c.json"); }

// The hard rules a construction on `seed` breaks, blocks left off counting as broken.
std::string broken_by_construction(const engine::Model& m, uint64_t seed, bool fresh_draws = true) {
  const std::atomic<bool> go{false};
  engine::ConstructLimits limits;
  limits.fresh_draws = fresh_draws;
  limits.deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  limits.stop = &go;
  const std::vector<int> starts = engine::construct_by_ejection(m, seed, limits);
  engine::State st(m);
  long unplaced = 0;
  for (size_t b = 0; b < starts.size(); ++b) {
    if (starts[b] >= 0) st.relocate(int(b), starts[b]);
    else unplaced += !m.blocks[b].starts.empty();
  }
  st.refresh();
  if (st.hard() == 0 && unplaced == 0) return "";
  return std::to_string(unplaced) + " blocks off, " + st.breakdown();
}

// Construction seeds of school-c that take the same steps whatever the machine, and
// whose builds placed every block but ended with hours below the day minimums:
// - with fresh draws, seeds 1, 2, 6 and 9 ended there 1-3 hours short, where fresh draws
//   now go on until one keeps every rule;
// - without them near a timetable early (the search's choice on so small an encoding),
//   seeds 2, 9, 11 and 14 ended 1-3 hours short where the chains mended the days only once,
//   and one of seed 2's days, all of it kept blocks, ended the ejections' repair at once;
// - seeds 1, 6 and 15 ended 1-3 hours short where the chains that mend the days weighed an
//   hour short as the ejections weigh it, below a block displaced.
TEST(EngineDayRules, ARealSchoolsBuildsThatLeftDaysBelowTheirMinimumKeepEveryDayRule) {
  const std::string text = school_c();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  const std::pair<uint64_t, bool> cases[] = {{1, true},   {2, true},   {6, true},  {9, true},  {2, false},
                                               {9, false},  {11, false}, {14, false}, {1, false}, {6, false},
                                               {15, false}};
  for (auto [seed, fresh_draws] : cases)
    EXPECT_EQ(broken_by_construction(m, seed, fresh_draws), "") << "construction seed " << seed << ", fresh draws " << fresh_draws;
}

// At one thread, solver seeds of school-c whose first build places every block but leaves
// a day an hour below its minimum are answered by the construction's fresh draws, with no
// local search and no turn of the complete method. Where the search gave so small an
// encoding no fresh draws at all, they went on to the local search and the complete
// method, 1.7-2.4 s in all.
TEST(EngineDayRules, ARealSchoolsBuildsShortOfADayMinimumAreAnsweredByFreshDrawsAtOneThread) {
  const std::string text = school_c();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  for (const char* seed : {"7", "10"}) {
    const engine_test::Run run =
        engine_test::solve(nlohmann::json::parse(text), {{"SCHED_SEED", seed}, {"SCHED_THREADS", "1"}}, true);
    ASSERT_EQ(run.exit_code, 0) << run.log;
    EXPECT_EQ(run.answer()["status"], "ok") << "solver seed " << seed;
    EXPECT_EQ(run.log.find("satisfiability"), std::string::npos) << "solver seed " << seed << "\n" << run.log;
    EXPECT_NE(run.log.find(", 0 moves,"), std::string::npos) << "solver seed " << seed << "\n" << run.log;
  }
}

}  // namespace
