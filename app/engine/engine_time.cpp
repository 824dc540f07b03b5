#include "app/engine/engine_time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace orv::engine {
namespace {

std::atomic<std::int64_t> pace_second_ms{1000};
std::atomic<std::int64_t> pace_grace_ms{std::chrono::milliseconds(kEngineTimeGrace).count()};

}  // namespace

// Read as the engine reads it: a number of seconds, fractions allowed; anything else is
// no limit at all.
std::uint64_t EngineTime::inherited_or_default() {
  const char* value = std::getenv("SCHED_BOOL_MAX_TIME");
  if (!value || !*value) return kEngineDefaultSeconds;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (end == value || *end || !(seconds >= 0)) return kEngineDefaultSeconds;
  constexpr double kLongest = 1e9;
  return static_cast<std::uint64_t>(std::ceil(std::min(seconds, kLongest)));
}

std::chrono::milliseconds watch_limit(const EngineTime& time) {
  // Limits beyond a few decades all come to the same.
  constexpr std::uint64_t kLongest = 1'000'000'000;
  const WatchPace pace = watch_pace();
  return pace.second * static_cast<std::int64_t>(std::min(time.keeps_to(), kLongest)) + pace.grace;
}

void set_watch_pace(WatchPace pace) {
  pace_second_ms = pace.second.count();
  pace_grace_ms = pace.grace.count();
}

WatchPace watch_pace() {
  return WatchPace{std::chrono::milliseconds(pace_second_ms.load()), std::chrono::milliseconds(pace_grace_ms.load())};
}

}  // namespace orv::engine
