// How long the complete method's turns on a chains' stream are: short where the chains
// came close, long where they stall far from a timetable, growing only while the chains
// come no closer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/turns.h"

namespace {

using engine::TurnSchedule;

constexpr long kClauses = 600000;  // a 30-class school's encoding

std::vector<long> turns_for(const std::vector<long>& hard_at_stalls, long clauses = kClauses) {
  TurnSchedule schedule;
  std::vector<long> out;
  for (long hard : hard_at_stalls) out.push_back(schedule.next(clauses, hard));
  return out;
}

TEST(EngineTurns, ChainsARuleOrTwoShortGetShortTurns) {
  // The real schools' shape: the chains stall a rule or two short, and fresh chains find
  // the timetable after some starts; a long first turn only holds them up.
  const std::vector<long> t = turns_for({1, 2, 1, 2});
  EXPECT_LE(t[0] * kClauses, long(1e9)) << "about a second's work";
  for (size_t k = 1; k < t.size(); ++k) EXPECT_EQ(t[k], 2 * t[k - 1]) << "turn " << k + 1;
}

TEST(EngineTurns, ChainsFarFromATimetableGiveTheSolverALongTurn) {
  // A tight full week: the chains stall a dozen rules short, and the solver finds it.
  EXPECT_GE(turns_for({13}, 65000)[0], 8 * turns_for({2}, 65000)[0]);
  EXPECT_GT(turns_for({13}, 65000)[0], turns_for({7}, 65000)[0]);
  EXPECT_GT(turns_for({7}, 65000)[0], turns_for({2}, 65000)[0]);
}

TEST(EngineTurns, ATurnGrowsOnlyWhileTheChainsComeNoCloser) {
  struct Case {
    const char* name;
    std::vector<long> stalls;
    std::vector<int> growth;  // each turn over the one before
  };
  const Case cases[] = {
      {"no closer", {2, 2, 3}, {2, 2}},
      {"closer each time", {5, 4, 2}, {1, 1}},
      {"closer once", {2, 1, 1}, {1, 2}},
  };
  for (const Case& c : cases) {
    const std::vector<long> t = turns_for(c.stalls);
    for (size_t k = 1; k < t.size(); ++k) EXPECT_EQ(t[k], c.growth[k - 1] * t[k - 1]) << c.name << ", turn " << k + 1;
  }
}

TEST(EngineTurns, AFarStallAfterShortTurnsLengthensTheNextAtOnce) {
  const std::vector<long> t = turns_for({1, 12}, 65000);
  EXPECT_EQ(t[1], turns_for({12}, 65000)[0]);
}

// Close: the solver goes without variable elimination and the other streams yield.
TEST(EngineTurns, AStallAFewRulesShortIsClose) {
  struct Case {
    long hard;
    bool close;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{5, true}, Case{6, false}, Case{13, false}})
    EXPECT_EQ(TurnSchedule::close(c.hard), c.close) << c.hard << " rules broken";
}

}  // namespace
