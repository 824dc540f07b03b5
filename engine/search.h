#pragma once
// The search: ejection chains build a first timetable (see construct.h), then simulated
// annealing with relocate and swap moves mends what is left and polishes the soft rules.
// Each thread runs a stream of its own, with its own draw of the chains: the first
// stream with a complete answer ends a plain solve; while polishing, the streams share
// the best answer, and a stream behind it now and then goes on from it. The model is
// built once and read by every stream. Stream 0 runs alone until it has searched on from
// its first timetable a while, so a school solved at once never starts the others, but
// for stream 1 on a large encoding (the real schools'), which builds beside it from the
// start: there a build on another draw finds most weeks. A stream whose chains stay stuck
// hands the hard rules to a complete method (a satisfiability solver, see
// sat_timetable.h) with its best placement as the first guesses, for a turn: when the
// turn runs out it goes back to fresh chains, and at the next stall the solver goes on
// where it stopped, for as long as turns.h says (the closer the chains came, the
// shorter). The odd streams run that method from the start (with no bound), which also
// proves an impossible school early, but for stream 1 where stream 0's first build pauses
// near a timetable (see construct.h): there fresh chains find it, and stream 1 builds
// too. With the chains alone (no complete method), a stuck stream starts over from fresh
// chains. Compacting runs the complete method on stream 0 from the
// current timetable; so does the partial mode, alone, from what the chains built, to
// place as many hours as can be.
//
// Determinism: with one thread a given seed gives the same answer; with more, which
// stream finishes first depends on how the threads are scheduled.
#include <cstdint>
#include <vector>

#include "engine/model.h"

namespace engine {

// Which methods the threads run: the portfolio (as above), or one of them alone.
enum class Method { Portfolio, Chains, Complete };

struct SearchOptions {
  uint64_t seed = 1;
  Method method = Method::Portfolio;
  int threads = 1;
  double seconds = 60;
  // Keep improving the soft rules after the first complete answer (soft pass, compacting).
  bool polish = false;
};

struct SearchResult {
  bool complete = false;      // every block placed and every hard rule kept
  std::vector<int> starts;    // per block; -1 where a block could not be placed (partial)
  long hard = 0, soft = 0;
  long gaps_before = 0, gaps_after = 0;
  bool optimal = false;  // compacting: no timetable has fewer gaps; partial: none places more (proved)
  long fewest_unplaced = 0;  // partial: hours no timetable can place
  long rounds = 0, moves = 0;
  int stream = -1;
  double seconds = 0;
};

SearchResult search(const Model& m, const SearchOptions& opt);

// Takes blocks away from a placement until the rest keeps every hard rule (partial mode).
void drop_until_valid(const Model& m, std::vector<int>& starts);

}  // namespace engine
