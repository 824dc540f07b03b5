// The desktop window for real, on a private X server: it opens, the page comes from the
// asset table, a command makes the round trip through the message handler, local storage
// survives a restart, and a screenshot is kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>
#include <memory>

#include "app/desktop/window_shell.h"
#include "core/db/paths.h"
#include "core/json.h"
#include "desktop/window_run.h"
#include "support/app_fixture.h"
#include "support/private_display.h"

extern char** environ;

namespace orv {
namespace {

using test::PrivateDisplay;
using test::run_once;
using test::RunResult;

TEST(DesktopWindow, OpensLoadsTheInterfaceAndAnswersCommandsAndKeepsLocalStorage) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  ASSERT_TRUE(desktop::display_present());

  test::TempDir dir;
  std::filesystem::create_directories(ORVANTA_ARTIFACTS);
  const std::string shot = std::string(ORVANTA_ARTIFACTS) + "/desktop-window.png";
  std::filesystem::remove(shot);

  RunResult first = run_once(dir,
                             {
                                 // the page itself: from the table, styled, with the shell drawn
                                 "return {href: location.href, fonts: getComputedStyle(document.body).fontFamily,"
                                 " groups: document.querySelectorAll('[data-nav-group]').length}",
                                 // one command through the message handler, and its reply
                                 "return await window.webkit.messageHandlers.ipc.postMessage("
                                 "{cmd: 'get_consent', args: {}})",
                                 "return await window.webkit.messageHandlers.ipc.postMessage({cmd: 'nope', args: {}})",
                                 "return await window.webkit.messageHandlers.ipc.postMessage("
                                 "{cmd: 'plugin:app|version', args: {}})",
                                 "localStorage.setItem('theme', 'dark'); return localStorage.getItem('theme')",
                                 // raw bytes go to the window's scheme; a path the save dialog
                                 // did not give is refused
                                 "const r = await fetch('/__ipc/' + encodeURIComponent('plugin:fs|write_file'),"
                                 " {method: 'POST', body: new Uint8Array([1, 2, 3]),"
                                 " headers: {path: encodeURIComponent('/tmp/orvanta-x'), options: '{}'}});"
                                 " return await r.json()",
                             },
                             shot);
  ASSERT_TRUE(first.loaded);
  ASSERT_EQ(first.answers.size(), 6u);
  const Json page = Json::parse(first.answers[0]);
  EXPECT_EQ(page["href"], "orvanta://app/");
  EXPECT_NE(page["fonts"].get<std::string>().find("Inter Variable"), std::string::npos) << page;
  EXPECT_EQ(page["groups"], 3);
  EXPECT_EQ(first.answers[1], R"({"ok":"unanswered"})");
  EXPECT_EQ(first.answers[2], R"({"err":"Command nope not found"})");
  EXPECT_EQ(first.answers[3], std::string(R"({"ok":")") + ORVANTA_VERSION + "\"}");
  EXPECT_EQ(first.answers[4], R"("dark")");
  EXPECT_EQ(first.answers[5], R"({"err":"writing `/tmp/orvanta-x` was not chosen in the save dialog"})");
  EXPECT_FALSE(std::filesystem::exists("/tmp/orvanta-x"));
  EXPECT_TRUE(first.visible);
  EXPECT_EQ(first.title, std::string("BRENU Orvanta - v") + ORVANTA_VERSION);
  EXPECT_TRUE(first.shot);
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u);
  EXPECT_EQ(first.exit_code, 0);

  // The same data folder again: the choice stored by the page is still there and applied.
  RunResult second = run_once(dir, {"return [localStorage.getItem('theme'), document.documentElement.className]"}, "");
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0], R"(["dark","dark"])");
}

// The program as started by hand: it opens its window through the window part, which it
// loads beside itself only then, and a SIGTERM ends the run cleanly.
TEST(DesktopWindow, TheProgramLoadsItsWindowPartAndEndsOnSigterm) {
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  const test::WindowRun run = test::run_window_until_loaded(ORVANTA_EXE, display.name(), dir.path(), "brenu-orvanta-window.so");
  EXPECT_TRUE(run.loaded);
  ASSERT_FALSE(run.ended_by_itself) << "the program ended by itself, status " << run.status;
  ASSERT_TRUE(run.ended_on_sigterm) << "no end within the hang guard of SIGTERM";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
}

}  // namespace
}  // namespace orv
