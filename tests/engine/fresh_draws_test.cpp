// A build that comes near a timetable and stalls there gives its steps to fresh draws: on
// a real school's week most draws place every block soon, and the one long build that
// stalls a few blocks short would otherwise hand the rest to the local search and the
// complete method, which took seconds there. For the same reason, the search's second
// stream builds too on such a week, rather than run the complete method.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/full_week_school.h"
#include "engine/construct.h"
#include "engine/document.h"
#include "engine/engine_process.h"
#include "engine/pigeon_week.h"
#include "engine/real_schools.h"
#include "support/hang_guard.h"

namespace {

using engine_test::kRealSchools;

std::string school_b() { return engine_test::real_school("school-b.json"); }

// The blocks a construction on `seed` leaves off.
long blocks_left_off(const engine::Model& m, uint64_t seed, engine::ConstructLimits limits) {
  const std::atomic<bool> go{false};
  limits.deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  limits.stop = &go;
  const std::vector<int> starts = engine::construct_by_ejection(m, seed, limits);
  long unplaced = 0;
  for (size_t b = 0; b < starts.size(); ++b) unplaced += starts[b] < 0 && !m.blocks[b].starts.empty();
  return unplaced;
}

// Construction seeds 18, 21 and 23 of school-b take the same steps whatever the machine; one
// long build left 10, 7 and 15 blocks off on them.
TEST(EngineFreshDraws, ARealSchoolsBuildsThatStallNearATimetablePlaceEveryBlock) {
  const std::string text = school_b();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  for (uint64_t seed : {18, 21, 23}) EXPECT_EQ(blocks_left_off(m, seed, {}), 0) << "construction seed " << seed;
}

// A build still farther off after its first share goes on alone, but pauses for fresh
// draws once it comes that near: construction seed 210 of school-b gets there only late,
// and going on alone to the end of its steps it left 15 blocks off.
TEST(EngineFreshDraws, ABuildThatComesNearOnlyLateThenPausesForFreshDraws) {
  const std::string text = school_b();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  int pauses = 0;
  engine::ConstructLimits limits;
  limits.near = [&] { ++pauses; };
  EXPECT_EQ(blocks_left_off(m, 210, limits), 0);
  EXPECT_EQ(pauses, 1);
}

// So too without fresh draws near a timetable early (the search's choice on a small
// encoding): at one thread, school-c's build on solver seed 5 comes that near only after
// three shares, and one fresh draw answers the week with no local search and no turn of the
// complete method. Going on alone it left 8 blocks off, and the complete method took 2.6 s.
TEST(EngineFreshDraws, OnASmallEncodingABuildThatComesNearOnlyLateStillPausesForFreshDraws) {
  const std::string text = engine_test::real_school("school-c.json");
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine_test::Run run =
      engine_test::solve(nlohmann::json::parse(text), {{"SCHED_SEED", "5"}, {"SCHED_THREADS", "1"}}, true);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.answer()["status"], "ok");
  EXPECT_EQ(run.log.find("satisfiability"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(", 0 moves,"), std::string::npos) << run.log;
}

// Where no fresh draw places every block either, the build ends at the paused one's
// placement with the fewest blocks off: construction seed 77 of school-b came within 5
// blocks, and ended 7 off where it ended its steps.
TEST(EngineFreshDraws, ABuildThatPausedNearATimetableEndsAtItsFewestBlocksOff) {
  const std::string text = school_b();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  const long left_off = blocks_left_off(m, 77, {});
  EXPECT_GT(left_off, 0);
  EXPECT_LE(left_off, long(m.blocks.size()) / 100);
}

// Without fresh draws near a timetable early (the search's choice on a small encoding), a
// build that comes that near in its first share is one long build, as it was: construction
// seed 18 of school-b then leaves blocks off, and never pauses.
TEST(EngineFreshDraws, WithoutFreshDrawsABuildNeverPauses) {
  const std::string text = school_b();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  for (const bool fresh : {true, false}) {
    int pauses = 0;
    engine::ConstructLimits limits;
    limits.fresh_draws = fresh;
    limits.near = [&] { ++pauses; };
    EXPECT_EQ(blocks_left_off(m, 18, limits) > 0, !fresh) << "fresh draws " << fresh;
    EXPECT_EQ(pauses, fresh ? 1 : 0) << "fresh draws " << fresh;
  }
}

// At two threads the second stream builds beside the first from the start: a build on
// another draw is what finds a real school's week, and one begun only once stream 0's
// build paused near a timetable (0.13 s on solver seed 4) came later than stream 0's own
// fresh draws as often as not, so two threads were no faster than one. The complete
// method from the start had only taken stream 1's time there (its solver found nothing
// before stream 0's chains, 0.9 s against 0.25 s with stream 1 building).
TEST(EngineFreshDraws, OnARealSchoolsWeekTheSecondStreamBuildsFromTheStart) {
  const std::string text = school_b();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kRealSchools;
  if (engine_test::streams_when_asked_for(2) < 2) GTEST_SKIP() << "one core: one stream";
  const engine_test::Run run =
      engine_test::solve(nlohmann::json::parse(text), {{"SCHED_SEED", "4"}, {"SCHED_THREADS", "2"}}, true);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.answer()["status"], "ok");
  EXPECT_NE(run.log.find("stream 1 built beside stream 0"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("stream 1: satisfiability"), std::string::npos) << run.log;
}

// A week of that size whose first build stays far from a timetable (22 classes in a
// 30-hour week, teachers up to 36 hours) is the complete method's: once stream 0's build
// has spent half its steps, stream 1 runs that method from the start, its own build given
// up. The engine runs until then, however long that takes here, and no longer.
TEST(EngineFreshDraws, WhereTheFirstBuildStaysFarTheSecondStreamTurnsToTheCompleteMethod) {
  if (engine_test::streams_when_asked_for(2) < 2) GTEST_SKIP() << "one core: one stream";
  engine_test::TempFolder tmp;
  const std::string doc = orv::bench::full_week_school({.classes = 22, .days = 5, .periods = 6, .teacher_load = 36}).doc.dump();
  const std::string log_path = tmp.write("engine.log", "");
  const engine_test::Started started = engine_test::start_engine(
      {tmp.write("input.json", doc)}, {{"SCHED_SEED", "1"}, {"SCHED_THREADS", "2"}, {"SCHED_BOOL_MAX_TIME", "600"}},
      log_path);
  ASSERT_GT(started.pid, 0);
  const std::string turned = "stream 1 runs the complete method from the start";
  orv::test::eventually([&] {
    std::ifstream in(log_path);
    return std::string(std::istreambuf_iterator<char>(in), {}).find(turned) != std::string::npos;
  });
  kill(started.pid, SIGKILL);
  const std::string log = engine_test::finish_engine(started).log;
  const size_t half_spent = log.find("stream 0: half the construction's steps spent");
  ASSERT_NE(half_spent, std::string::npos) << log;
  ASSERT_NE(log.find(turned), std::string::npos) << log;
  EXPECT_GT(log.find(turned), half_spent) << log;
}

// Eleven lessons pairwise sharing a teacher in ten hours beside twenty classes that fit:
// the builds come a block short there too, but on so small an encoding the complete method
// soon shows the week impossible, on stream 1 from the start or on stream 0 at its first
// stall, and fresh draws only held both up.
TEST(EngineFreshDraws, OnASmallEncodingTheSecondStreamRunsTheCompleteMethod) {
  const engine_test::Run run = engine_test::solve(
      engine_test::beside_single_hour_classes(engine_test::pigeon_week(11), 20, 10), {{"SCHED_SEED", "1"}}, true);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.answer()["status"], "no_solution") << run.out;
  EXPECT_EQ(run.log.find("stream 1 builds too"), std::string::npos) << run.log;
}

}  // namespace
