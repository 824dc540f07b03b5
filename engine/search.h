#pragma once
// The search: a constructive start that places the most constrained blocks first, then
// simulated annealing with relocate and swap moves, run as one stream per thread.
//
// Determinism: the streams advance in rounds of a fixed number of moves and meet at a
// barrier after each round; only there is a stream's answer taken, always the lowest-
// numbered stream that has one. A given seed and thread count therefore give the same
// answer however the threads are scheduled; only running out of time depends on speed.
#include <cstdint>
#include <vector>

#include "engine/model.h"

namespace engine {

struct SearchOptions {
  uint64_t seed = 1;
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
  long rounds = 0, moves = 0;
  int stream = -1;
  double seconds = 0;
};

SearchResult search(const Model& m, const SearchOptions& opt);

// Takes blocks away from a placement until the rest keeps every hard rule (partial mode).
void drop_until_valid(const Model& m, std::vector<int>& starts);

}  // namespace engine
