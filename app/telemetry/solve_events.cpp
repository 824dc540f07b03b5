#include "app/telemetry/solve_events.h"

#include <memory>

#include "app/app.h"
#include "app/telemetry/consent.h"
#include "app/telemetry/event_id.h"
#include "app/telemetry/machine_id.h"
#include "app/telemetry/queue_file.h"
#include "app/telemetry/session.h"
#include "app/telemetry/upload.h"

namespace orv::telemetry {

std::optional<SolveEventRequest> build_solve_event(App& app, SolveEvent e) {
  auto machine_id = read_machine_id(app);
  if (!machine_id) return std::nullopt;
  QueuedEvent r;
  r.event_id = new_event_id();
  r.occurred_at = format_event_timestamp();
  r.machine_id = *machine_id;
  r.type = e.type;
  r.name = e.name;
  r.status = e.status;
  r.duration_ms = e.duration_ms;
  r.context = e.type == "solve_duty" ? "/duty-schedules/:id" : "/schedules/:id";
  if (auto session = app.try_state<TelemetrySession>()) r.session_id = session->session_id();
  r.meta = std::move(e.meta);

  Json body = event_to_value(r);
  // The solve flow asks for consent before it builds the payload; asking again here keeps
  // a payload from going out after a "granted" that has since been taken back.
  if (e.payload && telemetry_consent(app)) body["payload"] = Json{{"kind", e.type}, {"data", std::move(*e.payload)}};
  return SolveEventRequest{std::move(body), std::move(r)};
}

void record_solve_event(App& app, SolveEvent event) {
  auto request = build_solve_event(app, std::move(event));
  if (!request) return;
  auto shared = std::make_shared<SolveEventRequest>(std::move(*request));
  app.runtime().spawn([&app, shared] { post_single_event(app, *shared); });
}

void post_single_event(App& app, const SolveEventRequest& request) {
  if (post_telemetry_json(kSingleEventPath, request.body, std::nullopt, background_stop(app)) == UploadOutcome::Retry)
    append_to_telemetry_queue(app, request.retry);
}

}  // namespace orv::telemetry
