// The construction's chains of displacements: a week whose ejections alone stall with
// blocks left off on every seed is built whole on some, so the local search and the
// complete method are not needed there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "bench/full_week_school.h"
#include "engine/construct.h"
#include "engine/document.h"
#include "engine/state.h"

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

// Construction seeds 1-8 take the same steps whatever the machine. The ejections alone
// left 15 to 20 blocks off on each of them.
TEST(EngineChains, AWeekWhoseEjectionsStallWithBlocksOffIsBuiltWholeOnSomeSeed) {
  const engine::Model m = engine::build_model(engine::read_document(
      orv::bench::full_week_school(
          {.classes = 22, .periods = 6, .teacher_load = 36, .teacher_rules = true, .spare_hours = 3, .seed = 1})
          .doc.dump()));
  int whole = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    const auto [unplaced, hard] = build(m, seed);
    whole += unplaced == 0 && hard == 0;
  }
  EXPECT_GE(whole, 1);
}

}  // namespace
