#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/codec.h"
#include "core/json.h"

namespace orv::telemetry {

// One usage event as buffered, sent, and stored as one line of the queue file.
struct QueuedEvent {
  std::string event_id;
  std::string machine_id;
  std::string type;
  std::optional<std::string> status;
  std::optional<std::int64_t> duration_ms;
  std::string occurred_at;
  std::optional<std::string> session_id;
  std::optional<std::string> name;
  std::optional<std::string> context;
  std::optional<std::string> error_code;
  std::optional<Json> meta;

  bool operator==(const QueuedEvent&) const = default;
};

// The queue-file line: members in declaration order, absent ones left out, compact.
std::string write_event_line(const QueuedEvent& event);
// The form inside a request body: a JSON value, so its keys come out in byte order.
Json event_to_value(const QueuedEvent& event);
// Reads a stored line back: keys in any order, unknown keys skipped, null counts as absent
// for the optional members; a missing required member, a repeated key or a value of the
// wrong type gives nothing.
std::optional<QueuedEvent> read_event_line(std::string_view text);

}  // namespace orv::telemetry

namespace orv {
// Only the reading is used: the written forms leave absent members out.
ORV_RECORD(telemetry::QueuedEvent, ORV_FIELD(event_id), ORV_FIELD(machine_id), ORV_FIELD(type), ORV_FIELD(status),
           ORV_FIELD(duration_ms), ORV_FIELD(occurred_at), ORV_FIELD(session_id), ORV_FIELD(name),
           ORV_FIELD(context), ORV_FIELD(error_code), ORV_FIELD(meta));
}  // namespace orv
