// The exit upload: in process against a hanging or a willing stand-in, and through the
// real executable, whose setup step starts the loops and whose end takes the exit path.
#include <signal.h>
#include <sys/wait.h>

#include <future>
#include <set>
#include <thread>

#include "app/startup/database.h"
#include "app/telemetry/snapshot.h"
#include "support/served_program.h"
#include "upload_fixture.h"

namespace orv::telemetry {
namespace {

using namespace std::chrono_literals;
constexpr const char* kBatch = "/api/v1/telemetry/event/batch";
// Far beyond the 2-second limits: only a hang fails it.
constexpr auto kGuard = 30s;

class ExitTest : public UploadTest {
 protected:
  ExitTest() { startup::init_database(app()); }

  // record_app_close from a thread of its own; false when it did not return in the guard.
  bool close_returns(std::optional<int> code = std::nullopt) {
    auto done = std::async(std::launch::async, [&] { record_app_close(app(), code); });
    return done.wait_for(kGuard) == std::future_status::ready;
  }
};

TEST_F(ExitTest, AHangingServerHoldsTheExitOnlyForTheLimitAndTheBatchIsQueued) {
  fake.script({{std::string("POST ") + kBatch, {{"status", 200}, {"delay_ms", 120000}}},
               {std::string("POST ") + kSnapshot, {{"status", 200}, {"delay_ms", 120000}}}});
  buffer(0, 3);
  ASSERT_TRUE(close_returns());
  EXPECT_EQ(fake.requests(kBatch).size(), 1u);
  EXPECT_EQ(fake.requests(kSnapshot).size(), 1u);
  auto q = queued();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(std::vector(q.begin(), q.begin() + 3), events(0, 3));
  EXPECT_EQ(q[3].type, "app_close");
  EXPECT_EQ(q[3].meta, (Json{{"reason", "user"}}));
  EXPECT_TRUE(q[3].duration_ms);

  // Only the first call records and sends.
  ASSERT_TRUE(close_returns(0));
  EXPECT_EQ(fake.requests().size(), 2u);
  EXPECT_EQ(queued().size(), 4u);
  fake.release();
}

TEST_F(ExitTest, OneBatchOfTheOldestEventsGoesOutAtExit) {
  buffer(0, 300);
  // The intake's own upload (the buffer is over its mark) waits behind this on the one
  // worker, so the exit upload is the one that takes the oldest batch.
  std::promise<void> hold;
  auto held = hold.get_future().share();
  app().runtime().spawn([held] { held.wait(); });
  ASSERT_TRUE(close_returns());
  Json batches = fake.requests(kBatch);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batch_of(batches[0]), events(0, 200));
  EXPECT_EQ(fake.requests(kSnapshot).size(), 1u);
  hold.set_value();
}

TEST_F(ExitTest, TheExitSnapshotGoesOnlyWhenDue) {
  send_usage_snapshot(app(), std::nullopt);
  ASSERT_EQ(fake.requests(kSnapshot).size(), 1u);
  ASSERT_TRUE(close_returns());
  EXPECT_EQ(fake.requests(kSnapshot).size(), 1u);
  Json batches = fake.requests(kBatch);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batch_of(batches[0]).back().type, "app_close");
}

TEST(ExitWithoutSession, NothingIsRecordedOrSent) {
  test::FakeServers fake;
  test::ScopedEnv api("SCHEDULER_API_SERVER", fake.base());
  test::AppFixture fx(1);
  init_telemetry_upload(*fx.app);
  record_app_close(*fx.app, std::nullopt);
  EXPECT_TRUE(fake.requests().empty());
}

// The executable with --serve on a temporary data folder, its telemetry at the stand-in,
// once it has answered a first call: its first usage snapshot waits for that.
struct Program {
  Program(const std::filesystem::path& xdg, const std::string& api)
      : api_env("SCHEDULER_API_SERVER", api), served(xdg) {}
  bool started() {
    auto at = served.endpoint();
    return at && test::invoke(*at, "get_consent").status == 200;
  }
  // SIGTERM, then the exit status; nothing when the program did not end within the guard.
  std::optional<int> terminate() { return served.end_within(SIGTERM, kGuard); }

  test::ScopedEnv api_env;
  test::ServedProgram served;
};

