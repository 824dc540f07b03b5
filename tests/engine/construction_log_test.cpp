// The construction's account in the engine's log: a grid that the stop signal cut short
// breaks no rule with the blocks it left off, so it must say so rather than read clean.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <tuple>

#include "engine/construct.h"
#include "engine/document.h"
#include "engine/pigeon_week.h"
#include "engine/state.h"
#include "support/school_generator.h"

namespace {

std::string note_of(const engine::Model& m, const std::vector<int>& starts) {
  engine::State state(m);
  for (size_t b = 0; b < starts.size(); ++b)
    if (starts[b] >= 0) state.relocate(int(b), starts[b]);
  state.refresh();
  return engine::construction_note(m, starts, state.breakdown());
}

TEST(EngineConstruction, AGridCutShortByTheStopSignalSaysSo) {
  const engine::Model m = engine::build_model(engine::read_document(school_gen::generate({.seed = 3}).dump()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  const std::atomic<bool> stop{true}, go{false};

  const std::vector<int> stopped = engine::construct_by_ejection(m, 1, {deadline, &stop});
  const std::string cut = note_of(m, stopped);
  EXPECT_NE(cut.find("cut short by the stop signal"), std::string::npos) << cut;
  EXPECT_NE(cut.find("blocks unplaced"), std::string::npos) << cut;

  const std::vector<int> whole = engine::construct_by_ejection(m, 1, {deadline, &go});
  const std::string built = note_of(m, whole);
  EXPECT_EQ(built.find("cut short"), std::string::npos) << built;
  EXPECT_EQ(built.rfind("double bookings ", 0), 0u) << built;
}

// The search starts its other streams when a first construction has spent half its
// steps, so a construction that places every block at once must not get there, and one
// that cannot must say so once.
TEST(EngineConstruction, AConstructionThatCannotPlaceEveryBlockSpendsHalfItsStepsOneThatFitsAtOnceDoesNot) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  const std::atomic<bool> go{false};
  const std::tuple<const char*, nlohmann::json, int> cases[] = {
      {"a generated school that fits", school_gen::generate({.seed = 3}), 0},
      {"eleven single hours pairwise sharing a teacher in ten", engine_test::pigeon_week(11), 1},
      {"the same beside twenty classes that fit", engine_test::beside_single_hour_classes(engine_test::pigeon_week(11), 20, 10), 1},
  };
  for (const auto& [name, doc, calls] : cases) {
    SCOPED_TRACE(name);
    const engine::Model m = engine::build_model(engine::read_document(doc.dump()));
    int called = 0;
    engine::ConstructLimits limits{deadline, &go};
    limits.half_spent = [&] { ++called; };
    engine::construct_by_ejection(m, 1, limits);
    EXPECT_EQ(called, calls);
  }
}

}  // namespace
