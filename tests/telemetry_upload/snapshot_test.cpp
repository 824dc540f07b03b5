// The usage snapshot against the stand-in, on a real database: sent when it changed or
// is a day old, never otherwise.
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/startup/database.h"
#include "app/startup/setup.h"
#include "app/telemetry/consent.h"
#include "app/telemetry/machine_id.h"
#include "app/telemetry/snapshot.h"
#include "core/db/pool.h"
#include "upload_fixture.h"

namespace orv::telemetry {
namespace {

using namespace std::chrono_literals;

class SnapshotTest : public UploadTest {
 protected:
  SnapshotTest() { startup::init_database(app()); }
  db::DbPool& pool() { return *app().try_state<db::DbPool>(); }
  void sql(const std::string& text) { ASSERT_TRUE(pool().with_connection([&](auto& c) { return c.exec_batch(text); }).ok()); }
  LastAcceptedSnapshot& record() { return *app().try_state<LastAcceptedSnapshot>(); }

  // Sends one turn and answers the body that went out, or null when nothing did.
  Json turn(std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    std::size_t before = fake.requests(kSnapshot).size();
    send_usage_snapshot(app(), limit);
    Json got = fake.requests(kSnapshot);
    if (got.size() == before) return nullptr;
    return Json::parse(got.back()["body"].get<std::string>());
  }
};

TEST_F(SnapshotTest, AnEmptyDatabaseIsReportedAtOnceAndThenOnlyWhenSomethingChanges) {
  Json first = turn();
  std::string machine = *read_machine_id(app());
  EXPECT_EQ(first.dump(),
            R"({"app_version":"0.1.0","counts":{"classes":0,"classrooms":0,"divisions":0,"dutySchedules":0,)"
            R"("groupLessons":0,"multiTeacherLessons":0,"schedules":0,"subjects":0,"teachers":0},)"
            R"("engine_version":null,"machine_id":")" + machine + R"(","os":"linux"})");
  EXPECT_EQ(fake.requests(kSnapshot)[0]["headers"]["content-type"], "application/json");

  struct Step {
    std::string what;
    std::function<void()> change;
    std::function<void(const Json&)> expect;  // null: nothing is sent
  };
  const Step steps[] = {
      {"unchanged", [] {}, nullptr},
      {"a teacher more", [&] { sql("INSERT INTO teachers (name, code) VALUES ('Ayşe Kaya', 'AK')"); },
       [](const Json& s) { EXPECT_EQ(s["counts"]["teachers"], 1); }},
      {"consent granted", [&] { write_consent(app(), ConsentState::Granted); },
       [](const Json& s) { EXPECT_EQ(s["usage_data_consent"], true); }},
      {"consent denied", [&] { write_consent(app(), ConsentState::Denied); },
       [](const Json& s) { EXPECT_EQ(s["usage_data_consent"], false); }},
      {"denied again", [] {}, nullptr},
      {"no answer yet", [&] { std::filesystem::remove(*consent_file_path(app())); },
       [](const Json& s) { EXPECT_FALSE(s.contains("usage_data_consent")); }},
      {"engine installed", [&] { test::write_file(fx.dir.path() / "local" / "engine" / ".version", "3.1\n"); },
       [](const Json& s) { EXPECT_EQ(s["engine_version"], "3.1"); }},
      {"a day less a second", [&] { record().accept(*record().last(), LastAcceptedSnapshot::Clock::now() - 86399s); },
       nullptr},
      {"a day", [&] { record().accept(*record().last(), LastAcceptedSnapshot::Clock::now() - 86400s); },
       [](const Json& s) { EXPECT_EQ(s["counts"]["teachers"], 1); }},
      {"just sent", [] {}, nullptr},
  };
  for (const auto& step : steps) {
    step.change();
    Json sent = turn();
    if (!step.expect) {
      EXPECT_TRUE(sent.is_null()) << step.what << ": " << sent.dump();
    } else {
      ASSERT_TRUE(sent.is_object()) << step.what;
      step.expect(sent);
    }
  }
}

TEST_F(SnapshotTest, OnlyAnAcceptedSnapshotIsRemembered) {
  struct Case {
    std::string what;
    Json answer;
    std::optional<std::chrono::milliseconds> limit;
  };
  const Case cases[] = {
      {"503", {{"status", 503}}, std::nullopt},
      {"429", {{"status", 429}}, std::nullopt},
      {"400", {{"status", 400}}, std::nullopt},
      {"no answer in time", {{"status", 200}, {"delay_ms", 30000}}, 300ms},
  };
  for (const auto& c : cases) {
    fake.script({{std::string("POST ") + kSnapshot, c.answer}});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(turn(c.limit).is_object()) << c.what;
    EXPECT_TRUE(turn(c.limit).is_object()) << c.what << ": offered again";
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(record().last()) << c.what;
    std::string refusal = "[telemetry] sunucu reddetti (HTTP 400) — olaylar düşürüldü\n";
    EXPECT_EQ(log, c.answer["status"] == 400 ? refusal + refusal : "") << c.what;
    fake.release();
  }
  EXPECT_FALSE(std::filesystem::exists(queue_path()));  // a snapshot is never queued
  fake.script({{std::string("POST ") + kSnapshot, {{"status", 200}}}});
  EXPECT_TRUE(turn().is_object());
  EXPECT_TRUE(record().last());
  EXPECT_TRUE(turn().is_null());
}

TEST_F(SnapshotTest, TheCountsOfGroupsAndSharedLessons) {
  sql(R"(
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe Kaya', 'AK'), (2, 'Mehmet Öz', 'MÖ');
    INSERT INTO classes (id, name) VALUES (1, '9-A');
    INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Matematik', 'MAT', 4), (2, 'Fizik', 'FIZ', 2);
    INSERT INTO classrooms (name, code) VALUES ('Lab', 'LAB');
    INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil');
    INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'Almanca'), (2, 1, 'İngilizce');
    INSERT INTO class_subjects (id, class_id, subject_id, group_id) VALUES (1, 1, 1, NULL), (2, 1, 2, NULL), (3, 1, 2, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 1), (1, 2);
  )");
  Json s = turn();
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["counts"],
            (Json{{"classes", 1}, {"classrooms", 1}, {"divisions", 1}, {"dutySchedules", 0}, {"groupLessons", 1},
                  {"multiTeacherLessons", 1}, {"schedules", 0}, {"subjects", 2}, {"teachers", 2}}));
}

