// The queue file: its cap, damaged lines, draining one batch at a time, and a drain that
// meets appends and a trim while its request is out.
#include <atomic>
#include <thread>

#include "upload_fixture.h"

namespace orv::telemetry {
namespace {

std::string lines(const std::vector<QueuedEvent>& list) {
  std::string text;
  for (const auto& e : list) text += write_event_line(e) + "\n";
  return text;
}

TEST_F(UploadTest, TheFileKeepsItsNewestThousandEvents) {
  append_to_telemetry_queue(app(), events(0, 1000));
  EXPECT_EQ(queued().size(), 1000u);

  // A spilled batch pushes out as many of the oldest.
  fake.script({{"POST /api/v1/telemetry/event/batch", {{"status", 503}}}});
  buffer(1000, 1005);
  EXPECT_FALSE(flush_event_buffer(app(), std::nullopt));
  auto now = queued();
  EXPECT_EQ(now, events(5, 1005));
  EXPECT_EQ(test::read_file(queue_path()), lines(events(5, 1005)));

  append_to_telemetry_queue(app(), event(2000));
  EXPECT_EQ(queued().front(), event(6));
  EXPECT_EQ(queued().back(), event(2000));
}

TEST_F(UploadTest, DamagedLinesAreSkippedAndGoWithTheNextRewrite) {
  std::string text = write_event_line(event(0)) + "\r\n" +  // CRLF belongs to the line break
                     "\n" +                                  // blank
                     "   \t \n" +                            // white space only
                     "kein JSON\n" +                         // plain text
                     R"({"event_id":"x","machine_id":"m","type":"t"})" + "\n" +  // occurred_at missing
                     R"({"event_id":"x","event_id":"y","machine_id":"m","type":"t","occurred_at":"o"})" + "\n" +
                     "  " + write_event_line(event(1)) + "  \n" +  // trimmed
                     lines(events(2, 201)) +
                     write_event_line(event(201));  // the last line without its line break
  test::write_file(queue_path(), text);
  auto read = queued();
  ASSERT_EQ(read.size(), 202u);
  EXPECT_EQ(read, events(0, 202));

  drain_telemetry_queue(app());
  Json got = fake.requests("/api/v1/telemetry/event/batch");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(batch_of(got[0]), events(0, 200));
  EXPECT_EQ(test::read_file(queue_path()), lines(events(200, 202)));

  // An append after a line cut short starts on a line of its own.
  test::write_file(queue_path(), write_event_line(event(0)).substr(0, 20));
  append_to_telemetry_queue(app(), event(7));
  EXPECT_EQ(queued(), events(7, 8));
}

TEST_F(UploadTest, ADrainPostsOneBatchAndRemovesItOnlyWhenAnswered) {
  struct Case {
    std::string what;
    int status;
    bool removed;
  };
  const Case cases[] = {{"retry", 503, false}, {"too many", 429, false}, {"dropped", 400, true}, {"sent", 200, true}};
  for (const auto& c : cases) {
    fake.reset();
    fake.script({{"POST /api/v1/telemetry/event/batch", {{"status", c.status}}}});
    test::write_file(queue_path(), lines(events(0, 250)));
    testing::internal::CaptureStderr();
    drain_telemetry_queue(app());
    (void)testing::internal::GetCapturedStderr();
    Json got = fake.requests();
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(batch_of(got[0]), events(0, 200)) << c.what;
    EXPECT_EQ(test::read_file(queue_path()), lines(c.removed ? events(200, 250) : events(0, 250))) << c.what;
  }
  // The last batch empties the file, which then goes.
  fake.reset();
  drain_telemetry_queue(app());
  EXPECT_EQ(batch_of(fake.requests()[0]), events(200, 250));
  EXPECT_FALSE(std::filesystem::exists(queue_path()));
  drain_telemetry_queue(app());  // nothing queued: no request
  EXPECT_EQ(fake.requests().size(), 1u);
}

// The drain's answer is held back until the test releases it; meanwhile events are
// appended (and in the second case trimmed). Appends must not wait for the answer, and
// the drain must remove exactly what it posted.
TEST_F(UploadTest, ADrainRemovesWhatItPostedWhateverHappenedMeanwhile) {
  struct Case {
    std::string what;
    int queued_before;
    int appended;
    std::vector<QueuedEvent> after;
  };
  std::vector<QueuedEvent> trimmed = events(300, 1000);
  for (auto& e : events(5000, 5300)) trimmed.push_back(e);
  const Case cases[] = {
      {"appends only", 10, 5, events(5000, 5005)},
      // The trim took the posted events (and 100 more) away: nothing more to remove.
      {"trim under the drain", 1000, 300, trimmed},
  };
  for (const auto& c : cases) {
    fake.reset();
    fake.script({{"POST /api/v1/telemetry/event/batch", {{"status", 200}, {"delay_ms", 60000}}}});
    test::write_file(queue_path(), lines(events(0, c.queued_before)));
    std::atomic<bool> drained{false};
    std::thread drain([&] {
      drain_telemetry_queue(app());
      drained = true;
    });
    ASSERT_EQ(fake.wait_for("/api/v1/telemetry/event/batch", 1).size(), 1u) << c.what;
    append_to_telemetry_queue(app(), events(5000, 5000 + c.appended));
    EXPECT_FALSE(drained) << c.what << ": the append waited for the drain's answer";
    fake.release();
    drain.join();
    EXPECT_EQ(queued(), c.after) << c.what;
  }
}

TEST_F(UploadTest, WithoutALocalDataFolderTheFileStepsAreSkipped) {
  test::ScopedEnv home("HOME", "not/absolute");
  test::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  AppConfig c;
  c.machine_id_files = {fx.dir.path() / "machine-id"};
  c.workers = 1;
  App bare(c, fx.shell);
  EXPECT_EQ(telemetry_queue_path(bare), std::nullopt);
  append_to_telemetry_queue(bare, event(1));
  drain_telemetry_queue(bare);
  EXPECT_TRUE(fake.requests().empty());
}

}  // namespace
}  // namespace orv::telemetry
