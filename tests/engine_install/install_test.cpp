// install_engine end to end: the stand-in server serves a signed package of the fake
// engine, the real dispatcher runs the command, the installed engine is started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/engine/engine_install.h"
#include "install_fixture.h"
#include "support/coded.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The peak of this process's resident memory from the moment it is made: the kernel's
// high-water mark is reset, then read back.
class PeakMemory {
 public:
  // Writing 5 to clear_refs resets VmHWM to the current resident size. The stream is a temporary,
  // so it is flushed and closed at the end of its statement, before the starting size is read.
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = read_kib("VmRSS:");
  }
  // How far the peak rose above the resident size at the start, in bytes.
  std::uint64_t rise() const {
    // The kernel gives KiB, and the shift by 10 turns them into bytes: from 50000 to 58000 is 8000
    // KiB, or 8192000 bytes. The comparison keeps the unsigned difference from wrapping when the
    // peak is not above the start.
    std::uint64_t peak = read_kib("VmHWM:");
    return peak > start_ ? (peak - start_) << 10 : 0;
  }

 private:
  // A line looks like "VmRSS:     1234 kB". std::stoull skips the blanks after the key and stops
  // at the unit. A key that is not found gives 0.
  static std::uint64_t read_kib(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return std::stoull(line.substr(key.size()));
    return 0;
  }
  std::uint64_t start_ = 0;
};

// The 7 is the channel number that InstallFixture::install passes as "__CHANNEL__:7". Its
// two-character prefix is cut off before the rest is parsed.
Json progress_of(const std::string& line) {
  // "{channel}:{message}"
  EXPECT_EQ(line.rfind("7:", 0), 0u) << line;
  return Json::parse(line.substr(2));
}

TEST(InstallEngine, ReplacesTheOldEngineAndReportsProgressInOrder) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  // A file the new package does not hold. If the install unpacked over the old folder instead of
  // replacing it, this file would survive.
  write_file(f.engine_dir() / "last_solver_input.json", "{}");
  Json manifest = f.serve_fake_engine("2.0.1");
  // Scratch from an earlier failure must neither stop this install nor end up in the new engine.
  write_file(f.local() / "engine.tmp" / "left-over", "from a failed install");

  Answer got = f.install();
  ASSERT_EQ(got.kind, Answer::Resolved) << got;
  EXPECT_EQ(got.json, R"({"installed":true,"version":"2.0.1"})");

  const std::uint64_t size = manifest["size"];
  // This has to stop the test, because the unsigned `p.size() - 2` and `p.size() - 3` below would
  // wrap on a shorter list.
  ASSERT_GE(got.progress.size(), 3u);
  std::vector<Json> p;
  for (const auto& line : got.progress) p.push_back(progress_of(line));
  EXPECT_EQ(p.front().dump(), Json({{"phase", "download"}, {"downloaded", 0}, {"total", size}}).dump());
  // The raw line also pins the order of the keys and the absence of blanks, which a comparison of
  // parsed values can miss.
  EXPECT_EQ(got.progress.front(), "7:{\"phase\":\"download\",\"downloaded\":0,\"total\":" + std::to_string(size) + "}");
  EXPECT_EQ(p.back(), Json({{"phase", "extract"}, {"downloaded", size}, {"total", size}}));
  // The full count is reported as a download message before the phase changes to extract, even if
  // it comes less than 262144 bytes after the message before it. That is why the loop below leaves
  // out the last two messages.
  EXPECT_EQ(p[p.size() - 2], Json({{"phase", "download"}, {"downloaded", size}, {"total", size}}));
  // Between the first and the final count, each message at least 262144 bytes after the last.
  for (std::size_t i = 1; i + 2 < p.size(); ++i) {
    EXPECT_EQ(p[i]["phase"], "download");
    EXPECT_GE(p[i]["downloaded"].get<std::uint64_t>() - p[i - 1]["downloaded"].get<std::uint64_t>(), 262144u);
  }
  // The three messages taken off are the first, the final count and the extract one. A package of
  // 1000000 bytes allows 1000000 / 262144 = 3 messages between them.
  EXPECT_LE(p.size() - 3, size / 262144) << "at most one message per 262144 bytes, however small the chunks";

  f.expect_engine("2.0.1");
  EXPECT_EQ(f.command("engine_status").json, R"({"installed":true,"version":"2.0.1"})");
  EXPECT_EQ(read_file(f.engine_dir() / "docs" / "readme.txt"), "an engine");
  EXPECT_FALSE(fs::exists(f.engine_dir() / "last_solver_input.json")) << "the folder is replaced whole";
  EXPECT_TRUE(fs::status(f.engine_dir() / "scheduler.exe").permissions() == fs::perms(0755));
  for (const char* gone : {"engine.download.zip", "engine.tmp", "engine.old"})
    EXPECT_FALSE(fs::exists(f.local() / gone)) << gone;
}

