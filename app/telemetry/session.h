#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/telemetry/queued_event.h"
#include "core/json.h"

namespace orv {
class App;
}

namespace orv::telemetry {

// The optional parts of an event as handed to enqueue_event, besides its type.
struct EventDetails {
  std::optional<std::int64_t> duration_ms;
  std::optional<std::string> name;
  std::optional<std::string> context;
  std::optional<std::string> status;
  std::optional<std::string> error_code;
  std::optional<Json> meta;
};

// The upload side of the telemetry, registered as a managed state by the uploader; until
// one is registered, buffered events simply wait in the buffer.
class TelemetryUploader {
 public:
  virtual ~TelemetryUploader() = default;
  // Sends one batch of buffered events (take_event_batch) within the time limit.
  virtual void flush_event_buffer(App& app, std::chrono::milliseconds limit) = 0;
  // The last sending at exit; returns when it has finished.
  virtual void flush_at_exit(App& app) = 0;
};

// The telemetry state of one run, registered as a managed state by init_telemetry_session.
class TelemetrySession {
 public:
  static constexpr std::size_t kBufferCap = 500;
  static constexpr std::size_t kBatchSize = 200;

  TelemetrySession(std::string session_id, std::optional<std::string> machine_id);

  const std::string& session_id() const { return session_id_; }
  const std::optional<std::string>& machine_id() const { return machine_id_; }
  std::chrono::steady_clock::time_point started() const { return started_; }

  // Appends at the end, dropping the oldest event when the buffer is full; answers the
  // number of events that were buffered just before the append (after the drop).
  std::size_t append(QueuedEvent event);
  // Removes and answers the oldest min(n, 200) events; the rest keep their order.
  std::vector<QueuedEvent> take_batch();
  std::size_t buffered() const;

  // True, and the mark moved to now, when at least 5 seconds have passed since the last
  // forced upload.
  bool claim_forced_flush();
  // True on the first call only: "app_close" is recorded once per run.
  bool mark_closed() { return !closed_.exchange(true); }
  bool closed() const { return closed_.load(); }

 private:
  std::string session_id_;
  std::optional<std::string> machine_id_;
  std::chrono::steady_clock::time_point started_;
  mutable std::mutex buffer_mu_;
  std::deque<QueuedEvent> buffer_;
  std::mutex forced_mu_;
  std::chrono::steady_clock::time_point last_forced_flush_;
  std::atomic<bool> closed_{false};
};

// Creates the session with this machine's identifier and registers it.
void init_telemetry_session(App& app);

// Checks, stamps and buffers one event and may start an upload; never fails its caller.
void enqueue_event(App& app, std::string_view type, EventDetails details = {});

// take_batch on the registered session; empty without one.
std::vector<QueuedEvent> take_event_batch(App& app);

// Records "app_close" once per run with the reason for the exit code (none: "user";
// kRestartExitCode: "restart"; any other: "programmatic"), then waits for the exit upload.
void record_app_close(App& app, std::optional<int> exit_code);

}  // namespace orv::telemetry
