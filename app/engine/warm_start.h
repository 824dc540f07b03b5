#pragma once
// The two stores of SolveControl that only the full timetable solve uses: the hash of
// each version's last applied full-scope input (so that an unchanged version starts its
// next solve from its present placements) and the engine's "search" statistics on their
// way from the first pass to its solve event. Each lock is held for one lookup,
// insertion or take.
#include <cstdint>
#include <optional>
#include <string>

#include "app/state/solve_control.h"
#include "core/json.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::engine {

struct WarmStart {
  std::string text;            // the input text to send
  bool current_added = false;  // "current_lesson_hours" were added
  std::optional<std::uint64_t> input_hash;  // of the text as it came in; full scope only
};

// Full scope only: hashes the text; when the version's stored hash matches, the engine
// is at least 1.0.12 and a lesson has current hours, the text gains
// "current_lesson_hours". Other scopes pass the text unchanged and read nothing.
Result<WarmStart> apply_warm_start(SolveControl& control, std::int64_t schedule_id, const solver::SolveScope& scope,
                                   const std::optional<std::string>& engine_version, const solver::SolverInput& input,
                                   std::string text);

// Called after a full-scope solve has been applied; without a hash nothing is stored.
void remember_input_hash(SolveControl& control, std::int64_t schedule_id, std::optional<std::uint64_t> hash);

// Replaces the stored "search" statistics (none empties the store).
void put_search_stats(SolveControl& control, std::optional<Json> search);
// Takes the stored statistics out as {"search": value}, leaving the store empty.
std::optional<Json> take_search_stats(SolveControl& control);

}  // namespace orv::engine
