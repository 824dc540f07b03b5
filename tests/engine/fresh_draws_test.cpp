// A build that comes near a timetable and stalls there gives its steps to fresh draws: on
// a real school's week most draws place every block soon, and the one long build that
// stalls a few blocks short would otherwise hand the rest to the local search and the
// complete method, which took seconds there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/construct.h"
#include "support/build_paths.h"
#include "engine/document.h"

namespace {

const std::filesystem::path kSchools = std::filesystem::path(ORVANTA_SOURCE_DIR) / ".." / "shared" / "schools";

// Construction seeds 18, 21 and 23 of school-b take the same steps whatever the machine; one
// long build left 10, 7 and 15 blocks off on them.
TEST(EngineFreshDraws, ARealSchoolsBuildsThatStallNearATimetablePlaceEveryBlock) {
  const std::filesystem::path file = kSchools / "school-b.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the real schools' weeks are not beside the checkout: " << file;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const engine::Model m = engine::build_model(engine::read_document(text.str()));
  const std::atomic<bool> go{false};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  for (uint64_t seed : {18, 21, 23}) {
    const std::vector<int> starts = engine::construct_by_ejection(m, seed, {deadline, &go});
    long unplaced = 0;
    for (size_t b = 0; b < starts.size(); ++b) unplaced += starts[b] < 0 && !m.blocks[b].starts.empty();
    EXPECT_EQ(unplaced, 0) << "construction seed " << seed;
  }
}

}  // namespace