// The package goes into the engine folder as usual, but `installed` is answered from the path in
// SCHEDULER_EXE_PATH, where nothing lies. The new .version file shows that the install itself went
// through.
TEST(InstallEngine, WithTheEnginePathElsewhereTheInstallSaysNotInstalled) {
  InstallFixture f;
  f.serve_fake_engine("2.0.1");
  ScopedEnv elsewhere("SCHEDULER_EXE_PATH", (f.work() / "missing").string());
  EXPECT_EQ(f.install().json, R"({"installed":false,"version":"2.0.1"})");
  EXPECT_EQ(read_file(f.engine_dir() / ".version"), "2.0.1");
}

TEST(InstallEngine, AnUpperCaseDigestIsCheckedAndSignedAsWritten) {
  InstallFixture f;
  auto zip = f.work() / "p.zip";
  fs::create_directories(f.work());
  make_zip(zip, fake_engine_entries("2.0.2"));
  Json m = manifest_for(zip, "2.0.2");
  std::string upper = m["sha256"];
  // The cast matters because std::toupper is undefined for negative values other than EOF, which a
  // plain char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  m["sha256"] = upper;
  // The signature covers the digest's text, not the bytes it stands for, so it has to be made
  // again over the upper-case letters. Lowering the case before checking the signature would make
  // this install fail.
  m["signature"] = minisign_signature(upper);
  f.serve(zip, m, {{"chunked", true}});  // no stated length: the total is the manifest's size
  Answer got = f.install();
  EXPECT_EQ(got.json, R"({"installed":true,"version":"2.0.2"})");
  EXPECT_EQ(progress_of(got.progress.front())["total"], m["size"]);
}

// Every refused package leaves the old engine working and its package file removed.
TEST(InstallEngine, RefusedPackagesLeaveTheOldEngine) {
  struct Case {
    const char* name;
    // Applied to a manifest that was true for the package, so each case has one thing wrong with
    // it, and that must be the cause of the refusal.
    std::function<void(Json&)> change;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"size one byte short", [](Json& m) { m["size"] = m["size"].get<std::uint64_t>() - 1; }, "[engine] verify FAILED: size got="},
      {"size one byte over", [](Json& m) { m["size"] = m["size"].get<std::uint64_t>() + 1; }, "[engine] verify FAILED: size got="},
      {"another digest, signed", [](Json& m) {
         // The false digest is signed afresh so that the signature holds and the comparison with
         // the downloaded bytes has to refuse it. The log line begins like the one for a wrong
         // size, as one message reports both.
         m["sha256"] = std::string(64, 'a');
         m["signature"] = minisign_signature(m["sha256"]);
       }, "[engine] verify FAILED: size got="},
      {"digest with white space", [](Json& m) { m["sha256"] = " " + m["sha256"].get<std::string>(); }, "[engine] verify FAILED"},
      {"no signature", [](Json& m) { m.erase("signature"); }, "[engine] manifest imzası yok (A0) → motor reddedildi\n"},
      {"null signature", [](Json& m) { m["signature"] = nullptr; }, "[engine] manifest imzası yok (A0) → motor reddedildi\n"},
      {"signature of another text", [](Json& m) { m["signature"] = minisign_signature("something else"); },
       "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n"},
      {"signature not base64", [](Json& m) { m["signature"] = "not base64!"; },
       "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n"},
      {"signature of 63 bytes", [](Json& m) {
         // This is valid base64, unlike the case before, so decoding does not turn it away. The
         // lengths 63 and 65 lie just either side of 64.
         std::string s(63, 'x');
         m["signature"] = base64(reinterpret_cast<const unsigned char*>(s.data()), s.size());
       }, "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n"},
      {"signature of 65 bytes", [](Json& m) {
         std::string s(65, 'x');
         m["signature"] = base64(reinterpret_cast<const unsigned char*>(s.data()), s.size());
       }, "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n"},
      {"signature with a line break", [](Json& m) { m["signature"] = m["signature"].get<std::string>() + "\n"; },
       "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    auto zip = f.work() / "p.zip";
    fs::create_directories(f.work());
    make_zip(zip, stand_in_engine_entries());  // refused before it is unpacked
    // The manifest is made from the finished package, then spoiled, then served. Spoiling it after
    // `serve` would have no effect, because `serve` passes on the manifest's text as it is at that
    // moment.
    Json m = manifest_for(zip, "2.0.1");
    c.change(m);
    f.serve(zip, m);
    testing::internal::CaptureStderr();
    Answer got = f.install();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.json, R"({"error_code":"ENGINE_VERIFICATION_FAILED"})");
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    // A package that fails verification is deleted, while one that passes and then fails to unpack
    // is kept.
    EXPECT_FALSE(fs::exists(f.package_file()));
    f.expect_engine("1.0.0");
  }
}

