// The event intake: the rules an event passes, the buffer and what starts an upload.
#include <gtest/gtest.h>

#include <regex>

#include "app/telemetry/machine_id.h"
#include "app/telemetry/session.h"
#include "support/app_fixture.h"

namespace orv::telemetry {
namespace {

// Counts the uploads that the intake starts; takes nothing out of the buffer.
class CountingUploader : public TelemetryUploader {
 public:
  void flush_event_buffer(App&, std::chrono::milliseconds limit) override {
    last_limit = limit;
    ++flushes;
  }
  void flush_at_exit(App&) override { ++exit_flushes; }
  std::atomic<int> flushes{0};
  std::atomic<int> exit_flushes{0};
  std::chrono::milliseconds last_limit{0};
};

class IntakeTest : public testing::Test {
 protected:
  // One worker: a job queued after the intake's upload tasks runs after them.
  IntakeTest() : fx(1) {
    init_telemetry_session(app());
    uploader = std::make_shared<CountingUploader>();
    app().manage<TelemetryUploader>(uploader);
  }
  App& app() { return *fx.app; }
  TelemetrySession& session() { return *app().try_state<TelemetrySession>(); }
  std::vector<QueuedEvent> drain() { return session().take_batch(); }
  int flushes_so_far() {
    app().runtime().block_on([] {});
    return uploader->flushes;
  }

  test::AppFixture fx;
  std::shared_ptr<CountingUploader> uploader;
};

TEST_F(IntakeTest, TheTypeRuleDropsWithALine) {
  struct Case {
    std::string type;
    bool kept;
  };
  const Case cases[] = {
      {"a", false}, {"ab", true}, {std::string(32, 'x'), true}, {std::string(33, 'x'), false},
      {"page_view2", true}, {"Page View", false}, {"pageView", false}, {"page-view", false},
      {"1page", false}, {"_page", false}, {"", false},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    enqueue_event(app(), c.type);
    std::string log = testing::internal::GetCapturedStderr();
    auto events = drain();
    EXPECT_EQ(events.size(), c.kept ? 1u : 0u) << c.type;
    EXPECT_EQ(log, c.kept ? "" : "[telemetry] geçersiz olay türü atlandı: " + c.type + "\n") << c.type;
  }
}

TEST_F(IntakeTest, FieldsAreCheckedCutAndClamped) {
  struct Case {
    std::string what;
    EventDetails in;
    EventDetails out;  // name, context, error_code and duration_ms as buffered
  };
  auto details = [](std::optional<std::string> name, std::optional<std::string> context,
                    std::optional<std::string> error_code, std::optional<std::int64_t> duration) {
    EventDetails d;
    d.name = std::move(name);
    d.context = std::move(context);
    d.error_code = std::move(error_code);
    d.duration_ms = duration;
    return d;
  };
  const std::string name64 = std::string(60, 'a') + "-./:";
  const Case cases[] = {
      {"64 allowed bytes", details(name64, {}, {}, {}), details(name64, {}, {}, {})},
      {"65 bytes", details(name64 + "_", "/x", {}, {}), details({}, "/x", {}, {})},
      {"a blank", details("a b", {}, {}, {}), details({}, {}, {}, {})},
      {"non-ASCII letters", details("öğretmen", {}, {}, {}), details({}, {}, {}, {})},
      {"empty name", details("", {}, {}, {}), details("", {}, {}, {})},
      {"long context and code", details({}, std::string(70, 'c'), std::string(65, 'E'), {}),
       details({}, std::string(64, 'c'), std::string(64, 'E'), {})},
      {"negative duration", details({}, {}, {}, -5), details({}, {}, {}, 0)},
      {"duration above 32 bits", details({}, {}, {}, 3000000000), details({}, {}, {}, 2147483647)},
  };
  for (const auto& c : cases) {
    enqueue_event(app(), "export", c.in);
    auto events = drain();
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(events[0].name, c.out.name) << c.what;
    EXPECT_EQ(events[0].context, c.out.context) << c.what;
    EXPECT_EQ(events[0].error_code, c.out.error_code) << c.what;
    EXPECT_EQ(events[0].duration_ms, c.out.duration_ms) << c.what;
  }
}

TEST_F(IntakeTest, StatusIsCutByCharactersNotBytes) {
  EventDetails d;
  d.status = std::string(40, 's');
  enqueue_event(app(), "export", d);
  d.status = "ğ" + std::string(35, 's');  // the first character takes two bytes
  enqueue_event(app(), "export", d);
  d.status = "short";
  enqueue_event(app(), "export", d);
  auto events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].status, std::string(32, 's'));
  EXPECT_EQ(events[1].status, "ğ" + std::string(31, 's'));
  EXPECT_EQ(events[2].status, "short");
}

