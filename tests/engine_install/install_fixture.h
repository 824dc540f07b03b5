#pragma once
// An application on a temporary local data folder with an old engine installed in it,
// the stand-in server as its API server and the real dispatcher.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/state/solve_control.h"
#include "package.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"

namespace orv::test {

class InstallFixture {
 public:
  InstallFixture()
      : dispatcher(command_table()),
        api("SCHEDULER_API_SERVER", fake.base()),
        exe_env("SCHEDULER_EXE_PATH", (engine_dir() / "scheduler.exe").string()) {
    control = std::make_shared<SolveControl>();
    fx.app->manage(control);
  }

  std::filesystem::path local() const { return fx.dir.path() / "local"; }
  std::filesystem::path engine_dir() const { return local() / "engine"; }
  std::filesystem::path package_file() const { return local() / "engine.download.zip"; }
  std::filesystem::path work() const { return fx.dir.path() / "work"; }

  // An engine of version `version` unpacked by hand, as an earlier install left it.
  void install_old_engine(const std::string& version) {
    std::filesystem::create_directories(engine_dir());
    std::filesystem::copy_file(FAKE_ENGINE_EXE, engine_dir() / "scheduler.exe");
    write_file(engine_dir() / "fake_engine.json", fake_engine_script(version));
    write_file(engine_dir() / ".version", version);
  }

  // Serves this package with this manifest.
  void serve(const std::filesystem::path& package, const Json& manifest, Json download_extra = Json::object()) {
    Json download = {{"body_file", package.string()}, {"content_type", "application/zip"}};
    download.update(download_extra);
    fake.script({{"GET /api/v1/engine/manifest", {{"body", manifest.dump()}}},
                 {"GET /api/v1/engine/download", download}});
  }

  // A package of the fake engine answering `version`, with its true manifest.
  Json serve_fake_engine(const std::string& version) {
    auto zip = work() / ("engine-" + version + ".zip");
    std::filesystem::create_directories(work());
    make_zip(zip, fake_engine_entries(version));
    Json manifest = manifest_for(zip, version);
    serve(zip, manifest);
    return manifest;
  }

  Answer command(const std::string& name, const std::string& args = "{}") {
    return call(dispatcher, *fx.app, name, args);
  }
  Answer install() { return command("install_engine", R"({"onProgress":"__CHANNEL__:7"})"); }

  // The old engine still installed and answering as before.
  void expect_engine(const std::string& version) {
    EXPECT_EQ(read_file(engine_dir() / ".version"), version);
    EXPECT_EQ(command("engine_version").json, "\"" + version + "\"");
  }

  FakeServers fake;
  AppFixture fx;
  dispatch::Dispatcher dispatcher;
  ScopedEnv api;
  ScopedEnv exe_env;
  std::shared_ptr<SolveControl> control;
};

}  // namespace orv::test
