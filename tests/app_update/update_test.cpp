// check_app_update and install_app_update through the real dispatcher, against the
// stand-in server over loopback, with packages made and signed by the real minisign tool.
#include <sys/stat.h>

#include <future>

#include "app/app_update/commands.h"
#include "app/app_update/release.h"
#include "app/command_table.h"
#include "app/telemetry/session.h"
#include "app/telemetry/upload.h"
#include "support/app_fixture.h"
#include "support/coded.h"
#include "support/fake_servers.h"
#include "update_package.h"

namespace orv::test {
namespace {
namespace fs = std::filesystem;

// The wildcard covers what the app appends, the target, the architecture and the running version,
// so one scripted answer serves whatever version the tests are built as.
constexpr const char* kUpdateRoute = "GET /api/v1/updates/app/*";
// The release's address, the scripted route and the request filters are all built from this path,
// so they can't drift apart.
constexpr const char* kPackagePath = "/packages/brenu-orvanta-9.0.0.zip";

class UpdateFixture {
 public:
  // `program` only changes where the app takes its own executable to be. The two old files are
  // written under folder() in either case, so a test that passes a system path touches nothing
  // there.
  explicit UpdateFixture(std::optional<fs::path> program = std::nullopt)
      : fx(4, true, program ? *program : tmp.path() / "program" / "brenu-orvanta"),
        dispatcher(command_table()),
        api("SCHEDULER_API_SERVER", fake.base()) {
    fs::create_directories(folder());
    write_file(folder() / "brenu-orvanta", "old program");
    write_file(folder() / "brenu-orvanta-window.so", "old window part");
  }

  fs::path folder() const { return tmp.path() / "program"; }
  // Where the download is kept while an install runs; the tests expect it gone after success and
  // failure alike.
  fs::path package_file() const { return fx.dir.path() / "local" / "app-update.download.zip"; }
  std::string version() const { return fx.app->version(); }

  // Serves a release of this package, described truthfully unless `description` says
  // otherwise, and the package itself.
  Json serve_release(const std::vector<Entry>& entries, Json description = Json::object(),
                     Json package_extra = Json::object()) {
    // The package is built in a folder of its own, so that nothing the fixture makes appears
    // beside the program files.
    const fs::path zip = tmp.path() / "work" / "package.zip";
    fs::create_directories(zip.parent_path());
    make_zip(zip, entries);
    // The signature and the size are taken from the finished ZIP, so make_zip has to come first.
    Json release = {{"version", "9.0.0"}, {"notes", "Yeni sürüm"}, {"url", fake.base() + kPackagePath},
                    {"signature", minisign_file_signature(zip)}, {"size", fs::file_size(zip)}};
    // Keys given by the caller replace the truthful ones and the others stay.
    if (description.is_object()) release.update(description);
    Json package = {{"body_file", zip.string()}, {"content_type", "application/zip"}};
    // A case table's `{}` arrives here as a JSON null, not as an empty object, and update() throws
    // on null; the check lets such a case mean "nothing extra".
    if (package_extra.is_object()) package.update(package_extra);
    // Both routes are scripted together. The description is returned so that a test can alter it
    // and script the first route again.
    fake.script({{kUpdateRoute, {{"body", release.dump()}}}, {std::string("GET ") + kPackagePath, package}});
    return release;
  }

  Answer command(const std::string& name, const std::string& args = "{}") {
    return call(dispatcher, *fx.app, name, args);
  }
  // The channel number given here comes back as the prefix of every progress message, which is why
  // the tests expect texts that begin with "3:".
  Answer install() { return command("install_app_update", R"({"onProgress":"__CHANNEL__:3"})"); }

  // What a failed install must leave behind: both files with their old bytes, no update folder
  // beside them, no downloaded package and no restart.
  void expect_old_program() {
    EXPECT_EQ(read_file(folder() / "brenu-orvanta"), "old program");
    EXPECT_EQ(read_file(folder() / "brenu-orvanta-window.so"), "old window part");
    EXPECT_FALSE(fs::exists(folder() / ".brenu-orvanta-update"));
    EXPECT_FALSE(fs::exists(package_file()));
    EXPECT_EQ(fx.shell.restarts, 0);
  }

