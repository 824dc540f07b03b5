#pragma once
// An App whose telemetry talks to the stand-in on loopback: a session with a machine
// identifier, the real uploader, and SCHEDULER_API_SERVER pointing at the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/telemetry/queue_file.h"
#include "app/telemetry/session.h"
#include "app/telemetry/upload.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"

namespace orv::telemetry {

// Where the maker's server takes the snapshot.
inline constexpr const char* kSnapshot = "/api/v1/telemetry/snapshot";

// The events of a recorded batch request, read back as records.
inline std::vector<QueuedEvent> batch_of(const Json& request) {
  std::vector<QueuedEvent> out;
  Json body = Json::parse(request["body"].get<std::string>());
  for (const auto& e : body["events"]) out.push_back(*read_event_line(e.dump()));
  return out;
}

class UploadTest : public testing::Test {
 protected:
  explicit UploadTest(std::size_t workers = 1, bool with_machine_id = true) : fx(workers, with_machine_id) {
    init_telemetry_session(app());
    init_telemetry_upload(app());
  }
  void SetUp() override { ASSERT_TRUE(fake.running()); }

  App& app() { return *fx.app; }
  TelemetrySession& session() { return *app().try_state<TelemetrySession>(); }
  std::filesystem::path queue_path() { return *telemetry_queue_path(app()); }
  std::vector<QueuedEvent> queued() { return read_telemetry_queue(queue_path()); }

  // An event as the intake would buffer it, named by its number.
  QueuedEvent event(int n) {
    QueuedEvent e;
    e.event_id = "1700000000000000000-" + std::to_string(n);
    e.machine_id = *session().machine_id();
    e.type = "export";
    e.occurred_at = "2026-03-01T10:00:00.000Z";
    e.session_id = session().session_id();
    e.name = "e" + std::to_string(n);
    return e;
  }
  std::vector<QueuedEvent> events(int from, int to) {
    std::vector<QueuedEvent> out;
    for (int n = from; n < to; ++n) out.push_back(event(n));
    return out;
  }
  // Buffers events without the intake's upload triggers.
  void buffer(int from, int to) {
    for (auto& e : events(from, to)) session().append(std::move(e));
  }

  static std::vector<std::string> names(const std::vector<QueuedEvent>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.name.value_or("?"));
    return out;
  }

  static Json answers(std::initializer_list<int> statuses) {
    Json list = Json::array();
    for (int s : statuses) list.push_back({{"status", s}});
    return list;
  }

  test::FakeServers fake;
  test::ScopedEnv api{"SCHEDULER_API_SERVER", fake.base()};
  test::AppFixture fx;
};

}  // namespace orv::telemetry