TEST(InstallEngine, AServerThatSendsMoreThanTheManifestIsCutOff) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  auto zip = f.work() / "big.zip";
  fs::create_directories(f.work());
  std::vector<Entry> entries = fake_engine_entries("2.0.1");
  std::string noise(4 << 20, '\0');
  // Zeros would deflate to a few kilobytes, and the bound of 1 MiB below would then prove nothing.
  // These bytes keep changing from one to the next.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  entries.push_back({"noise.bin", noise});
  make_zip(zip, entries);
  Json m = manifest_for(zip, "2.0.1");
  // The package is megabytes long but the manifest now states 1000 bytes. The signature covers the
  // digest alone, so it still holds, and the size is what ends the download.
  m["size"] = 1000;
  f.serve(zip, m);
  testing::internal::CaptureStderr();
  Answer got = f.install();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(got.json, R"({"error_code":"ENGINE_VERIFICATION_FAILED"})");
  // Cut off at the first chunk past the manifest's size, far from the whole body.
  auto at = err.find("size got=");
  ASSERT_NE(at, std::string::npos) << err;
  // "size got=" is 9 characters long, and std::stoull reads the digits after it and stops at the
  // first other character. The count may pass 1000 by part of a chunk, but must stay below 1 MiB.
  EXPECT_LT(std::stoull(err.substr(at + 9)), std::uint64_t{1} << 20);
  EXPECT_FALSE(fs::exists(f.package_file()));
  f.expect_engine("1.0.0");
}