  // Members are initialised in the order of declaration: `fx` reads tmp.path() and `api` reads
  // fake.base(), so `tmp` and `fake` have to stay above them.
  TempDir tmp;
  FakeServers fake;
  AppFixture fx;
  dispatch::Dispatcher dispatcher;
  ScopedEnv api;
};

TEST(AppUpdate, CheckAnswersTheReleaseOnlyWhenItIsNewer) {
  UpdateFixture f;
  const std::string v = f.version();
  // No release at all (the stand-in's own answer): the endpoint names the target, the
  // architecture and the running version.
  EXPECT_EQ(f.command("check_app_update").json,
            R"({"available":false,"current_version":")" + v + R"(","new_version":null,"notes":null,"can_install":true})");
  // Read before the cases below add requests of their own; a single check asks the server exactly
  // once.
  Json asked = f.fake.requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["path"], "/api/v1/updates/app/linux/" + app_update::architecture() + "/" + v);

  // The answers are compared as text, so the order of the keys counts too. Missing notes become
  // null, and an equal or older release gives the same answer as no release at all.
  struct Case {
    Json release;
    std::string answer;
  } cases[] = {
      {{{"version", "9.0.0"}, {"notes", "Notlar"}},
       R"({"available":true,"current_version":")" + v + R"(","new_version":"9.0.0","notes":"Notlar","can_install":true})"},
      {{{"version", "9.0.0"}},
       R"({"available":true,"current_version":")" + v + R"(","new_version":"9.0.0","notes":null,"can_install":true})"},
      {{{"version", v}}, R"({"available":false,"current_version":")" + v + R"(","new_version":null,"notes":null,"can_install":true})"},
      {{{"version", "0.0.1"}}, R"({"available":false,"current_version":")" + v + R"(","new_version":null,"notes":null,"can_install":true})"},
  };
  for (const auto& c : cases) {
    // These two fields are the same for each case. A name under .invalid never resolves, so a
    // check that answers properly has not needed the package.
    Json release = {{"url", "https://example.invalid/p.zip"}, {"signature", "x"}};
    release.update(c.release);
    f.fake.script({{kUpdateRoute, {{"body", release.dump()}}}});
    EXPECT_EQ(f.command("check_app_update").json, c.answer) << release.dump();
  }
  // A release not newer than the running one is not installed either.
  f.fake.script({{kUpdateRoute, {{"body", Json{{"version", v}, {"url", "https://x.invalid/p"}, {"signature", "x"}}.dump()}}}});
  // Asking to install when there is nothing newer is an error, not a silent success.
  EXPECT_EQ(f.install().json, R"({"error_code":"UPDATER_CHECK_FAILED"})");
}

TEST(AppUpdate, ServerAndEndpointFailuresAreCheckFailures) {
  UpdateFixture f;
  struct Case {
    std::string server;
    Json answer;
  } cases[] = {
      {"http://example.invalid", {}},     // not https, not loopback
      {"no address at all", {}},          // not an absolute address
      {f.fake.base(), {{"status", 500}}},  // refused
      {f.fake.base(), {{"body", "{\"version\": 9}"}}},  // unusable description
      {"http://127.0.0.1:1", {}},         // nobody answers
  };
  for (const auto& c : cases) {
    // Overrides the fixture's server address for this round only.
    ScopedEnv server("SCHEDULER_API_SERVER", c.server);
    if (!c.answer.empty()) f.fake.script({{kUpdateRoute, c.answer}});
    EXPECT_EQ(f.command("check_app_update").json, R"({"error_code":"UPDATER_CHECK_FAILED"})") << c.server;
    // The install makes its own check first, so it fails with the check's code and not with the
    // download's.
    EXPECT_EQ(f.install().json, R"({"error_code":"UPDATER_CHECK_FAILED"})") << c.server;
  }
  // Once after the loop is enough: none of the cases may change the folder, and a change by one
  // would still show here.
  f.expect_old_program();
}

TEST(AppUpdate, InstallPutsTheSignedReleaseInPlaceAndRestarts) {
  UpdateFixture f;
  // Telemetry has to be running before the install, or there would be no uploaded batch to look at
  // below.
  telemetry::init_telemetry_session(*f.fx.app);
  telemetry::init_telemetry_upload(*f.fx.app);
  // A chunked answer states no length. The progress total then stays 0, although the release
  // description does give a size.
  f.serve_release(new_program_entries("new program"), Json::object(), {{"chunked", true}});
  Answer got = f.install();
  // The "update" event was sent before the restart.
  Json batches = f.fake.requests("/api/v1/telemetry/event/batch");
  ASSERT_FALSE(batches.empty());
  bool sent = false;
  // The recorded body is a string that holds JSON, so it needs a parse of its own. Only the last
  // batch is searched.
  const Json batch = Json::parse(batches.back()["body"].get<std::string>());
  // Other events may share the batch, so one match anywhere in it is enough.
  for (const auto& event : batch["events"])
    sent = sent || (event["type"] == "update" && event["name"] == "app" && event["status"] == "success" &&
                    event["meta"] == Json{{"target", "app"}, {"version", "9.0.0"}});
  EXPECT_TRUE(sent) << batches.back()["body"];
  // A successful install ends in the restart and never answers the command; an answer here would
  // be an error, and its text is printed.
  EXPECT_EQ(got.kind, Answer::Unanswered) << got.json;
  EXPECT_EQ(f.fx.shell.restarts, 1);
  EXPECT_EQ(f.fx.shell.last_restart, Restart::ThroughExit);
  EXPECT_EQ(read_file(f.folder() / "brenu-orvanta"), "#!/bin/sh\necho \"new program $*\"\n");
  EXPECT_EQ(read_file(f.folder() / "brenu-orvanta-window.so"), "the new window part");
  // The package stores the program with mode 0755. Without the owner's execute bit the restart
  // could not run it.
  EXPECT_EQ(fs::status(f.folder() / "brenu-orvanta").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // Neither the set-aside old files nor the update folder may outlive a successful install.
  for (const char* gone : {"brenu-orvanta.old", "brenu-orvanta-window.so.old", ".brenu-orvanta-update"})
    EXPECT_FALSE(fs::exists(f.folder() / gone)) << gone;
  EXPECT_FALSE(fs::exists(f.package_file()));
  // Without a stated length every "download" message has total 0 and a growing count;
  // the last message is the install phase.
  ASSERT_GE(got.progress.size(), 2u);
  // The install phase starts its counts at zero again, so this text is the same whatever the
  // package's size.
  EXPECT_EQ(got.progress.back(), R"(3:{"phase":"install","downloaded":0,"total":0})");
  EXPECT_NE(got.progress.front().find(R"("phase":"download")"), std::string::npos);
  EXPECT_NE(got.progress.front().find(R"("total":0)"), std::string::npos);
}

TEST(AppUpdate, RefusedPackagesLeaveTheOldProgramWhole) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // Changes the description after the package has been made and signed; null leaves it truthful.
    std::function<void(UpdateFixture&, Json&)> alter;
    Json package_extra;
    // True where the download itself succeeds and the package is refused afterwards, so the last
    // progress message is the install phase. The cut download and the 503 fail before that.
    bool reaches_install;
  } cases[] = {
      {"signature of another file",
       new_program_entries("new"),
       [](UpdateFixture& f, Json& r) {
         // A genuine signature made with the right key, but over other bytes: only a check against
         // the package's contents can refuse it.
         write_file(f.tmp.path() / "other", "something else");
         r["signature"] = minisign_file_signature(f.tmp.path() / "other");
       },
       {},
       true},
      {"legacy signature of the raw file",
       new_program_entries("new"),
       [](UpdateFixture& f, Json& r) { r["signature"] = minisign_file_signature(f.tmp.path() / "work" / "package.zip", true); },
       {},
       true},
      {"no signature file at all", new_program_entries("new"), [](UpdateFixture&, Json& r) { r["signature"] = "bm90IGEgc2ln"; }, {}, true},
      {"no program in the package", {{"readme.txt", "nothing to run"}}, nullptr, {}, true},
      {"a symbolic link", {{"brenu-orvanta", "x", S_IFREG | 0755}, {"evil", "/etc/passwd", S_IFLNK | 0777}}, nullptr, {}, true},
      {"interrupted download", new_program_entries("new"), nullptr, {{"cut_at", 100}}, false},
      {"package refused by the server", new_program_entries("new"), nullptr, {{"status", 503}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so the leftovers of one refusal can't hide or cause another's.
    UpdateFixture f;
    Json release = f.serve_release(c.entries, Json::object(), c.package_extra);
    if (c.alter) {
      c.alter(f, release);
      // Only the description is scripted anew. The package route from serve_release has to stay in
      // force, or these cases would never reach the install phase.
      f.fake.script({{kUpdateRoute, {{"body", release.dump()}}}});
    }
    Answer got = f.install();
    // The caller gets one code for all these causes; the progress messages show how far the
    // install came.
    EXPECT_EQ(got.json, R"({"error_code":"UPDATER_DOWNLOAD_FAILED"})");
    if (c.reaches_install) {
      ASSERT_FALSE(got.progress.empty());
      EXPECT_EQ(got.progress.back(), R"(3:{"phase":"install","downloaded":0,"total":0})");
    }
    f.expect_old_program();
    // symlink_status looks at the link itself, where exists() on the path would follow it and
    // report on its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.folder() / "evil")));
  }
}

TEST(AppUpdate, OneInstallRunsAtATime) {
  UpdateFixture f;
  // The package answer waits (until released) before its first byte.
  f.serve_release(new_program_entries("new"), Json::object(), {{"delay_ms", 120000}});
  // The first install blocks until the server answers, so it needs a thread of its own.
  auto first = std::async(std::launch::async, [&] { return f.install(); });
  // Once the package request has arrived, the first install is surely under way, and the second
  // call can't win the race.
  ASSERT_EQ(f.fake.wait_for(kPackagePath, 1).size(), 1u);
  EXPECT_EQ(f.install().json, R"({"details":{"reason":"install_running"},"error_code":"UPDATER_DOWNLOAD_FAILED"})");
  // Ends the two-minute delay at once, so the first install can finish; the refused second call
  // must not have disturbed it.
  f.fake.release();
  EXPECT_EQ(first.get().kind, Answer::Unanswered);
  EXPECT_EQ(f.fx.shell.restarts, 1);
}

TEST(AppUpdate, AStalledServerFailsTheDownload) {
  UpdateFixture f;
  f.serve_release(new_program_entries("new"), Json::object(), {{"delay_ms", 120000}});
  app_update::UpdateLimits limits;
  // One second without data against a delay of 120 seconds: the limit has to end the wait. The
  // function is called directly because the limits are passed in as an argument.
  limits.stall = std::chrono::milliseconds(1000);
  EXPECT_EQ(coded(app_update::install_app_update_with(*f.fx.app, nullptr, limits)), "UPDATER_DOWNLOAD_FAILED");
  f.fake.release();
  f.expect_old_program();
}

TEST(AppUpdate, AFolderThatCannotBeWrittenIsToldAndNothingIsDownloaded) {
  // The package's program, in /usr/bin, is the package manager's even for root.
  for (fs::path program : {fs::path("/usr/bin/brenu-orvanta"), fs::path("/usr/lib/brenu-orvanta/brenu-orvanta"),
                           fs::path("/proc/self/brenu-orvanta")}) {
    SCOPED_TRACE(program.string());
    UpdateFixture f(program);
    f.serve_release(new_program_entries("new"));
    // The release is still announced, so the user learns of it even where the program can't
    // replace itself.
    EXPECT_NE(f.command("check_app_update").json.find(R"("available":true)"), std::string::npos);
    EXPECT_NE(f.command("check_app_update").json.find(R"("can_install":false)"), std::string::npos);
    EXPECT_EQ(f.install().json, R"({"details":{"reason":"read_only"},"error_code":"UPDATER_DOWNLOAD_FAILED"})");
    // The refusal comes before the download: the server never saw a request for the package.
    EXPECT_TRUE(f.fake.requests(kPackagePath).empty());
  }
}

TEST(AppUpdate, VersionOrder) {
  struct Case {
    const char* candidate;
    const char* running;
    bool newer;
  } cases[] = {
      {"1.0.10", "1.0.9", true},   {"1.0.9", "1.0.10", false}, {"2.0.0", "1.99.99", true},
      {"1.0.0", "1.0.0", false},   {"1.0.0", "1.0.0-rc.1", true}, {"1.0.0-rc.2", "1.0.0-rc.1", true},
      {"1.0.0-rc.1", "1.0.0", false}, {"1.0.0-alpha", "1.0.0-1", true}, {"1.0.0+build.5", "1.0.0", false},
      {"1.0", "0.9.0", false},     {"v2.0.0", "1.0.0", false}, {"2.0.0.1", "1.0.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app_update::newer_version(c.candidate, c.running), c.newer) << c.candidate << " vs " << c.running;
}

}  // namespace
}  // namespace orv::test
