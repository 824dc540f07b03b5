// engine_status and check_engine_update through the real dispatcher, the update check
// asking the stand-in server.
#include <gtest/gtest.h>

#include "install_fixture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Sets up an engine folder and a scripted manifest reply, sends a status command and compares its
// JSON answer. Cases in a table get a fixture each, so no recorded version or server script
// carries over. The manifest made here has no signature and a placeholder digest, which is enough
// because these tests look only at versions.
Json manifest_of(const std::string& version) {
  return {{"version", version}, {"filename", "engine.zip"}, {"sha256", std::string(64, '0')}, {"size", 1}};
}

TEST(EngineStatus, NoEngineInstalledAsksNothing) {
  InstallFixture f;
  // The server stands ready with a newer version, so the empty request list below shows that the
  // check never asked, not that nothing was on offer.
  f.fake.script({{"GET /api/v1/engine/manifest", {{"body", manifest_of("9.0.0").dump()}}}});
  EXPECT_EQ(f.command("engine_status").json, R"({"installed":false,"version":null})");
  EXPECT_EQ(f.command("check_engine_update").json,
            R"({"installed":false,"current_version":null,"latest_version":null,"update_available":false})");
  EXPECT_TRUE(f.fake.requests().empty());
}

TEST(EngineStatus, TheRecordedVersionIsReadTrimmed) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    const char* version;
  };
  // A record that cannot be used gives a null version while installed stays true. The last file is
  // 2 MiB of digits (2 << 20 bytes).
  const std::vector<Case> cases = {
      {"no file", std::nullopt, "null"},
      {"blank", " \n", "null"},
      {"white space around", " 1.0.16\n", "\"1.0.16\""},
      {"not UTF-8", "1.0.\xff", "null"},
      {"beyond the cap", std::string(2 << 20, '1'), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    // Clears any record left by the setup, so that the case without a file really has none.
    fs::remove(f.engine_dir() / ".version");
    if (c.file) write_file(f.engine_dir() / ".version", *c.file);
    EXPECT_EQ(f.command("engine_status").json, std::string(R"({"installed":true,"version":)") + c.version + "}");
  }
}

TEST(EngineStatus, AnUpdateIsANewerServerVersion) {
  struct Case {
    std::optional<std::string> recorded;
    std::string server;
    bool update;
  };
  // Parts compare as numbers: 10 is above 9, though "1.0.10" sorts before "1.0.9" as text. A
  // missing part equals zero and a fourth part is ignored. "16-beta" does not count as 16, or
  // 1.0.1 would be older. With no record, 0.0.1 is already an update.
  const std::vector<Case> cases = {
      {"1.0.9", "1.0.10", true},      {"1.0.16", "1.0.16", false}, {"1.0.16", "1.0.15", false},
      {"1.0", "1.0.0", false},        {"1.0.16.1", "1.0.16.2", false}, {"1.0.16-beta", "1.0.1", true},
      {std::nullopt, "0.0.1", true},  {"2.0.0", "10.0.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.recorded ? *c.recorded : "none") + " -> " + c.server);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    fs::remove(f.engine_dir() / ".version");
    if (c.recorded) write_file(f.engine_dir() / ".version", *c.recorded);
    f.fake.script({{"GET /api/v1/engine/manifest", {{"body", manifest_of(c.server).dump()}}}});
    Json want = {{"installed", true},
                 {"current_version", c.recorded ? Json(*c.recorded) : Json(nullptr)},
                 {"latest_version", c.server},
                 {"update_available", c.update}};
    Answer got = f.command("check_engine_update");
    EXPECT_EQ(Json::parse(got.json), want) << got;
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(got.json.rfind(R"({"installed":true,"current_version":)", 0), 0u) << "keys in their order";
  }
}

TEST(EngineStatus, TheUpdateCheckFailsWhenTheManifestCannotBeHad) {
  struct Case {
    const char* name;
    Json answer;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"status 404", {{"status", 404}}, "[engine] net error: "},
      {"not a manifest", {{"body", R"({"version":"1.0.0"})"}}, "[engine] manifest parse: missing field `filename`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallFixture f;
    f.install_old_engine("1.0.0");
    f.fake.script({{"GET /api/v1/engine/manifest", c.answer}});
    testing::internal::CaptureStderr();
    Answer got = f.command("check_engine_update");
    std::string err = testing::internal::GetCapturedStderr();
    // Both causes give the caller the same code; only the line on standard error tells them apart.
    EXPECT_EQ(got.json, R"({"error_code":"ENGINE_DOWNLOAD_FAILED"})");
    EXPECT_EQ(err.rfind(c.line, 0), 0u) << err;
  }
  InstallFixture f;
  // Without an engine the check would answer before asking the server, and the stopped server
  // would go unnoticed.
  f.install_old_engine("1.0.0");
  f.fake.stop();
  EXPECT_EQ(f.command("check_engine_update").json, R"({"error_code":"ENGINE_DOWNLOAD_FAILED"})")
      << "an unreachable server is a failure, not the absence of an update";
}

}  // namespace
}  // namespace orv::test