TEST_F(IntakeTest, MetaOverTheLimitIsReplaced) {
  // {"k":"..."} is 8 bytes around the text.
  EventDetails at_limit;
  at_limit.meta = Json{{"k", std::string(3800 - 8, 'x')}};
  EventDetails over;
  over.meta = Json{{"k", std::string(3801 - 8, 'x')}};
  enqueue_event(app(), "export", at_limit);
  enqueue_event(app(), "export", over);
  auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].meta, at_limit.meta);
  EXPECT_EQ(events[1].meta->dump(), R"({"_truncated":true,"bytes":3801})");
}

TEST_F(IntakeTest, EventsAreStampedWithTheSession) {
  enqueue_event(app(), "app_ready");
  auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  const QueuedEvent& e = events[0];
  EXPECT_EQ(e.session_id, session().session_id());
  EXPECT_EQ(e.machine_id, hash_machine_identity("0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(std::regex_match(e.event_id, std::regex("[0-9]+-[0-9]+"))) << e.event_id;
  EXPECT_NE(e.event_id, session().session_id());
  EXPECT_TRUE(std::regex_match(e.occurred_at, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << e.occurred_at;
}

TEST_F(IntakeTest, TheBufferKeepsTheNewest500) {
  for (int i = 0; i < 501; ++i) {
    EventDetails d;
    d.duration_ms = i;
    enqueue_event(app(), "export", d);
  }
  EXPECT_EQ(session().buffered(), 500u);
  auto first = drain();
  ASSERT_EQ(first.size(), 200u);
  EXPECT_EQ(first.front().duration_ms, 1);  // event 0 was dropped
  EXPECT_EQ(first.back().duration_ms, 200);
  EXPECT_EQ(drain().size(), 200u);
  auto last = drain();
  ASSERT_EQ(last.size(), 100u);
  EXPECT_EQ(last.back().duration_ms, 500);
  EXPECT_TRUE(drain().empty());
}

TEST_F(IntakeTest, TheFiftiethEventStartsAnUpload) {
  for (int i = 0; i < 49; ++i) enqueue_event(app(), "export");
  EXPECT_EQ(flushes_so_far(), 0);
  enqueue_event(app(), "export");
  EXPECT_EQ(flushes_so_far(), 1);
  EXPECT_EQ(uploader->last_limit, std::chrono::milliseconds(8000));
  enqueue_event(app(), "export");  // every intake above the mark starts one
  EXPECT_EQ(flushes_so_far(), 2);
}

TEST_F(IntakeTest, AForcedEventStartsAnUploadAtMostEveryFiveSeconds) {
  enqueue_event(app(), "error");
  EXPECT_EQ(flushes_so_far(), 1);
  enqueue_event(app(), "app_ready");
  EXPECT_EQ(flushes_so_far(), 1);
}

TEST(Intake, WithoutMachineIdentifierOrSessionNothingIsBuffered) {
  test::AppFixture no_id(1, /*with_machine_id=*/false);
  enqueue_event(*no_id.app, "export");  // no session: a silent no-op
  init_telemetry_session(*no_id.app);
  auto session = no_id.app->try_state<TelemetrySession>();
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->machine_id());
  testing::internal::CaptureStderr();
  enqueue_event(*no_id.app, "export");
  enqueue_event(*no_id.app, "Bad Type");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(session->buffered(), 0u);
}

TEST_F(IntakeTest, AppCloseIsRecordedOnceWithItsReason) {
  struct Case {
    std::optional<int> code;
    std::string reason;
  };
  const Case cases[] = {{std::nullopt, "user"}, {kRestartExitCode, "restart"}, {0, "programmatic"}, {3, "programmatic"}};
  for (const auto& c : cases) {
    test::AppFixture other(1);
    init_telemetry_session(*other.app);
    auto up = std::make_shared<CountingUploader>();
    other.app->manage<TelemetryUploader>(up);
    record_app_close(*other.app, c.code);
    record_app_close(*other.app, std::nullopt);
    auto events = other.app->try_state<TelemetrySession>()->take_batch();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "app_close");
    EXPECT_EQ(events[0].meta, (Json{{"reason", c.reason}}));
    EXPECT_GE(events[0].duration_ms.value_or(-1), 0);
    EXPECT_EQ(up->exit_flushes, 1);
  }
}

}  // namespace
}  // namespace orv::telemetry