TEST(InstallEngine, ServerFailuresAreDownloadFailures) {
  struct Case {
    const char* name;
    Json script;
    bool package_file_stays;
  };
  const std::vector<Case> cases = {
      {"manifest 404", {{"GET /api/v1/engine/manifest", {{"status", 404}}}}, false},
      {"manifest not JSON", {{"GET /api/v1/engine/manifest", {{"body", "<html>"}}}}, false},
      {"manifest without filename",
       {{"GET /api/v1/engine/manifest", {{"body", R"({"version":"2","sha256":"ab","size":1})"}}}}, false},
      {"manifest with a negative size",
       {{"GET /api/v1/engine/manifest", {{"body", R"({"version":"2","filename":"f","sha256":"ab","size":-1})"}}}}, false},
      {"manifest with a key twice",
       {{"GET /api/v1/engine/manifest", {{"body", R"({"version":"2","version":"3","filename":"f","sha256":"ab","size":1})"}}}}, false},
      {"package beyond the size cap",
       {{"GET /api/v1/engine/manifest", {{"body", R"({"version":"2","filename":"f","sha256":"ab","size":999999999999})"}}}}, false},
      {"download 500",
       {{"GET /api/v1/engine/manifest", {{"body", R"({"version":"2","filename":"f","sha256":"ab","size":1})"}}},
        {"GET /api/v1/engine/download", {{"status", 500}, {"body", "x"}}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    // Planted so that the test can tell whether a failed attempt touched the package file.
    write_file(f.package_file(), "an earlier package");
    f.fake.script(c.script);
    testing::internal::CaptureStderr();
    Answer got = f.install();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.json, R"({"error_code":"ENGINE_DOWNLOAD_FAILED"})") << err;
    EXPECT_EQ(err.rfind("[engine] ", 0), 0u) << err;
    // Even an answer of 500 to the download must leave the file as it was, so the status has to be
    // looked at before the file is opened for writing.
    EXPECT_EQ(read_file(f.package_file()), "an earlier package");
    f.expect_engine("1.0.0");
  }
}

// A manifest is a few hundred bytes; an answer far larger is cut off as it arrives, and
// the log quotes only the start of a body that does not read. Both commands that ask for
// the manifest are held to this.
TEST(InstallEngine, AManifestBeyondTheCapIsRefusedWithBoundedMemoryAndAShortLog) {
  struct Case {
    const char* name;
    Json answer;
    const char* line;
  };
  const Json huge = {{"body", R"({"version":")"}, {"fill_to", 64 << 20}, {"fill_byte", "9"}};
  // The same body without a stated length. A cap that trusted the length header would let it
  // through, so the bytes have to be counted as they arrive.
  Json huge_chunked = huge;
  huge_chunked["chunked"] = true;
  const std::vector<Case> cases = {
      {"64 MiB with a stated length", huge, "[engine] net error: answer too large"},
      {"64 MiB without a stated length", huge_chunked, "[engine] net error: answer too large"},
      {"below the cap but no manifest", {{"body", "<html>"}, {"fill_to", 1'000'000}, {"fill_byte", "x"}},
       "[engine] manifest parse: "},
  };
  for (const Case& c : cases) {
    for (bool install : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (install ? ", install" : ", update check"));
      InstallFixture f;
      f.install_old_engine("1.0.0");
      f.fake.script({{"GET /api/v1/engine/manifest", c.answer}});
      testing::internal::CaptureStderr();
      // Made right before the command and read right after it, so that setting up the fixture does
      // not count towards the rise.
      PeakMemory memory;
      Answer got = install ? f.install() : f.command("check_engine_update");
      const std::uint64_t rise = memory.rise();
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(got.json, R"({"error_code":"ENGINE_DOWNLOAD_FAILED"})");
      EXPECT_EQ(err.rfind(c.line, 0), 0u) << err.substr(0, 300);
      EXPECT_LT(err.size(), 1024u) << "one short line, not the body";
      // Half of the 64 MiB body, so a single whole copy in this process would break the bound,
      // while ordinary buffers fit well below it.
      EXPECT_LT(rise, std::uint64_t{32} << 20) << "the body is never held whole";
      // A manifest that cannot be used must end the command before the package is asked for.
      EXPECT_TRUE(f.fake.requests("/api/v1/engine/download").empty());
      f.expect_engine("1.0.0");
    }
  }
}

// However an install is refused, it leaves no scratch folder behind, neither its own nor
// one that an earlier install left.
TEST(InstallEngine, ARefusedInstallLeavesNoScratchFolder) {
  struct Case {
    const char* name;
    std::vector<Entry> extra;              // beside the fake engine in the package
    std::function<void(Json&)> change;     // of the true manifest
    Json routes;                           // scripted over the served package
    const char* code;
  };
  // A callable that does nothing, since calling an empty std::function throws and the loop calls
  // `change` for every case.
  const auto nothing = [](Json&) {};
  const std::vector<Case> cases = {
      {"bad signature", {}, [](Json& m) { m["signature"] = minisign_signature("something else"); }, Json::object(),
       "ENGINE_VERIFICATION_FAILED"},
      {"bad checksum", {}, [](Json& m) {
         m["sha256"] = std::string(64, 'a');
         m["signature"] = minisign_signature(m["sha256"]);
       }, Json::object(), "ENGINE_VERIFICATION_FAILED"},
      {"zip bomb", {{"zeros.bin", std::string(1 << 20, '\0')}}, nothing, Json::object(), "ENGINE_DOWNLOAD_FAILED"},
      {"unsafe entry", {{"../evil.txt", "x"}}, nothing, Json::object(), "ENGINE_DOWNLOAD_FAILED"},
      {"manifest beyond the cap", {}, nothing,
       {{"GET /api/v1/engine/manifest", {{"body", "{"}, {"fill_to", 2 << 20}, {"chunked", true}}}},
       "ENGINE_DOWNLOAD_FAILED"},
      {"download failure", {}, nothing, {{"GET /api/v1/engine/download", {{"status", 500}}}}, "ENGINE_DOWNLOAD_FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    // Every case starts with a scratch folder already there, so even a refusal that comes before
    // unpacking, such as a bad signature, has to clear it.
    write_file(f.local() / "engine.tmp" / "left-over", "from an install that was killed");
    auto zip = f.work() / "p.zip";
    fs::create_directories(f.work());
    std::vector<Entry> entries = stand_in_engine_entries();
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    make_zip(zip, entries);
    Json m = manifest_for(zip, "2.0.1");
    c.change(m);
    f.serve(zip, m);
    // Scripted after `serve`, so that these routes replace the good ones while the other route
    // goes on serving the true package or manifest.
    if (!c.routes.empty()) f.fake.script(c.routes);
    engine::InstallLimits limits;
    // Low enough that the 1 MiB of zeros counts as a bomb, as in the archive tests.
    limits.archive.max_unpacked = kStandInUnpackLimit;
    testing::internal::CaptureStderr();
    auto r = engine::install_engine_with(*f.fx.app, *f.control, nullptr, limits);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), c.code) << err;
    EXPECT_FALSE(fs::exists(f.local() / "engine.tmp"));
    f.expect_engine("1.0.0");
  }
}

TEST(InstallEngine, AServerThatHangsIsGivenUp) {
  for (const char* route : {"GET /api/v1/engine/manifest", "GET /api/v1/engine/download"}) {
    SCOPED_TRACE(route);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    f.serve_fake_engine("2.0.1");
    // One route hangs for two minutes while the other answers properly, so the manifest's limit
    // and the download's limit are each put to the test.
    f.fake.script({{route, {{"delay_ms", 120000}, {"body", "{}"}}}});
    engine::InstallLimits limits;
    // Both limits are cut to a second, so giving up is seen long before the 120 seconds of delay
    // have passed.
    limits.manifest_total = std::chrono::milliseconds(1000);
    limits.download_total = std::chrono::milliseconds(1000);
    testing::internal::CaptureStderr();
    auto r = engine::install_engine_with(*f.fx.app, *f.control, nullptr, limits);
    std::string err = testing::internal::GetCapturedStderr();
    f.fake.release();
    EXPECT_EQ(coded(r), "ENGINE_DOWNLOAD_FAILED");
    EXPECT_NE(err.find("[engine] net error: timed out"), std::string::npos) << err;
    f.expect_engine("1.0.0");
  }
}

TEST(InstallEngine, OneInstallAtATimeAndNoneDuringASolve) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  f.serve_fake_engine("2.0.1");
  {
    // The lease lives as long as this variable, so the closing brace gives it back before the next
    // block takes the install lease.
    auto solve = f.control->engine_use.try_solve();
    ASSERT_TRUE(solve);
    EXPECT_EQ(f.install().json, R"({"details":{"reason":"solve_running"},"error_code":"ENGINE_DOWNLOAD_FAILED"})");
  }
  {
    auto other = f.control->engine_use.try_install();
    ASSERT_TRUE(other);
    EXPECT_EQ(f.install().json, R"({"details":{"reason":"install_running"},"error_code":"ENGINE_DOWNLOAD_FAILED"})");
    EXPECT_FALSE(f.control->engine_use.try_solve()) << "no solve starts while an install runs";
  }
  f.expect_engine("1.0.0");
  // Checked before the install below, which does ask for the manifest and would make the list
  // non-empty.
  EXPECT_TRUE(f.fake.requests("/api/v1/engine/manifest").empty()) << "a refused install asks nothing";
  EXPECT_EQ(f.install().json, R"({"installed":true,"version":"2.0.1"})") << "the leases were given back";
}

