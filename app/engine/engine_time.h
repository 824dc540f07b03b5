#pragma once
// How long one engine run may take, and the program's own watch over it.
//
// The engine keeps to a time itself: the limit passed in SCHED_BOOL_MAX_TIME, else the
// budget its input document names (the previews, the duty roster), else its own default
// (SCHED_BOOL_MAX_TIME as the program inherited it, or kEngineDefaultSeconds). Every run
// is watched: an engine still running when that time and the grace have passed (it
// ignored its limit, or hangs) is stopped with everything it started, and the run fails
// with SOLVER_TIMEOUT. Without the watch a hung engine held its solve until a cancel.
#include <chrono>
#include <cstdint>
#include <optional>

namespace orv::engine {

// The engine's own limit when neither the environment nor the document gives one.
inline constexpr std::uint64_t kEngineDefaultSeconds = 60;
// What an engine at its limit is given to write its answer and exit.
inline constexpr std::chrono::seconds kEngineTimeGrace{30};

class EngineTime {
 public:
  // A limit passed to the engine as SCHED_BOOL_MAX_TIME.
  EngineTime(std::uint64_t limit_seconds) : limit_(limit_seconds), keeps_to_(limit_seconds) {}  // NOLINT
  // No limit passed: the engine keeps to its default.
  EngineTime(std::nullopt_t) : keeps_to_(inherited_or_default()) {}  // NOLINT
  EngineTime(std::optional<std::uint64_t> limit_seconds)  // NOLINT
      : EngineTime(limit_seconds ? EngineTime(*limit_seconds) : EngineTime(std::nullopt)) {}
  // No limit passed: the document carries the engine's budget.
  static EngineTime in_document(std::uint64_t budget_seconds) { return EngineTime(std::nullopt, budget_seconds); }

  // The value of SCHED_BOOL_MAX_TIME, when the run sets it.
  std::optional<std::uint64_t> limit() const { return limit_; }
  // The seconds the engine is expected to keep to.
  std::uint64_t keeps_to() const { return keeps_to_; }

 private:
  EngineTime(std::optional<std::uint64_t> limit, std::uint64_t keeps_to) : limit_(limit), keeps_to_(keeps_to) {}
  static std::uint64_t inherited_or_default();

  std::optional<std::uint64_t> limit_;
  std::uint64_t keeps_to_;
};

// How long the watch lets a run take: the engine's time and the grace.
std::chrono::milliseconds watch_limit(const EngineTime& time);

// The watch's pace, process-wide: the length of one second of the engine's time, and the
// grace. Only tests change it, so that a hung engine is stopped within moments.
struct WatchPace {
  std::chrono::milliseconds second{1000};
  std::chrono::milliseconds grace = kEngineTimeGrace;
};
void set_watch_pace(WatchPace pace);
WatchPace watch_pace();

}  // namespace orv::engine
