#pragma once
// The hard rules as a satisfiability problem, handed to CaDiCaL: a complete method that
// finds a timetable or proves there is none, where the chains and the local search can
// only keep looking.
//
// One variable per block and start of its domain, exactly one per block. Then, per hour:
// at most one block of a class (groups of one division side by side), of a teacher, of a
// classroom; the blocks of a unit on days more than its gap apart; kept hours that may
// stand in any block covered by one; the teachers' daily maximum and minimum, most and
// fewest days and no consecutive days, by totalizers over their busy hours and days. A
// class or teacher whose load equals the hours it can be given must be busy at each of
// them: implied, but it lets the solver see a full week's shape at once.
//
// The soft rules are not written: what this finds goes on to the local search, which
// polishes while keeping every hard rule.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model.h"

namespace engine {

namespace sat_encoding {
struct Written;
}

// Paused: the turn's conflicts ran out (see SatSession); Stopped: the limits did.
enum class SatOutcome { Found, Impossible, Stopped, Paused };

struct SatAnswer {
  SatOutcome outcome = SatOutcome::Stopped;
  std::vector<int> starts;  // per block, when found
  int variables = 0;
  long clauses = 0;
  double build_seconds = 0;
};

// How the solver eliminates variables (see Written in sat_timetable.cpp): in full rounds
// from early on (the solver's own default), in one round once the search is well under way,
// or not at all.
enum class Elimination { Full, Late, Off };

struct SatLimits {
  std::chrono::steady_clock::time_point deadline;
  const std::atomic<bool>* stop = nullptr;
};

// Not for the partial mode (there every block may stay off the grid, see below). `hint`
// (a start per block, -1 for none) sets the solver's first guesses. `expect_found` tunes the solver for finding a timetable rather
// than proving there is none (on full weeks it mostly finds one sooner, though not always).
SatAnswer solve_hard_rules(const Model& m, const std::vector<int>& hint, uint64_t seed, const SatLimits& limits,
                           bool expect_found = false);

// The same search in turns: the hard rules are written once, with the first guesses from
// the first turn's `hint`, and each turn searches on from where the one before stopped
// (what the solver learnt, its own guesses since), for at most `conflicts` conflicts (< 0:
// until the limits); later hints are not taken, since turning the search towards
// another placement each time threw away its headway on full weeks. A stream shares its time
// this way between the solver and its chains: on some schools the solver alone stalls
// where fresh chains soon find a timetable, on full weeks the other way round. Counting
// conflicts, not seconds, keeps a seed's answer the same from run to run. `elimination`
// is chosen before the first clause is written, as the solver takes it only then (see
// TurnSchedule::elimination).
class SatSession {
 public:
  SatSession(const Model& m, uint64_t seed, bool expect_found, Elimination elimination = Elimination::Full);
  ~SatSession();
  SatAnswer turn(const std::vector<int>& hint, long conflicts, const SatLimits& limits);
  // Writes the encoding with `hint` as the first guesses (the first turn does so anyway);
  // false when the limits stopped it.
  bool write(const std::vector<int>& hint, const SatLimits& limits);
  long clauses() const;  // once written

 private:
  const Model& m_;
  uint64_t seed_;
  bool expect_found_;
  Elimination elimination_;
  std::unique_ptr<sat_encoding::Written> written_;
  double build_seconds_ = 0;
};

// The partial mode: from `hint` (a placement that keeps every hard rule but the day
// minimums, -1 for blocks off the grid), asks again and again for one that leaves fewer
// hours off, until none can (`proved`) or the limits run out. `fewest` is what the
// classes' and teachers' own shortfalls leave off at the least: reaching it ends the
// search without a proof by the solver (there, proving is as hard as counting pigeons).
struct PartialAnswer {
  std::vector<int> starts;
  long unplaced = 0, fewest = 0;
  bool proved = false;
};

PartialAnswer place_most_by_hard_rules(const Model& m, const std::vector<int>& hint, uint64_t seed,
                                       const SatLimits& limits);

// Compacting: from the current timetable (which keeps every hard rule, with
// `gaps_before` teacher gap hours), asks again and again for a timetable with fewer
// gaps, until there is none (`proved`: no timetable has fewer) or the limits run out.
// `gaps_of` counts a timetable's gaps. Schools with more gap hours than kMostGapsCounted
// are left as they are: the count's clauses grow with its square.
constexpr long kMostGapsCounted = 400;

struct CompactAnswer {
  std::vector<int> starts;
  long gaps = 0;
  bool proved = false;
};

CompactAnswer compact_by_hard_rules(const Model& m, const std::vector<int>& current, long gaps_before,
                                    long (*gaps_of)(const Model&, const std::vector<int>&), uint64_t seed,
                                    const SatLimits& limits);

}  // namespace engine
