#include "app/telemetry/upload.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/http/servers.h"
#include "app/telemetry/queue_file.h"
#include "app/telemetry/session.h"
#include "app/telemetry/snapshot.h"

namespace orv::telemetry {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kExitLimit{2000};
constexpr milliseconds kMaxConnectLimit{3000};

// The upload side as the intake and the exit path reach it, and the stop of the
// background traffic once the exit upload has begun.
class HttpUploader final : public TelemetryUploader {
 public:
  void flush_event_buffer(App& app, milliseconds limit) override {
    telemetry::flush_event_buffer(app, limit, stop_.get_token());
  }
  void flush_at_exit(App& app) override { flush_telemetry_at_exit(app); }

  std::stop_token token() const { return stop_.get_token(); }
  void stop() { stop_.request_stop(); }

 private:
  std::stop_source stop_;
};

std::shared_ptr<HttpUploader> uploader_of(const App& app) {
  return std::dynamic_pointer_cast<HttpUploader>(app.try_state<TelemetryUploader>());
}

void flush_turn_then_again(App& app, std::chrono::steady_clock::duration every) {
  std::stop_token stop = background_stop(app);
  if (stop.stop_requested()) return;
  telemetry_flush_turn(app, stop);
  app.runtime().spawn_after(every, [&app, every] { flush_turn_then_again(app, every); });
}

}  // namespace

http::Client build_telemetry_client(std::optional<milliseconds> limit) {
  milliseconds total = limit.value_or(kDefaultUploadLimit);
  return http::Client(http::ClientOptions{total, std::min(total / 2, kMaxConnectLimit), 0});
}

UploadOutcome classify_telemetry_response(const http::Outcome& outcome) {
  const auto* answer = std::get_if<http::Response>(&outcome);
  if (!answer) return UploadOutcome::Retry;
  int s = answer->status;
  if (s >= 200 && s <= 299) return UploadOutcome::Sent;
  if (s == 408 || s == 425 || s == 429) return UploadOutcome::Retry;
  if (s < 500) {
    std::fprintf(stderr, "[telemetry] sunucu reddetti (HTTP %d) — olaylar düşürüldü\n", s);
    return UploadOutcome::Dropped;
  }
  return UploadOutcome::Retry;
}

UploadOutcome post_telemetry_json(std::string_view path, const Json& body, std::optional<milliseconds> limit,
                                  std::stop_token stop) {
  http::Request request = http::post_json(http::api_base_url() + std::string(path),
                                          body.dump(-1, ' ', false, Json::error_handler_t::replace));
  request.stop = std::move(stop);
  return classify_telemetry_response(build_telemetry_client(limit).send(request));
}

UploadOutcome post_event_batch(std::optional<milliseconds> limit, std::span<const QueuedEvent> events,
                               std::stop_token stop) {
  if (events.empty()) return UploadOutcome::Sent;
  Json list = Json::array();
  for (const auto& e : events) list.push_back(event_to_value(e));
  return post_telemetry_json(kBatchPath, Json{{"events", std::move(list)}}, limit, std::move(stop));
}

bool flush_event_buffer(App& app, std::optional<milliseconds> limit, std::stop_token stop) {
  if (!app.try_state<TelemetrySession>()) return false;
  std::vector<QueuedEvent> batch = take_event_batch(app);
  if (batch.empty()) return true;
  if (post_event_batch(limit, batch, std::move(stop)) != UploadOutcome::Retry) return true;
  append_to_telemetry_queue(app, batch);
  return false;
}

void telemetry_flush_turn(App& app, std::stop_token stop) {
  if (flush_event_buffer(app, std::nullopt, stop)) drain_telemetry_queue(app, stop);
}

void init_telemetry_upload(App& app) {
  app.manage<TelemetryUploader>(std::make_shared<HttpUploader>());
  app.manage(std::make_shared<LastAcceptedSnapshot>());
}

void run_telemetry_flush_loop(App& app, std::chrono::steady_clock::duration first,
                              std::chrono::steady_clock::duration every) {
  app.runtime().spawn_after(first, [&app, every] { flush_turn_then_again(app, every); });
}

std::stop_token background_stop(const App& app) {
  auto uploader = uploader_of(app);
  return uploader ? uploader->token() : std::stop_token{};
}

void flush_telemetry_at_exit(App& app) {
  // What the background loops still have in flight gives up now; their batches stay in
  // the queue file for the next run.
  if (auto uploader = uploader_of(app)) uploader->stop();
  // Two threads of their own rather than the runtime's workers: those may all be held by
  // background requests, and the exit must not wait behind them.
  std::thread snapshot([&app] { send_usage_snapshot(app, kExitLimit); });
  std::thread batch([&app] { flush_event_buffer(app, kExitLimit); });
  snapshot.join();
  batch.join();
}

}  // namespace orv::telemetry
