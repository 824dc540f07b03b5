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

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty. The cases below swap texts of equal length, which
// keeps the offsets stored in the archive right.
std::string replace_all(std::string bytes, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size())
    bytes.replace(at, from.size(), to);
  return bytes;
}

// Zip headers store numbers low byte first: 1000 (0x3E8) becomes E8 03 00 00. The four bytes from
// `at` on must already exist, since they are overwritten in place and the string does not grow.
void put_u32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((v >> (8 * k)) & 0xff);
}

// The archive with the unpacked size that both headers of entry `name` state set to
// `size`: a bomb that lies about itself, so only counting the bytes can stop it.
std::string understate(std::string bytes, const std::string& name, std::uint32_t size) {
  // Offsets count from the signature. The local header and the central directory record hold the
  // same fields at different places, and both must be patched, or the two would contradict each
  // other.
  struct Header {
    std::string signature;
    std::size_t size_at, name_length_at, name_at;
  };
  for (const Header& h : {Header{"PK\3\4", 22, 26, 30}, Header{"PK\1\2", 24, 28, 46}}) {
    // The signature's four bytes can also turn up inside packed data, so the search moves on by
    // one byte and the name decides whether this is the entry's header.
    for (std::size_t at = 0; (at = bytes.find(h.signature, at)) != std::string::npos; ++at) {
      // The name's length is two bytes, low byte first. Without the casts a byte of 0x80 or more
      // would be sign-extended and spoil the sum.
      const std::size_t length = static_cast<unsigned char>(bytes[at + h.name_length_at]) |
                                 static_cast<unsigned char>(bytes[at + h.name_length_at + 1]) << 8;
      if (bytes.compare(at + h.name_at, length, name) == 0) put_u32(bytes, at + h.size_at, size);
    }
  }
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
  // A null `patch` leaves the archive as built and a null `outside` skips that check. The absolute
  // name is looked for separately, as it does not lie below the local data folder.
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
      {"a bomb", {{"zeros.bin", std::string(1 << 20, '\0')}}, nullptr, "the archive states more than", nullptr},
      {"a bomb that understates its size", {{"zeros.bin", std::string(1 << 20, '\0')}},
       [](std::string b) { return understate(b, "zeros.bin", 1000); }, "unpacked size above", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    fs::create_directories(f.work());
    auto zip = f.work() / "p.zip";
    std::vector<Entry> entries = stand_in_engine_entries();
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    make_zip(zip, entries);
    // The patch comes before the manifest is made, so digest, size and signature fit the patched
    // file. The refusal then comes from unpacking and not from verification.
    if (c.patch) write_file(zip, c.patch(read_file(zip)));
    f.serve(zip, manifest_for(zip, "2.0.1"));

    engine::InstallLimits limits;
    // The bombs unpack to 1 MiB, which counts as too much against this limit. The limits can be
    // passed in by calling the function directly, which the command does not offer.
    limits.archive.max_unpacked = kStandInUnpackLimit;
    testing::internal::CaptureStderr();
    auto r = engine::install_engine_with(*f.fx.app, *f.control, nullptr, limits);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), "ENGINE_DOWNLOAD_FAILED");
    EXPECT_NE(err.find("[engine] extract: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    if (c.outside) { EXPECT_FALSE(fs::exists(f.local() / c.outside)); }
    EXPECT_FALSE(fs::exists("/tmp/orvanta-evil.txt"));
    // Unlike a package that fails verification, whose file is removed, one that fails while
    // unpacking stays.
    EXPECT_TRUE(fs::exists(f.package_file())) << "left for inspection";
    f.expect_engine("1.0.0");
  }
}

// The package does hold a scheduler.exe, but under bin/. The engine has to sit at the archive's
// root to count.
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
  // A leftover engine.old stands where the working engine is moved aside, so it has to be cleared
  // first. Afterwards the folder must be gone, with the old engine back in its place.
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
  // The real folder moves away and a link takes its name. Deleting or writing through the link
  // would change engine-real, which the check on its scheduler.exe would show.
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
