// The task runtime and the platform helpers the shell relies on.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <thread>
#include <stdexcept>

#include "app/headless/server.h"
#include "app/platform/paths.h"
#include "app/runtime/task_runtime.h"
#include "support/address_space_bound.h"
#include "support/app_fixture.h"

namespace orv {
namespace {

TEST(TaskRuntime, TasksRunAtTheSameTime) {
  TaskRuntime runtime(2);
  std::mutex mu;
  std::condition_variable cv;
  int arrived = 0;
  std::promise<bool> a, b;
  auto meet = [&](std::promise<bool>& done) {
    std::unique_lock lock(mu);
    ++arrived;
    cv.notify_all();
    done.set_value(cv.wait_for(lock, test::kHangGuard, [&] { return arrived == 2; }));
  };
  runtime.spawn([&] { meet(a); });
  runtime.spawn([&] { meet(b); });
  EXPECT_TRUE(a.get_future().get());
  EXPECT_TRUE(b.get_future().get());
}

TEST(TaskRuntime, TimersBlockOnAndAnEscapedException) {
  TaskRuntime runtime(1);
  std::promise<int> fired;
  runtime.spawn_after(std::chrono::milliseconds(1), [&] { fired.set_value(7); });
  EXPECT_EQ(fired.get_future().get(), 7);
  testing::internal::CaptureStderr();
  runtime.spawn([] { throw std::runtime_error("boom"); });
  EXPECT_EQ(runtime.block_on([] { return 5; }), 5);  // the worker survived
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[task] uncaught exception: boom\n");
}

// A timed task that comes due while no worker runs and none can start (no room in the
// address space for a thread's stack, as under a limit on threads) waits for one and runs
// once threads can start again; the program goes on. In a process of its own, which holds
// no stack of an ended thread to reuse.
TEST(TaskRuntime, ATimedTaskThatNoThreadCanTakeWaitsForOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TaskRuntime runtime(1);
        runtime.spawn_after(std::chrono::hours(1), [] {});  // the timer's own thread runs
        std::promise<void> ran;
        const bool no_worker = runtime.workers_started() == 0;
        bool bound = false;
        {
          test::AddressSpaceBound no_room;
          bound = no_room.bound();
          runtime.spawn_after(std::chrono::milliseconds(0), [&ran] { ran.set_value(); });
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        const bool done = ran.get_future().wait_for(test::kHangGuard) == std::future_status::ready;
        std::fprintf(stderr, "no worker: %d, bound: %d, ran: %d\n", no_worker, bound, done);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "no worker: 1, bound: 1, ran: 1");
}

TEST(TaskRuntime, ShutdownDropsTimersAndLaterTasks) {
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owner;
  {
    TaskRuntime runtime(1);
    runtime.spawn_after(std::chrono::hours(1), [owner] { ++*owner; });
    owner.reset();
    runtime.shutdown();
    EXPECT_TRUE(watch.expired());  // the pending timer's task was destroyed, not run
    bool ran = false;
    runtime.spawn([&] { ran = true; });
    runtime.shutdown();
    EXPECT_FALSE(ran);
  }
}

// A runtime that nothing has asked anything of holds no thread; the first task starts one
// worker, tasks that run at once get a worker each up to the limit, and the timer's thread
// starts with the first timer.
TEST(TaskRuntime, ThreadsStartWhenFirstNeededAndNoMore) {
  TaskRuntime runtime(4);
  EXPECT_EQ(runtime.workers_started(), 0u);
  EXPECT_FALSE(runtime.timer_started());

  EXPECT_EQ(runtime.block_on([] { return 1; }), 1);
  EXPECT_EQ(runtime.workers_started(), 1u);
  EXPECT_FALSE(runtime.timer_started());

  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> running{0};
  for (int i = 0; i < 6; ++i)
    runtime.spawn([&running, released] {
      ++running;
      released.wait();
    });
  // Four run at once, the other two wait for them: the limit holds.
  while (running < 4) std::this_thread::yield();
  EXPECT_EQ(runtime.workers_started(), 4u);
  release.set_value();
  while (running < 6) std::this_thread::yield();

  std::promise<void> fired;
  runtime.spawn_after(std::chrono::milliseconds(1), [&] { fired.set_value(); });
  EXPECT_TRUE(runtime.timer_started());
  fired.get_future().wait();
  EXPECT_EQ(runtime.workers_started(), 4u);
}

// A waiting task runs while every worker is busy; ending the waiting tasks wakes them
// until they end, gives up after its limit when one does not, and drops later ones.
TEST(TaskRuntime, WaitingTasksRunBesideBusyWorkersAndEndWhenWoken) {
  TaskRuntime runtime(1);
  std::promise<void> release_worker;
  runtime.spawn([done = release_worker.get_future().share()] { done.wait(); });

  std::mutex mu;
  std::condition_variable cv;
  bool woken = false;
  auto wake = [&] {
    std::lock_guard lock(mu);
    woken = true;
    cv.notify_all();
  };
  std::promise<void> started;
  runtime.spawn_waiting([&] {
    started.set_value();
    std::unique_lock lock(mu);
    cv.wait(lock, [&] { return woken; });
  });
  EXPECT_EQ(started.get_future().wait_for(test::kHangGuard), std::future_status::ready);
  EXPECT_TRUE(runtime.end_waiting(wake, std::chrono::milliseconds(10), test::kHangGuard));

  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owner;
  runtime.spawn_waiting([owner] { ++*owner; });
  owner.reset();
  EXPECT_TRUE(watch.expired());  // destroyed, not run

  release_worker.set_value();
}

TEST(TaskRuntime, EndingWaitingTasksGivesUpOnOneThatDoesNotEnd) {
  TaskRuntime runtime(1);
  std::promise<void> release;
  std::promise<void> started;
  runtime.spawn_waiting([&, done = release.get_future().share()] {
    started.set_value();
    done.wait();
  });
  started.get_future().wait();
  int wakes = 0;
  EXPECT_FALSE(runtime.end_waiting([&] { ++wakes; }, std::chrono::milliseconds(10), std::chrono::milliseconds(100)));
  EXPECT_GE(wakes, 1);
  release.set_value();
  runtime.shutdown();  // joins it once it has ended
}

TEST(DataFolders, XdgDataHomeOrTheHomeFolder) {
  const char* saved_xdg = std::getenv("XDG_DATA_HOME");
  const char* saved_home = std::getenv("HOME");
  std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";

  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(*platform::app_data_dir(), "/tmp/xdg/brenu-orvanta");
  EXPECT_EQ(*platform::app_local_data_dir(), "/tmp/xdg/brenu-orvanta");
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "relative/path", 1);
  EXPECT_EQ(*platform::app_data_dir(), "/home/someone/.local/share/brenu-orvanta");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(*platform::app_data_dir(), "/home/someone/.local/share/brenu-orvanta");

  if (saved_xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (saved_home) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

TEST(HeadlessServer, HostHeaderAndToken) {
  struct Case {
    std::string host;
    bool allowed;
  };
  const Case cases[] = {
      {"127.0.0.1:8123", true},  {"localhost:8123", true},    {"127.0.0.1", false},
      {"localhost", false},      {"127.0.0.1:8124", false},   {"evil.example:8123", false},
      {"LOCALHOST:8123", false}, {"[::1]:8123", false},       {"127.0.0.1:8123.evil", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(headless::host_allowed(c.host, 8123), c.allowed) << c.host;

  std::string a = headless::new_token(), b = headless::new_token();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace orv
