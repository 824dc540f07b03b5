#include "app/telemetry/session.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/app.h"
#include "app/telemetry/event_id.h"
#include "app/telemetry/machine_id.h"
#include "app/telemetry/upload.h"

namespace orv::telemetry {
namespace {

using std::chrono::steady_clock;
constexpr auto kForcedFlushGap = std::chrono::seconds(5);
constexpr std::size_t kFlushMark = 49;  // events already buffered before the one that starts an upload
constexpr std::size_t kMetaLimit = 3800;

bool valid_type(std::string_view t) {
  if (t.size() < 2 || t.size() > 32) return false;
  if (t[0] < 'a' || t[0] > 'z') return false;
  return std::all_of(t.begin() + 1, t.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool valid_name(std::string_view n) {
  if (n.size() > 64) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '/' || c == ':' || c == '_';
  });
}

// Cuts a UTF-8 text after its first `max_chars` characters.
void cut_chars(std::optional<std::string>& text, std::size_t max_chars) {
  if (!text) return;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text->size(); ++i) {
    bool starts_char = (static_cast<unsigned char>((*text)[i]) & 0xC0) != 0x80;
    if (starts_char && chars++ == max_chars) {
      text->resize(i);
      return;
    }
  }
}

void spawn_event_flush(App& app) {
  app.runtime().spawn([&app] {
    if (auto uploader = app.try_state<TelemetryUploader>()) uploader->flush_event_buffer(app, kDefaultUploadLimit);
  });
}

}  // namespace

TelemetrySession::TelemetrySession(std::string session_id, std::optional<std::string> machine_id)
    : session_id_(std::move(session_id)), machine_id_(std::move(machine_id)), started_(steady_clock::now()) {
  // Five seconds in the past, so the first forced event uploads at once.
  last_forced_flush_ = started_.time_since_epoch() >= kForcedFlushGap ? started_ - kForcedFlushGap : started_;
}

std::size_t TelemetrySession::append(QueuedEvent event) {
  std::lock_guard lock(buffer_mu_);
  if (buffer_.size() >= kBufferCap) buffer_.pop_front();
  std::size_t before = buffer_.size();
  buffer_.push_back(std::move(event));
  return before;
}

std::vector<QueuedEvent> TelemetrySession::take_batch() {
  std::lock_guard lock(buffer_mu_);
  std::size_t n = std::min(buffer_.size(), kBatchSize);
  std::vector<QueuedEvent> batch(std::make_move_iterator(buffer_.begin()),
                                 std::make_move_iterator(buffer_.begin() + static_cast<std::ptrdiff_t>(n)));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  return batch;
}

std::size_t TelemetrySession::buffered() const {
  std::lock_guard lock(buffer_mu_);
  return buffer_.size();
}

bool TelemetrySession::claim_forced_flush() {
  std::lock_guard lock(forced_mu_);
  auto now = steady_clock::now();
  if (now - last_forced_flush_ < kForcedFlushGap) return false;
  last_forced_flush_ = now;
  return true;
}

void init_telemetry_session(App& app) {
  auto session = std::make_shared<TelemetrySession>(new_event_id(), read_machine_id(app));
  app.manage(std::move(session));
}

void enqueue_event(App& app, std::string_view type, EventDetails d) {
  auto session = app.try_state<TelemetrySession>();
  if (!session || !session->machine_id()) return;
  if (!valid_type(type)) {
    std::fprintf(stderr, "[telemetry] geçersiz olay türü atlandı: %.*s\n", static_cast<int>(type.size()), type.data());
    return;
  }
  if (d.name && !valid_name(*d.name)) d.name.reset();
  if (d.meta) {
    std::size_t bytes = d.meta->dump(-1, ' ', false, Json::error_handler_t::replace).size();
    if (bytes > kMetaLimit) d.meta = Json{{"_truncated", true}, {"bytes", bytes}};
  }
  QueuedEvent e;
  e.event_id = new_event_id();
  cut_chars(d.status, 32);
  cut_chars(d.context, 64);
  cut_chars(d.error_code, 64);
  if (d.duration_ms) d.duration_ms = std::clamp<std::int64_t>(*d.duration_ms, 0, std::numeric_limits<std::int32_t>::max());
  e.machine_id = *session->machine_id();
  e.type = std::string(type);
  e.status = std::move(d.status);
  e.duration_ms = d.duration_ms;
  e.occurred_at = format_event_timestamp();
  e.session_id = session->session_id();
  e.name = std::move(d.name);
  e.context = std::move(d.context);
  e.error_code = std::move(d.error_code);
  e.meta = std::move(d.meta);

  bool forced = type == "error" || type == "app_ready";
  std::size_t before = session->append(std::move(e));
  bool by_size = before >= kFlushMark;
  if (forced ? (session->claim_forced_flush() || by_size) : by_size) spawn_event_flush(app);
}

std::vector<QueuedEvent> take_event_batch(App& app) {
  auto session = app.try_state<TelemetrySession>();
  if (!session) return {};
  return session->take_batch();
}

void record_app_close(App& app, std::optional<int> exit_code) {
  auto session = app.try_state<TelemetrySession>();
  if (!session || !session->mark_closed()) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - session->started()).count();
  const char* reason = !exit_code ? "user" : *exit_code == kRestartExitCode ? "restart" : "programmatic";
  EventDetails d;
  d.duration_ms = ms;
  d.meta = Json{{"reason", reason}};
  enqueue_event(app, "app_close", std::move(d));
  if (auto uploader = app.try_state<TelemetryUploader>()) uploader->flush_at_exit(app);
}

}  // namespace orv::telemetry
