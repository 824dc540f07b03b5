#pragma once
// The queue file "telemetry-queue.jsonl" in the local data folder: the usage events that
// could not be delivered yet, one event line each ("\n" after every line), oldest first,
// at most 1000 after any append.
//
// Two guards keep its read-modify-write steps apart. Every change of the file (an append
// with its trim, a removal after a drain) holds the file guard, only for the file work.
// A drain holds the drain guard from reading the file to removing what it posted, so two
// drains (the flush loop's and the snapshot loop's) never overlap; it does not hold the
// file guard during its request, so an append (the exit upload's among them) never waits
// for the network. Because appends only add at the end and trims only drop the oldest
// lines, the events a drain posted are, when its answer comes, still the leading lines of
// the file or already trimmed away; the removal takes exactly those leading lines that
// it posted, by identity, and nothing else.
#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

#include "app/telemetry/queued_event.h"

namespace orv {
class App;
}

namespace orv::telemetry {

inline constexpr std::string_view kQueueFileName = "telemetry-queue.jsonl";
inline constexpr std::size_t kQueueCap = 1000;

// The queue file of the local data folder; nothing when that folder cannot be resolved.
std::optional<std::filesystem::path> telemetry_queue_path(const App& app);

// The readable events of the file in its order: blank and damaged lines are skipped, a
// missing or unreadable file is empty.
std::vector<QueuedEvent> read_telemetry_queue(const std::filesystem::path& path);

// Appends the events in their order and trims the file to its newest 1000 events. Never
// fails its caller: a file that cannot be written loses these events.
void append_to_telemetry_queue(const App& app, std::span<const QueuedEvent> events);
void append_to_telemetry_queue(const App& app, const QueuedEvent& event);

// Posts the oldest (at most 200) queued events as one batch and, on Sent or Dropped,
// removes them from the file (deleting it when nothing remains). One batch per call.
void drain_telemetry_queue(App& app, std::stop_token stop = {});

}  // namespace orv::telemetry
