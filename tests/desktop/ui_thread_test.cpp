// Work posted to the GTK thread's loop belongs to the run of the window that posted it.
#include <gtest/gtest.h>

#include <thread>

#include "app/desktop/ui_thread.h"

namespace orv::desktop {
namespace {

// Does what the loop has pending, as the next run's gtk_main would.
void run_pending() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

TEST(UiThread, WorkPostedDuringARunThatEndedIsDroppedAndANewRunsWorkIsDone) {
  ui_thread_id() = std::this_thread::get_id();
  bool stale = false, fresh = false;
  // Posted from another thread while a run still goes on; the run ends before its loop gets
  // to it, as when a window closes while the setup step asks for it.
  std::thread([&] { post_to_ui([&] { stale = true; }); }).join();
  end_ui_run();
  std::thread([&] { post_to_ui([&] { fresh = true; }); }).join();
  run_pending();
  EXPECT_FALSE(stale);
  EXPECT_TRUE(fresh);
}

TEST(UiThread, AWaitThatTimedOutLeavesNothingToRunOnceItsRunHasEnded) {
  ui_thread_id() = std::this_thread::get_id();
  bool ran = false;
  std::optional<bool> answer;
  // Nobody runs the loop: the caller gives up after its limit.
  std::thread([&] { answer = run_on_ui<bool>([&] { return ran = true; }, std::chrono::milliseconds(20)); }).join();
  EXPECT_FALSE(answer.has_value());
  end_ui_run();
  run_pending();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace orv::desktop
