#include "app/telemetry/queued_event.h"

namespace orv::telemetry {
namespace {

template <class J>
J build(const QueuedEvent& e) {
  J out = J::object();
  out["event_id"] = e.event_id;
  out["machine_id"] = e.machine_id;
  out["type"] = e.type;
  if (e.status) out["status"] = *e.status;
  if (e.duration_ms) out["duration_ms"] = *e.duration_ms;
  out["occurred_at"] = e.occurred_at;
  if (e.session_id) out["session_id"] = *e.session_id;
  if (e.name) out["name"] = *e.name;
  if (e.context) out["context"] = *e.context;
  if (e.error_code) out["error_code"] = *e.error_code;
  if (e.meta) {
    if constexpr (std::is_same_v<J, OJson>) out["meta"] = codec::write(*e.meta);
    else out["meta"] = *e.meta;
  }
  return out;
}

}  // namespace

std::string write_event_line(const QueuedEvent& event) { return codec::compact(build<OJson>(event)); }

Json event_to_value(const QueuedEvent& event) { return build<Json>(event); }

std::optional<QueuedEvent> read_event_line(std::string_view text) {
  auto read = codec::read_text<QueuedEvent>(text);
  if (!read.ok()) return std::nullopt;
  return std::move(read).value();
}

}  // namespace orv::telemetry
