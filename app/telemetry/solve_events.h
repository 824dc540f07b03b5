#pragma once
// Solve events: every run of the engine is posted at once, on its own, to the single-event
// address. Only a "granted" consent answer lets the solve's data (the payload) go out; a
// solve event that cannot be delivered is queued without it.
#include <cstdint>
#include <optional>
#include <string>

#include "app/telemetry/queued_event.h"
#include "core/json.h"

namespace orv {
class App;
}

namespace orv::telemetry {

// What the solve flow reports of one engine run.
struct SolveEvent {
  std::string type;    // "solve_lesson" or "solve_duty"
  std::string name;    // the solve mode: "full", "fill", "soft", "compact", "partial", ...
  std::string status;  // the outcome: "ok", "no_solution", "cancelled", "timeout", "error", ...
  std::int64_t duration_ms = 0;
  std::optional<Json> payload;  // the solve's data; sent only while the consent answer is "granted"
  std::optional<Json> meta;     // in practice {"search": ...}
};

// The posted object and the record queued in its place when the server asks to retry.
struct SolveEventRequest {
  Json body;
  QueuedEvent retry;
};

// The two forms of an event for this machine, stamped now; nothing without a machine
// identifier.
std::optional<SolveEventRequest> build_solve_event(App& app, SolveEvent event);

// Posts the event in a task of its own and returns at once; the solve never learns how it
// went.
void record_solve_event(App& app, SolveEvent event);

// The task's body: one POST; Retry queues the record without the payload.
void post_single_event(App& app, const SolveEventRequest& request);

}  // namespace orv::telemetry
