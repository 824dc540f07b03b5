// The setup step, the window fallback and the exit path.
#include <gtest/gtest.h>

#include "app/engine/engine_paths.h"
#include "app/startup/setup.h"
#include "app/state/bridge_state.h"
#include "app/state/solve_control.h"
#include "app/telemetry/queue_file.h"
#include "app/telemetry/session.h"
#include "core/db/pool.h"
#include "support/app_fixture.h"

namespace orv::startup {
namespace {

// Runs the fallback at once and waits until its task has ended.
void run_fallback(test::FakeWindow& w, std::shared_ptr<test::FakeWindow> handle) {
  // A single worker runs its tasks one after another. With two, the empty task below could finish
  // while the fallback was still running, and the caller would read the window's counter too
  // early.
  TaskRuntime runtime(1);
  // Taken before the fallback is started. A promise gives out its future once, so each window can
  // go through this function only once.
  auto asked = w.asked.get_future();
  show_main_window_if_hidden(runtime, std::move(handle), std::chrono::seconds(0));
  // Being asked is not the end of the task: a show would come after it, so this wait alone does
  // not settle the count.
  asked.wait();
  runtime.block_on([] {});  // queued behind the fallback on the one worker
}

// The third row is the edge case: when the visibility query fails the window is left alone,
// although it is in fact hidden.
TEST(WindowFallback, ShowsAHiddenWindowOnceAndLeavesAVisibleOne) {
  struct Case {
    bool visible;
    bool fails;
    int shows;
  };
  const Case cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
  for (const auto& c : cases) {
    auto w = std::make_shared<test::FakeWindow>();
    w->visible = c.visible;
    w->visibility_fails = c.fails;
    run_fallback(*w, w);
    EXPECT_EQ(w->shows, c.shows) << c.visible << c.fails;
  }
}

// Comparing the dumped text pins the key order as well as the values. A missing engine version
// stays in the object as null instead of dropping its key.
TEST(AppOpen, MetaKeysInByteOrder) {
  EXPECT_EQ(app_open_meta(true, false, "0.1.0", std::nullopt).dump(),
            R"({"app_version":"0.1.0","engine_installed":false,"engine_version":null,"first_run":true,"os":"linux"})");
  EXPECT_EQ(app_open_meta(false, true, "1.2.3", "2.0").dump(),
            R"({"app_version":"1.2.3","engine_installed":true,"engine_version":"2.0","first_run":false,"os":"linux"})");
}

TEST(Setup, TitlesTheWindowRegistersTheStatesAndRecordsAppOpen) {
  test::AppFixture fx;
  fx.shell.window = std::make_shared<test::FakeWindow>();
  // Written before setup_app, which reports it in the event; the blanks and the newline must be
  // gone in the recorded 3.1.4.
  test::write_file(fx.dir.path() / "local" / "engine" / ".version", "  3.1.4\n");
  setup_app(*fx.app);

  EXPECT_EQ(fx.shell.window->title, "BRENU Orvanta - v0.1.0");
  auto pool = fx.app->try_state<db::DbPool>();
  ASSERT_TRUE(pool);
  EXPECT_EQ(*pool->query_scalar<std::int64_t>("SELECT COUNT(*) FROM school_hours"), 40);
  EXPECT_TRUE(fx.app->try_state<SolveControl>());
  EXPECT_TRUE(fx.app->try_state<BridgeState>());
  auto session = fx.app->try_state<telemetry::TelemetrySession>();
  ASSERT_TRUE(session);
  auto events = session->take_batch();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "app_open");
  ASSERT_TRUE(events[0].meta);
  EXPECT_EQ((*events[0].meta)["engine_version"], "3.1.4");
  EXPECT_EQ((*events[0].meta)["first_run"], true);
  EXPECT_EQ((*events[0].meta)["app_version"], "0.1.0");
  EXPECT_EQ((*events[0].meta)["os"], "linux");
  EXPECT_FALSE(events[0].status || events[0].duration_ms || events[0].name || events[0].context ||
               events[0].error_code);
}

TEST(Setup, WithoutAWindowTheStepGoesOnAndASecondStartIsNoFirstRun) {
  test::TempDir data;
  for (bool first : {true, false}) {
    test::AppFixture fx;
    AppConfig c;
    // The folder outlives both rounds while the fixture and the app are new, which makes the
    // second round a restart on existing data: first_run is true, then false.
    c.data_dir = data.path();
    c.local_data_dir = data.path();
    c.machine_id_files = {fx.dir.path() / "machine-id"};
    App app(c, fx.shell);
    setup_app(app);
    auto events = app.try_state<telemetry::TelemetrySession>()->take_batch();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ((*events[0].meta)["first_run"], first);
  }
}

TEST(ExitPath, AnExitRequestAndTheExitRecordOneAppClose) {
  test::AppFixture fx;
  setup_app(*fx.app);
  // The app_open event is drained first, so that the queue read below holds nothing but what the
  // exit recorded.
  auto session = fx.app->try_state<telemetry::TelemetrySession>();
  (void)session->take_batch();
  // Both events reach the handler in one shutdown, yet only one app_close may come of them.
  on_run_event(*fx.app, ExitRequested{std::nullopt});
  on_run_event(*fx.app, Exited{});
  // The exit upload took it; with no server listening it waits in the queue file.
  EXPECT_TRUE(session->take_batch().empty());
  auto queued = telemetry::read_telemetry_queue(*telemetry::telemetry_queue_path(*fx.app));
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].type, "app_close");
  EXPECT_EQ(queued[0].meta, (Json{{"reason", "user"}}));
}

TEST(EnginePaths, FolderVersionAndTheOnceOnlyPath) {
  test::AppFixture fx;
  EXPECT_EQ(*engine::engine_dir(*fx.app), fx.dir.path() / "local" / "engine");
  EXPECT_EQ(engine::read_installed_engine_version(*fx.app), std::nullopt);
  // A file of blanks counts as no version, the same as a missing file.
  test::write_file(fx.dir.path() / "local" / "engine" / ".version", " \n\t");
  EXPECT_EQ(engine::read_installed_engine_version(*fx.app), std::nullopt);
  test::write_file(fx.dir.path() / "local" / "engine" / ".version", "\n1.0.0-beta \n");
  EXPECT_EQ(engine::read_installed_engine_version(*fx.app), "1.0.0-beta");

  // Only the first path set is kept. The test compares with the value read back, not with /first,
  // so it also holds when a path was set earlier in the process.
  engine::set_installed_engine_path("/first/scheduler.exe");
  auto recorded = engine::installed_engine_path();
  engine::set_installed_engine_path("/second/scheduler.exe");
  EXPECT_EQ(engine::installed_engine_path(), recorded);
}

}  // namespace
}  // namespace orv::startup
