// The construction's chains of displacements: a week whose ejections alone stall with
// blocks left off on every seed is built whole on some, and weeks where every teacher
// has day rules are built keeping them on some, so the local search and the complete
// method are not needed there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "bench/full_week_school.h"
#include "bench/large_school.h"
#include "core/solver/build_input.h"
#include "engine/construct.h"
#include "engine/document.h"
#include "engine/state.h"
#include "support/app_fixture.h"

namespace {

// Blocks left off, and hard rules the placed ones break.
std::pair<long, long> build(const engine::Model& m, uint64_t seed) {
  const std::atomic<bool> go{false};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  const std::vector<int> starts = engine::construct_by_ejection(m, seed, {deadline, &go});
  engine::State state(m);
  long unplaced = 0;
  for (size_t b = 0; b < starts.size(); ++b) {
    if (starts[b] >= 0) state.relocate(int(b), starts[b]);
    else unplaced += !m.blocks[b].starts.empty();
  }
  state.refresh();
  return {unplaced, state.hard()};
}

// Of construction seeds 1-8 (which take the same steps whatever the machine), those whose
// build places every block and breaks no hard rule.
int seeds_built_whole(const engine::Model& m) {
  int whole = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    const auto [unplaced, hard] = build(m, seed);
    whole += unplaced == 0 && hard == 0;
  }
  return whole;
}

// The ejections alone left 15 to 20 blocks off on each seed.
TEST(EngineChains, AWeekWhoseEjectionsStallWithBlocksOffIsBuiltWholeOnSomeSeed) {
  const engine::Model m = engine::build_model(engine::read_document(
      orv::bench::full_week_school(
          {.classes = 22, .periods = 6, .teacher_load = 36, .teacher_rules = true, .spare_hours = 3, .seed = 1})
          .doc.dump()));
  EXPECT_GE(seeds_built_whole(m), 1);
}

// Every teacher with its fewest days and a daily minimum, as in the real school whose
// builds left those rules to the complete method: the builds keep both on 5 and 3 of the
// seeds (1 and none before the fewest days weighed and the days below a minimum got
// chains on every build).
TEST(EngineChains, WeeksWhereEveryTeacherHasDayRulesAreBuiltKeepingThemOnSomeSeeds) {
  for (const auto& [classes, periods] : {std::pair{16, 5}, std::pair{20, 6}}) {
    SCOPED_TRACE(classes);
    const engine::Model m = engine::build_model(engine::read_document(
        orv::bench::full_week_school({.classes = classes,
                                      .periods = periods,
                                      .teacher_rules = true,
                                      .spare_hours = 3,
                                      .day_rules_everywhere = true,
                                      .seed = 1})
            .doc.dump()));
    EXPECT_GE(seeds_built_whole(m), 3);
  }
}

// The large school, whose lessons keep hours that may stand in any of their blocks: a
// build hands on a grid only once those hours are covered too, mended by chains as the
// days below a minimum are. The builds of seeds 1-8 broke 37 hard rules in all, every one
// an uncovered kept hour, where the chains mended only the short days (and 46 while a
// chain that left the hours short as they were stood even where it uncovered a kept hour);
// the local search then covered them, and on two solver seeds of eighteen it stalled and
// the complete method took a second for what the builds now do in hundredths.
TEST(EngineChains, TheLargeSchoolsBuildsCoverTheKeptHoursThatMayStandInAnyBlock) {
  orv::test::TempDir dir;
  auto school = orv::bench::generate_school(dir.path() / "data", orv::bench::SchoolSize::large());
  ASSERT_TRUE(school.ok());
  auto built = orv::solver::build_solver_input(*school->db.pool, school->schedule_id,
                                               orv::solver::SolveScope::full(), true);
  ASSERT_TRUE(built.ok());
  const engine::Model m =
      engine::build_model(engine::read_document(orv::solver::solver_input_to_json(built->input)));
  for (uint64_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(build(m, seed), std::make_pair(0L, 0L)) << "seed " << seed;
}

}  // namespace