TEST(InstallEngine, ASecondCallerWhileAnInstallRunsIsRefused) {
  InstallFixture f;
  f.install_old_engine("1.0.0");
  Json manifest = f.serve_fake_engine("2.0.1");
  // The first install waits at the manifest until the stand-in is released.
  f.fake.script({{"GET /api/v1/engine/manifest", {{"body", manifest.dump()}, {"delay_ms", 60000}}}});
  auto first = start_call(f.dispatcher, *f.fx.app, "install_engine", R"({"onProgress":"__CHANNEL__:7"})");
  // The request proves that the first install is under way and holds its lease. Without this wait
  // the second call could come first and be the one that runs.
  ASSERT_EQ(f.fake.wait_for("/api/v1/engine/manifest", 1).size(), 1u);
  EXPECT_EQ(f.install().json, R"({"details":{"reason":"install_running"},"error_code":"ENGINE_DOWNLOAD_FAILED"})");
  EXPECT_FALSE(f.control->engine_use.try_solve());
  // Needed before waiting for the first call, whose manifest is otherwise held back for 60
  // seconds.
  f.fake.release();
  ASSERT_EQ(first.wait_for(kHangGuard), std::future_status::ready);
  EXPECT_EQ(first.get().json, R"({"installed":true,"version":"2.0.1"})");
  EXPECT_EQ(f.fake.requests("/api/v1/engine/manifest").size(), 1u) << "the refused caller asked nothing";
}

TEST(InstallEngine, TheProgressChannelIsRequired) {
  InstallFixture f;
  // The arguments leave out onProgress. The command must be turned down before any work starts,
  // which the empty list of manifest requests shows.
  Answer got = f.command("install_engine", "{}");
  EXPECT_EQ(got.kind, Answer::Rejected) << got;
  EXPECT_TRUE(f.fake.requests("/api/v1/engine/manifest").empty());
}

}  // namespace
}  // namespace orv::test
