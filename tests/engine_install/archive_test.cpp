// Packages that are signed and intact but whose archive must not be unpacked: each is
// refused, nothing lands outside "engine.tmp", and the old engine keeps working.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/engine/engine_install.h"
#include "install_fixture.h"
#include "support/coded.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

std::string replace_all(std::string bytes, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size())
    bytes.replace(at, from.size(), to);
  return bytes;
}

TEST(EngineArchive, UnsafeArchivesAreRefused) {
  struct Case {
    const char* name;
    std::vector<Entry> extra;
    std::function<std::string(std::string)> patch;  // applied to the archive's bytes
    const char* reason;
    const char* outside;  // a path below the local data folder that must not appear
  };
  const std::vector<Case> cases = {
      {"a step to the parent", {{"../evil.txt", "x"}}, nullptr, "unsafe entry name", "evil.txt"},
      {"a deeper step to the parent", {{"docs/../../evil.txt", "x"}}, nullptr, "unsafe entry name", "evil.txt"},
      {"an absolute name", {{"/tmp/orvanta-evil.txt", "x"}}, nullptr, "unsafe entry name", nullptr},
      {"a backslash", {{"docs\\..\\..\\evil.txt", "x"}}, nullptr, "unsafe entry name", nullptr},
      {"a symbolic link", {{"link", "/etc", S_IFLNK | 0777}}, nullptr, "symbolic link", nullptr},
      {"a device", {{"dev", "", S_IFCHR | 0644}}, nullptr, "not a plain file or folder", nullptr},
      {"a file and a folder of one name", {{"docs", "x"}}, nullptr, "entry given twice", nullptr},
      {"one name twice", {{"dupe-aaaa1", "one"}, {"dupe-aaaa2", "two"}},
       [](std::string b) { return replace_all(b, "dupe-aaaa2", "dupe-aaaa1"); }, "", nullptr},
      {"a bad CRC-32", {{"checked.bin", "CRC-MARKER-0123456789", S_IFREG | 0644, true}},
       [](std::string b) { return replace_all(b, "CRC-MARKER-0123456789", "CRC-MARKER-0123456780"); },
       "checked.bin", nullptr},
      {"a bomb", {{"zeros.bin", std::string(8 << 20, '\0')}}, nullptr, "unpacked size above", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    fs::create_directories(f.work());
    auto zip = f.work() / "p.zip";
    std::vector<Entry> entries = fake_engine_entries("2.0.1");
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    make_zip(zip, entries);
    if (c.patch) write_file(zip, c.patch(read_file(zip)));
    f.serve(zip, manifest_for(zip, "2.0.1"));

    engine::InstallLimits limits;
    limits.archive.max_unpacked = 4 << 20;  // above the fake engine, below the bomb
    testing::internal::CaptureStderr();
    auto r = engine::install_engine_with(*f.fx.app, *f.control, nullptr, limits);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), "ENGINE_DOWNLOAD_FAILED");
    EXPECT_NE(err.find("[engine] extract: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    if (c.outside) EXPECT_FALSE(fs::exists(f.local() / c.outside));
    EXPECT_FALSE(fs::exists("/tmp/orvanta-evil.txt"));
    EXPECT_TRUE(fs::exists(f.package_file())) << "left for inspection";
    f.expect_engine("1.0.0");
  }
}

TEST(EngineArchive, APackageWithoutTheEngineWouldLeaveNoneAndIsRefused) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  fs::create_directories(f.work());
  auto zip = f.work() / "p.zip";
  make_zip(zip, {{"bin/scheduler.exe", "x"}, {"readme.txt", "no engine here"}});
  f.serve(zip, manifest_for(zip, "2.0.1"));
  testing::internal::CaptureStderr();
  Answer got = f.install();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(got.json, R"({"error_code":"ENGINE_DOWNLOAD_FAILED"})");
  EXPECT_NE(err.find("[engine] extract: the archive holds no scheduler.exe"), std::string::npos) << err;
  f.expect_engine("1.0.0");
}

TEST(EngineArchive, AFailedMoveIntoPlaceRestoresTheOldEngine) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  write_file(f.local() / "engine.old" / "stale", "from an install that was killed");
  testing::internal::CaptureStderr();
  // A scratch folder that is not there: the second rename fails after the first.
  auto r = engine::replace_engine_folder(f.local() / "engine.tmp", f.engine_dir(), f.local() / "engine.old");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(coded(r), "ENGINE_DOWNLOAD_FAILED");
  EXPECT_EQ(err.rfind("[engine] io error: ", 0), 0u) << err;
  EXPECT_FALSE(fs::exists(f.local() / "engine.old"));
  f.expect_engine("1.0.0");
}

TEST(EngineArchive, AnEngineFolderThatIsALinkIsReplacedNotFollowed) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  f.serve_fake_engine("2.0.1");
  fs::rename(f.engine_dir(), f.local() / "engine-real");
  fs::create_directory_symlink(f.local() / "engine-real", f.engine_dir());
  Answer got = f.install();
  ASSERT_EQ(got.kind, Answer::Resolved) << got;
  EXPECT_TRUE(fs::exists(f.local() / "engine-real" / "scheduler.exe")) << "the link's target is left alone";
  EXPECT_FALSE(fs::is_symlink(f.engine_dir()));
  f.expect_engine("2.0.1");
}

}  // namespace
}  // namespace orv::test