TEST_F(SnapshotTest, TheLoopSendsAtOnceThenWorksOffTheQueueEvenWhenTheSnapshotFailed) {
  fake.script({{std::string("POST ") + kSnapshot, {{"status", 503}}}});
  append_to_telemetry_queue(app(), events(0, 2));
  startup::run_usage_snapshot_loop(app(), 20ms);
  Json drained = fake.wait_for("/api/v1/telemetry/event/batch", 1);
  ASSERT_EQ(drained.size(), 1u);
  EXPECT_EQ(batch_of(drained[0]), events(0, 2));
  // Refused snapshots are offered again at every turn.
  EXPECT_GE(fake.wait_for(kSnapshot, 3).size(), 3u);
  Json all = fake.requests();
  EXPECT_EQ(all[0]["path"], kSnapshot);  // the snapshot first, then the queue
  EXPECT_EQ(all[1]["path"], "/api/v1/telemetry/event/batch");
}

// The first snapshot would load the network part while the interface waits for its
// first answer: it waits for that answer instead.
TEST_F(UploadTest, TheFirstSnapshotIsSentOnlyOnceACommandHasAnswered) {
  startup::setup_app(app());
  app().runtime().block_on([] {});  // the one worker has run whatever the setup queued
  EXPECT_TRUE(fake.requests(kSnapshot).empty());
  dispatch::Dispatcher dispatcher(command_table());
  EXPECT_EQ(test::call(dispatcher, app(), "list_schedules", "{}").kind, test::Answer::Resolved);
  EXPECT_EQ(fake.wait_for(kSnapshot, 1).size(), 1u);
}

TEST_F(UploadTest, WithoutAMachineIdentifierOrADatabaseNoSnapshotIsSent) {
  send_usage_snapshot(app(), std::nullopt);  // no database opened
  test::AppFixture anonymous(1, /*with_machine_id=*/false);
  startup::init_database(*anonymous.app);
  send_usage_snapshot(*anonymous.app, std::nullopt);
  EXPECT_TRUE(fake.requests().empty());
}

}  // namespace
}  // namespace orv::telemetry
