// Batches of buffered events against the stand-in: sent, dropped, kept for retry, and
// then sent from the queue file by the flush loop.
#include "app/telemetry/consent.h"
#include "upload_fixture.h"

namespace orv::telemetry {
namespace {

using namespace std::chrono_literals;

TEST_F(UploadTest, EachAnswerDecidesWhereTheBatchGoes) {
  struct Case {
    std::string what;
    Json answer;  // the batch route's answer; null: the stand-in is not listening
    std::optional<std::chrono::milliseconds> limit;
    bool flushed;  // what flush_event_buffer answers
    bool queued;
    std::string log;
  };
  auto refusal = [](int s) { return "[telemetry] sunucu reddetti (HTTP " + std::to_string(s) + ") — olaylar düşürüldü\n"; };
  const Case cases[] = {
      {"200", {{"status", 200}}, std::nullopt, true, false, ""},
      {"204", {{"status", 204}}, std::nullopt, true, false, ""},
      {"299", {{"status", 299}}, std::nullopt, true, false, ""},
      {"400", {{"status", 400}}, std::nullopt, true, false, refusal(400)},
      {"404", {{"status", 404}}, std::nullopt, true, false, refusal(404)},
      {"301", {{"status", 301}}, std::nullopt, true, false, refusal(301)},
      {"408", {{"status", 408}}, std::nullopt, false, true, ""},
      {"425", {{"status", 425}}, std::nullopt, false, true, ""},
      {"429", {{"status", 429}}, std::nullopt, false, true, ""},
      {"500", {{"status", 500}}, std::nullopt, false, true, ""},
      {"503", {{"status", 503}}, std::nullopt, false, true, ""},
      {"no answer in time", {{"status", 200}, {"delay_ms", 30000}}, 500ms, false, true, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    fake.reset();
    fake.script({{"POST /api/v1/telemetry/event/batch", c.answer}});
    std::filesystem::remove(queue_path());
    auto batch = events(n, n + 3);
    buffer(n, n + 3);
    n += 3;

    testing::internal::CaptureStderr();
    bool flushed = flush_event_buffer(app(), c.limit);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.what;
    EXPECT_EQ(flushed, c.flushed) << c.what;
    EXPECT_EQ(session().buffered(), 0u) << c.what;  // taken in every case
    EXPECT_EQ(queued(), c.queued ? batch : std::vector<QueuedEvent>{}) << c.what;

    Json got = fake.requests();
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0]["method"], "POST");
    EXPECT_EQ(got[0]["path"], "/api/v1/telemetry/event/batch");
    EXPECT_EQ(got[0]["headers"]["content-type"], "application/json");
    EXPECT_FALSE(got[0]["headers"].contains("user-agent"));
    EXPECT_FALSE(got[0]["headers"].contains("accept"));
    // Each event as a JSON value: keys in byte order.
    Json list = Json::array();
    for (const auto& e : batch) list.push_back(event_to_value(e));
    EXPECT_EQ(got[0]["body"], Json({{"events", list}}).dump()) << c.what;
    fake.release();
  }

  // Nobody listening at all.
  test::FakeServers gone;
  test::ScopedEnv closed("SCHEDULER_API_SERVER", gone.base());
  gone.stop();
  std::filesystem::remove(queue_path());
  buffer(100, 102);
  EXPECT_FALSE(flush_event_buffer(app(), std::nullopt));
  EXPECT_EQ(queued(), events(100, 102));
}

TEST_F(UploadTest, AnEmptyBufferSendsNothingAndNoSessionFlushesNothing) {
  EXPECT_TRUE(flush_event_buffer(app(), std::nullopt));
  EXPECT_EQ(post_event_batch(std::nullopt, {}), UploadOutcome::Sent);
  test::AppFixture bare(1);
  EXPECT_FALSE(flush_event_buffer(*bare.app, std::nullopt));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(UploadTest, ABatchKeptForRetryIsSentFromTheQueueFileByALaterTurn) {
  write_consent(app(), ConsentState::Denied);  // consent plays no part here
  fake.script({{"POST /api/v1/telemetry/event/batch", answers({503, 200})}});
  buffer(0, 3);
  telemetry_flush_turn(app());
  // The failed turn leaves the queue file alone.
  EXPECT_EQ(fake.requests().size(), 1u);
  EXPECT_EQ(queued(), events(0, 3));

  buffer(3, 5);
  telemetry_flush_turn(app());
  Json got = fake.requests("/api/v1/telemetry/event/batch");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(names(batch_of(got[1])), (std::vector<std::string>{"e3", "e4"}));
  EXPECT_EQ(batch_of(got[2]), events(0, 3));
  EXPECT_FALSE(std::filesystem::exists(queue_path()));
}

TEST_F(UploadTest, TheFlushLoopKeepsTurning) {
  buffer(0, 2);
  run_telemetry_flush_loop(app(), 0ms, 20ms);
  ASSERT_EQ(fake.wait_for("/api/v1/telemetry/event/batch", 1).size(), 1u);
  buffer(2, 3);
  Json got = fake.wait_for("/api/v1/telemetry/event/batch", 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(names(batch_of(got[0])), (std::vector<std::string>{"e0", "e1"}));
  EXPECT_EQ(names(batch_of(got[1])), (std::vector<std::string>{"e2"}));
}

TEST_F(UploadTest, TheIntakeStartsARealUploadAtTheFiftiethEvent) {
  for (int i = 0; i < 50; ++i) enqueue_event(app(), "page_view", EventDetails{});
  Json got = fake.wait_for("/api/v1/telemetry/event/batch", 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(batch_of(got[0]).size(), 50u);
}

}  // namespace
}  // namespace orv::telemetry
