// The consent record: its file layout, its reading and its atomic replacement.
#include <gtest/gtest.h>

#include <thread>

#include "app/platform/files.h"
#include "app/telemetry/consent.h"
#include "support/app_fixture.h"

namespace orv::telemetry {
namespace {

TEST(Consent, TheFileIsTheTwoSpacePrettyFormWithoutAFinalLineBreak) {
  EXPECT_EQ(serialize_consent_file(ConsentState::Granted), "{\n  \"usage_data\": \"granted\"\n}");
  EXPECT_EQ(serialize_consent_file(ConsentState::Unanswered), "{\n  \"usage_data\": \"unanswered\"\n}");
}

TEST(Consent, ReadingAFile) {
  struct Case {
    std::string text;
    ConsentState state;
  };
  const Case cases[] = {
      {R"({"usage_data":"granted"})", ConsentState::Granted},
      {"{\n  \"usage_data\": \"denied\"\n}", ConsentState::Denied},
      {R"({"other":1,"usage_data":"granted"})", ConsentState::Granted},
      {R"({"usage_data":{"denied":null}})", ConsentState::Denied},
      {R"({"usage_data":"GRANTED"})", ConsentState::Unanswered},
      {R"({"usage_data":"granted","usage_data":"denied"})", ConsentState::Unanswered},
      {R"({})", ConsentState::Unanswered},
      {R"(["granted"])", ConsentState::Unanswered},
      {"granted", ConsentState::Unanswered},
      {R"({"usage_data":"granted")", ConsentState::Unanswered},
      {"", ConsentState::Unanswered},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_consent_file(c.text), c.state) << c.text;
}

TEST(Consent, WriteThenRead) {
  test::AppFixture fx;
  EXPECT_EQ(read_consent(*fx.app), ConsentState::Unanswered);  // no file, no folder yet
  write_consent(*fx.app, ConsentState::Denied);
  EXPECT_EQ(read_consent(*fx.app), ConsentState::Denied);
  EXPECT_FALSE(telemetry_consent(*fx.app));
  write_consent(*fx.app, ConsentState::Granted);
  EXPECT_TRUE(telemetry_consent(*fx.app));
  EXPECT_EQ(test::read_file(*consent_file_path(*fx.app)), "{\n  \"usage_data\": \"granted\"\n}");
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(fx.dir.path() / "local")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, AReaderNeverMeetsATornFile) {
  test::TempDir dir;
  auto target = dir.path() / "f.json";
  const std::string a(200000, 'a'), b(300000, 'b');
  ASSERT_TRUE(platform::write_file_atomically(target, a).ok());
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(platform::write_file_atomically(target, i % 2 ? a : b).ok());
    done = true;
  });
  int torn = 0, reads = 0;
  while (!done) {
    std::string seen = test::read_file(target);
    ++reads;
    if (seen != a && seen != b) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST(AtomicWrite, AFailedWriteLeavesTheOldContent) {
  test::TempDir dir;
  auto target = dir.path() / "f.json";
  ASSERT_TRUE(platform::write_file_atomically(target, "old").ok());
  // A folder in the way of the rename: the write fails and leaves no temporary behind.
  auto blocked = dir.path() / "sub";
  std::filesystem::create_directories(blocked / "inner");
  EXPECT_FALSE(platform::write_file_atomically(blocked, "new").ok());
  EXPECT_EQ(test::read_file(target), "old");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace orv::telemetry
