// The window's own framework commands that need no display: what may leave the
// interface, and what the page may write.
#include <gtest/gtest.h>

#include "app/desktop/native_commands.h"
#include "support/app_fixture.h"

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

}  // namespace
}  // namespace orv