TEST(ProgramExit, AHangingServerDoesNotHoldTheProgramAndItsEventsWaitForTheNextRun) {
  test::FakeServers fake;
  ASSERT_TRUE(fake.running());
  fake.script({{"POST /*", {{"status", 200}, {"delay_ms", 120000}}}});
  test::TempDir xdg;
  Program program(xdg.path(), fake.base());
  ASSERT_TRUE(program.started());
  ASSERT_EQ(fake.wait_for(kSnapshot, 1).size(), 1u);  // the snapshot loop's first turn

  auto status = program.terminate();
  ASSERT_TRUE(status) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  auto q = read_telemetry_queue(xdg.path() / "brenu-orvanta" / "telemetry-queue.jsonl");
  std::vector<std::string> types;
  for (const auto& e : q) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<std::string>{"app_open", "app_close"}));
  fake.release();
}

TEST(ProgramExit, AWillingServerGetsTheSnapshotTheOpeningAndTheClosing) {
  test::FakeServers fake;
  ASSERT_TRUE(fake.running());
  test::TempDir xdg;
  Program program(xdg.path(), fake.base());
  ASSERT_TRUE(program.started());
  Json opened = fake.wait_for(kBatch, 1);  // the flush loop's first turn
  ASSERT_EQ(opened.size(), 1u);
  auto first = batch_of(opened[0]);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, "app_open");
  EXPECT_EQ(first[0].meta->at("os"), "linux");
  // The server has the request before the program has its answer; an exit in between
  // rightly keeps the event for the next run, so the exit waits until the program has
  // taken the sent event off its queue, however long a busy machine takes for that.
  const auto queue = xdg.path() / "brenu-orvanta" / "telemetry-queue.jsonl";
  for (auto until = std::chrono::steady_clock::now() + kGuard;
       std::chrono::steady_clock::now() < until && !read_telemetry_queue(queue).empty();)
    std::this_thread::sleep_for(20ms);

  auto status = program.terminate();
  ASSERT_TRUE(status && WIFEXITED(*status)) << "the program did not end";
  Json batches = fake.requests(kBatch);
  ASSERT_EQ(batches.size(), 2u);
  auto last = batch_of(batches[1]);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].type, "app_close");
  EXPECT_EQ(last[0].meta, (Json{{"reason", "user"}}));
  EXPECT_EQ(last[0].session_id, first[0].session_id);
  // Nothing changed since the first snapshot: the exit sends none.
  EXPECT_EQ(fake.requests(kSnapshot).size(), 1u);
  // The queue is gone once the answer came within the exit's limit. On a busy machine it
  // may come later than that although the server has the event: the program then rightly
  // keeps that one event, and nothing else, for the next run.
  if (std::filesystem::exists(queue)) {
    std::vector<std::string> kept;
    for (const auto& e : read_telemetry_queue(queue)) kept.push_back(e.type);
    EXPECT_EQ(kept, std::vector<std::string>{"app_close"});
  }
}

// restart_app, which the interface calls right after a restore, starts the program anew at
// once: the run it ends records no closing, so the only closing that the server hears of,
// or that waits in the queue for a later run, is the next run's own.
TEST(ProgramExit, RestartAppRecordsNoClosing) {
  test::FakeServers fake;
  ASSERT_TRUE(fake.running());
  test::TempDir xdg;
  test::ScopedEnv api("SCHEDULER_API_SERVER", fake.base());
  test::ServedProgram served(xdg.path());
  auto at = served.endpoint();
  ASSERT_TRUE(at);
  EXPECT_EQ(test::invoke(*at, "restart_app").status, 204);
  auto again = served.endpoint();
  ASSERT_TRUE(again);
  EXPECT_EQ(test::invoke(*again, "get_consent").status, 200);
  auto status = served.end_within(SIGTERM, kGuard);
  ASSERT_TRUE(status && WIFEXITED(*status)) << "the program did not end";

  std::vector<QueuedEvent> events = read_telemetry_queue(xdg.path() / "brenu-orvanta" / "telemetry-queue.jsonl");
  for (const Json& request : fake.requests(kBatch))
    for (QueuedEvent& e : batch_of(request)) events.push_back(std::move(e));
  std::set<std::string> closings;
  for (const QueuedEvent& e : events)
    if (e.type == "app_close") closings.insert(e.meta->at("reason").get<std::string>());
  EXPECT_EQ(closings, std::set<std::string>{"user"});
}

}  // namespace
}  // namespace orv::telemetry
