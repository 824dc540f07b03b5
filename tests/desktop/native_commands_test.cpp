// The window's own framework commands that need no display: what may leave the
// interface, and what the page may write.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "app/desktop/native_commands.h"
#include "support/app_fixture.h"
#include "support/hang_guard.h"
#include "support/inheritable_connection.h"

namespace orv {
namespace {

TEST(NativeCommands, HandsOnlyWebAndMailAddressesToTheSystem) {
  struct Case {
    const char* url;
    bool external;
  };
  const Case cases[] = {
      {"https://example.org/x", true},  {"http://example.org", true},   {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:a@example.org", true},   {"orvanta://app/", false},      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},   {"tel:+90", false},             {"", false},
      {"https:", false},                {" https://example.org", false}, {"data:text/html,x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop::is_external_address(c.url), c.external) << c.url;
  EXPECT_FALSE(desktop::open_external("file:///etc/passwd"));
}

// The system's handler gets the address and its three streams, and none of the program's
// other open files: the fake engine stands in for xdg-open on PATH and records both.
TEST(NativeCommands, TheSystemsHandlerHoldsOnlyItsThreeStreams) {
  test::TempDir tmp;
  const auto bin = tmp.path() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::create_symlink(FAKE_ENGINE_EXE, bin / "xdg-open");
  test::write_file(bin / "fake_engine.json", Json{{"record_dir", (tmp.path() / "record").string()}}.dump());
  const std::string path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + path_before).c_str(), 1);
  test::InheritableConnection connection;
  ASSERT_TRUE(connection.open());
  // Started by its bare name, the fake looks for its script in its working folder.
  const auto folder_before = std::filesystem::current_path();
  std::filesystem::current_path(bin);
  const bool started = desktop::open_external("https://example.org/x");
  std::filesystem::current_path(folder_before);
  ::setenv("PATH", path_before.c_str(), 1);
  ASSERT_TRUE(started);
  const auto log = tmp.path() / "record" / "calls.jsonl";
  ASSERT_TRUE(test::eventually([&] { return test::read_file(log).find('\n') != std::string::npos; }));
  const Json call = Json::parse(test::read_file(log));
  EXPECT_EQ(call["args"], Json::array({"https://example.org/x"}));
  EXPECT_EQ(call["fds"], Json::array({0, 1, 2}));
}

TEST(NativeCommands, WritesOnlyWhatTheSaveDialogGave) {
  test::AppFixture fixture;
  desktop::NativeCommands native(*fixture.app, nullptr);
  const auto target = fixture.dir.path() / "export.xlsx";
  bool ok = true;
  OJson answer;
  native.write_file(target.string(), "bytes", [&](bool k, OJson v) {
    ok = k;
    answer = std::move(v);
  });
  EXPECT_FALSE(ok);
  EXPECT_NE(answer.get<std::string>().find("was not chosen in the save dialog"), std::string::npos) << answer;
  EXPECT_FALSE(std::filesystem::exists(target));
}

// The interface hears whether an address was opened: the handler's exit status says so, and
// no handler at all is an error at once.
TEST(NativeCommands, OpenUrlFailsWhenNoProgramTakesTheAddress) {
  test::AppFixture fixture;
  desktop::NativeCommands native(*fixture.app, nullptr);
  const auto bin = fixture.dir.path() / "bin";
  std::filesystem::create_directories(bin);
  const std::string path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
  struct Case {
    const char* handler;  // the xdg-open on PATH; null: none
    bool ok;
  };
  for (const Case& c : {Case{"exit 0", true}, Case{"exit 4", false}, Case{"exit 3", false}, Case{nullptr, false}}) {
    std::filesystem::remove(bin / "xdg-open");
    if (c.handler) {
      test::write_file(bin / "xdg-open", std::string("#!/bin/sh\n") + c.handler + "\n");
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    // Only this folder: no system handler is found past it.
    ::setenv("PATH", bin.c_str(), 1);
    std::optional<bool> ok;
    OJson answer;
    ASSERT_TRUE(native.handle("plugin:opener|open_url", Json{{"url", "https://example.org/x"}}, [&](bool k, OJson v) {
      ok = k;
      answer = std::move(v);
    }));
    ::setenv("PATH", path_before.c_str(), 1);
    ASSERT_TRUE(test::eventually([&] {
      g_main_context_iteration(nullptr, FALSE);
      return ok.has_value();
    })) << (c.handler ? c.handler : "no handler");
    EXPECT_EQ(*ok, c.ok) << (c.handler ? c.handler : "no handler");
    if (!c.ok) {
      EXPECT_EQ(answer, "cannot open `https://example.org/x`");
    }
  }
}

// The save dialog opens where the user last saved in this run, else in the documents
// folder the desktop names, else at home.
TEST(NativeCommands, TheSaveDialogOpensInTheLastFolderOrTheDocuments) {
  test::TempDir home;
  const std::string home_before = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* config_before = std::getenv("XDG_CONFIG_HOME");
  const std::string config_saved = config_before ? config_before : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
  test::write_file(home.path() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Belgeler\"\n");
  std::filesystem::create_directories(home.path() / "Belgeler");
  std::filesystem::create_directories(home.path() / "okul");
  g_reload_user_special_dirs_cache();
  EXPECT_EQ(desktop::save_folder({}), home.path() / "Belgeler");
  EXPECT_EQ(desktop::save_folder(home.path() / "okul"), home.path() / "okul");
  EXPECT_EQ(desktop::save_folder(home.path() / "gone"), home.path() / "Belgeler");
  std::filesystem::remove(home.path() / "Belgeler");
  EXPECT_EQ(desktop::save_folder({}), home.path());
  ::setenv("HOME", home_before.c_str(), 1);
  if (config_before) ::setenv("XDG_CONFIG_HOME", config_saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  g_reload_user_special_dirs_cache();
}

}  // namespace
}  // namespace orv
