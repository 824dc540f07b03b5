#pragma once
// Carrying usage events to the API server. Every telemetry request (event batches, single
// solve events, usage snapshots) is a POST of JSON through a client of
// build_telemetry_client, and only the status of its answer counts:
//
//   no answer, 408, 425, 429, 5xx  -> Retry    (events are kept in the queue file)
//   2xx                            -> Sent
//   anything else                  -> Dropped  (one "[telemetry]" line; the data is gone)
#include <chrono>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/http/client.h"
#include "app/telemetry/queued_event.h"
#include "core/json.h"

namespace orv {
class App;
}

namespace orv::telemetry {

enum class UploadOutcome { Sent, Dropped, Retry };

inline constexpr std::string_view kBatchPath = "/api/v1/telemetry/event/batch";
inline constexpr std::string_view kSingleEventPath = "/api/v1/telemetry/event";
inline constexpr std::string_view kSnapshotPath = "/api/v1/telemetry/snapshot";
inline constexpr std::chrono::milliseconds kDefaultUploadLimit{8000};

// A client whose total limit is the given one (8 s when none) and whose connect limit is
// the smaller of half of that and 3 s.
http::Client build_telemetry_client(std::optional<std::chrono::milliseconds> limit);

UploadOutcome classify_telemetry_response(const http::Outcome& outcome);

// POSTs one JSON value (written with its keys in byte order) to the API base address
// followed by `path`, and classifies the answer. A stop request counts as no answer.
UploadOutcome post_telemetry_json(std::string_view path, const Json& body,
                                  std::optional<std::chrono::milliseconds> limit, std::stop_token stop = {});

// {"events": [...]} to the batch address; an empty list is Sent without a request.
UploadOutcome post_event_batch(std::optional<std::chrono::milliseconds> limit, std::span<const QueuedEvent> events,
                               std::stop_token stop = {});

// Sends the oldest batch of the buffer. Retry puts the batch into the queue file and
// answers false; an empty buffer, Sent and Dropped answer true; no session answers false.
bool flush_event_buffer(App& app, std::optional<std::chrono::milliseconds> limit, std::stop_token stop = {});

// One turn of the flush loop: the buffer's batch and, when that did not fail, one batch
// from the queue file.
void telemetry_flush_turn(App& app, std::stop_token stop = {});

// Registers the uploader that the intake and the exit path call, together with the state
// that stops the background uploads at exit. Called once by the setup step.
void init_telemetry_upload(App& app);

// The flush loop: a turn after `first`, then a turn `every` after the previous one ended,
// until the exit upload has begun. Spawned once by the setup step.
void run_telemetry_flush_loop(App& app, std::chrono::steady_clock::duration first = std::chrono::seconds(4),
                              std::chrono::steady_clock::duration every = std::chrono::seconds(30));

// Stops requested once the exit upload has begun: the background loops end and their
// requests in flight give up (their events stay in the queue file). A token that never
// stops when no uploader is registered.
std::stop_token background_stop(const App& app);

// The exit upload: the usage snapshot and one batch of buffered events at the same time,
// each request limited to 2 seconds; returns when both have ended. Call it from outside
// the task runtime.
void flush_telemetry_at_exit(App& app);

}  // namespace orv::telemetry
