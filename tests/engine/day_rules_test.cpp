// Teachers' day rules in the construction: a real school's teachers teach at least two
// hours on any day they teach and on no more days than their most, and a build that
// places every block but leaves a day below its minimum is no timetable yet. Handed on
// as it was, the complete method took most of the run to finish it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/construct.h"
#include "engine/document.h"
#include "engine/state.h"
#include "support/build_paths.h"

namespace {

const std::filesystem::path kSchools = std::filesystem::path(ORVANTA_SOURCE_DIR) / ".." / "shared" / "schools";

// School-c's week, or empty where the real schools are not beside the checkout.
std::string school_c() {
  std::ifstream in(kSchools / "school-c.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The hard rules a construction on `seed` breaks, blocks left off counting as broken.
std::string broken_by_construction(const engine::Model& m, uint64_t seed) {
  const std::atomic<bool> go{false};
  engine::ConstructLimits limits;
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

// Construction seeds 6 and 16 of school-c take the same steps whatever the machine: their
// builds placed every block and ended there with 1 and 3 hours below the day minimums,
// where fresh draws went on to keep every rule.
TEST(EngineDayRules, ARealSchoolsBuildsThatLeftDaysBelowTheirMinimumKeepEveryDayRule) {
  const std::string text = school_c();
  if (text.empty()) GTEST_SKIP() << "the real schools' weeks are not beside " << kSchools;
  const engine::Model m = engine::build_model(engine::read_document(text));
  for (uint64_t seed : {6, 16}) EXPECT_EQ(broken_by_construction(m, seed), "") << "construction seed " << seed;
}

}  // namespace
