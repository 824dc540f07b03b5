// How long the complete method's turns on a chains' stream are: short where the chains
// came close, long where they stall far from a timetable, growing only while the chains
// come no closer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/turns.h"

namespace {

using engine::Elimination;
using engine::TurnSchedule;

constexpr long kClauses = 600000;     // a 30-class school's encoding
constexpr long kPlacements = 200000;  // its blocks at the hours each may start

std::vector<long> turns_for(const std::vector<long>& hard_at_stalls, long clauses = kClauses,
                            long placements = kPlacements) {
  TurnSchedule schedule(placements);
  std::vector<long> out;
  for (long hard : hard_at_stalls) out.push_back(schedule.next(clauses, hard));
  return out;
}

TEST(EngineTurns, ChainsARuleOrTwoShortGetShortTurns) {
  // The real schools' shape: the chains stall a rule or two short, and fresh chains find
  // the timetable after some starts; a long turn, first or later, only holds them up.
  const std::vector<long> t = turns_for({1, 2, 1, 2, 2, 2});
  EXPECT_LE(t[0] * kClauses, long(1e9)) << "about a second's work";
  for (size_t k = 1; k < t.size(); ++k) EXPECT_EQ(t[k], t[0]) << "turn " << k + 1;
}

TEST(EngineTurns, ChainsFarFromATimetableGiveTheSolverALongTurn) {
  // A tight full week: the chains stall a dozen rules short, and the solver finds it.
  EXPECT_GE(turns_for({13}, 65000)[0], 8 * turns_for({2}, 65000)[0]);
  EXPECT_GT(turns_for({13}, 65000)[0], turns_for({7}, 65000)[0]);
  EXPECT_GT(turns_for({7}, 65000)[0], turns_for({2}, 65000)[0]);
}

// With four threads and more, streams beside the chains' run both tunings of the complete
// method from the start: a long turn there only holds the chains from their fresh starts.
TEST(EngineTurns, BesideBothTuningsChainsFarFromATimetableGetTurnsAsLongAsTheirDistance) {
  for (const long hard : {6L, 7L, 13L}) {
    TurnSchedule alone(kPlacements), beside(kPlacements, true);
    const long first_alone = alone.next(kClauses, hard), first_beside = beside.next(kClauses, hard);
    EXPECT_EQ(first_alone, 8 * first_beside) << hard << " rules broken";
    EXPECT_EQ(beside.next(kClauses, hard), 2 * first_beside) << hard << " rules broken, the second turn";
  }
  // Close stalls are short either way.
  TurnSchedule alone(kPlacements), beside(kPlacements, true);
  EXPECT_EQ(beside.next(kClauses, 2), alone.next(kClauses, 2));
}

// Where the chains stall far from a timetable (close ones keep their turns, above).
TEST(EngineTurns, ATurnGrowsOnlyWhileTheChainsComeNoCloser) {
  struct Case {
    const char* name;
    std::vector<long> stalls;
    std::vector<int> growth;  // each turn over the one before
  };
  const Case cases[] = {
      {"no closer", {7, 7, 8}, {2, 2}},
      {"closer each time", {13, 10, 7}, {1, 1}},
      {"closer once", {7, 6, 6}, {1, 2}},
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

// Close: the solver goes without variable elimination and the other streams yield. Only
// on a large encoding: on a small one elimination is cheap and it is what shows a week
// without a timetable impossible soon (eleven lessons pairwise sharing a teacher in ten
// hours, whose chains stall a rule short: 110 placements, 847 clauses).
TEST(EngineTurns, AStallAFewRulesShortOnALargeEncodingIsClose) {
  struct Case {
    long hard, placements;
    bool close;
  };
  const Case cases[] = {{0, kPlacements, true}, {1, kPlacements, true}, {5, kPlacements, true},
                        {6, kPlacements, false}, {13, kPlacements, false}, {1, 20000, true},
                        {0, 110, false},         {1, 110, false},         {5, 2000, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TurnSchedule(c.placements).close(c.hard), c.close)
        << c.hard << " rules broken, " << c.placements << " placements";
}

// There the solver shows the week impossible in a turn or two, and the chains' rounds
// between the large encoding's short turns only hold it up.
TEST(EngineTurns, ChainsARuleShortOnASmallEncodingGiveTheSolverALongerTurn) {
  constexpr long kSmallClauses = 847, kSmallPlacements = 110;
  const std::vector<long> small = turns_for({1, 1}, kSmallClauses, kSmallPlacements);
  const std::vector<long> large = turns_for({1, 1}, kSmallClauses);
  EXPECT_EQ(small[0], 2 * large[0]);
  EXPECT_EQ(small[1], 2 * small[0]);
}

// A stream alone eliminates late on a tight full week (its early rounds cost as much as
// the rest of the search there); beside other streams, and where the chains stall a rule
// short of a timetable that a core of the week may make impossible, it eliminates in
// full; where a large school's chains stalled close, not at all.
TEST(EngineTurns, EliminationFollowsTheEncodingsSizeTheChainsDistanceAndTheStreams) {
  struct Case {
    long placements, hard;
    bool alone;
    Elimination elimination;
  };
  const Case cases[] = {
      {4864, 13, true, Elimination::Late},        {5879, 7, true, Elimination::Late},
      {kPlacements, 13, true, Elimination::Late}, {4864, 13, false, Elimination::Full},
      {kPlacements, 13, false, Elimination::Full}, {110, 1, true, Elimination::Full},
      {132, 13, true, Elimination::Full},         {1110, 1, true, Elimination::Full},
      {4864, 5, true, Elimination::Full},         {kPlacements, 1, true, Elimination::Off},
      {kPlacements, 1, false, Elimination::Off},  {20000, 5, false, Elimination::Off}};
  for (const Case& c : cases)
    EXPECT_EQ(TurnSchedule(c.placements).elimination(c.hard, c.alone), c.elimination)
        << c.hard << " rules broken, " << c.placements << " placements, alone " << c.alone;
}

}  // namespace
