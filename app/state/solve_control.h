#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/json.h"

namespace orv {

// The solve-control state, managed as `control`: the cancel signal of a running solve, the
// input hash of the last successful solve per timetable version, and the statistics of the
// last engine run. The solve commands give it its behaviour; it starts empty.
class SolveControl {
 public:
  // Cancel flag and its wake-up: a waiting solve sleeps on `wake` until `cancelled`.
  std::atomic<bool> cancelled{false};
  std::mutex wake_mu;
  std::condition_variable wake;

  // Timetable version id -> input hash of its last successful solve.
  std::mutex hashes_mu;
  std::map<std::int64_t, std::string> last_input_hash;

  // The "search" object of the last engine run.
  std::mutex stats_mu;
  std::optional<Json> last_engine_stats;
};

}  // namespace orv
