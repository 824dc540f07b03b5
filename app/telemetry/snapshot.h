#pragma once
// The usage snapshot: how much school data this installation holds, its versions and
// the consent answer. Sent when it differs from the last one the server accepted in this
// run, or when that one is a day old; never queued.
#include <chrono>
#include <mutex>
#include <optional>
#include <stop_token>

#include "core/json.h"

namespace orv {
class App;
}

namespace orv::telemetry {

// The last snapshot that the server accepted in this run, with when it did; one per run,
// registered with the uploader and shared by the periodic and the exit sender.
class LastAcceptedSnapshot {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kResendAfter{86400};

  // Due: nothing accepted yet, a different snapshot, or a day since the acceptance.
  bool due(const Json& snapshot, Clock::time_point now = Clock::now()) const;
  void accept(Json snapshot, Clock::time_point at = Clock::now());
  std::optional<Json> last() const;

 private:
  mutable std::mutex mu_;
  std::optional<Json> snapshot_;
  Clock::time_point accepted_at_{};
};

// The snapshot object as it would be sent now; nothing without a machine identifier or
// a database pool, or when a count cannot be read.
std::optional<Json> build_usage_snapshot(App& app);

// Builds the snapshot and, when it is due, posts it within the limit (8 s when none);
// a Sent answer makes it the last accepted one. Never fails its caller.
void send_usage_snapshot(App& app, std::optional<std::chrono::milliseconds> limit, std::stop_token stop = {});

}  // namespace orv::telemetry
