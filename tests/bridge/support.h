#pragma once
// A program's web-account side on a data folder of its own, against the stand-in server
// over loopback; "restart" makes a new run on the same folder, as a restart of the
// program would.
#include <sys/stat.h>

#include "app/command_table.h"
#include "app/state/bridge_state.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"

namespace orv::test {

class Account {
 public:
  Account()
      : dispatcher(command_table()),
        api("SCHEDULER_API_SERVER", fake.base()),
        // The tests keep the token in the session file, never in a desktop's keyring.
        no_bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt) {
    start();
  }

  void start() {
    app.reset();
    AppConfig c;
    c.data_dir = dir.path() / "data";
    c.local_data_dir = dir.path() / "local";
    c.machine_id_files = {dir.path() / "machine-id"};
    c.workers = 4;
    app = std::make_unique<App>(std::move(c), shell);
    state = std::make_shared<BridgeState>();
    app->manage(state);
  }
  void restart() { start(); }

  Answer command(const std::string& name, const Json& args = Json::object()) {
    return call(dispatcher, *app, name, args.dump());
  }
  std::future<Answer> begin(const std::string& name, const Json& args = Json::object()) {
    return start_call(dispatcher, *app, name, args.dump());
  }

  // A verified account on the stand-in.
  void open_account(const std::string& email, const std::string& password) {
    httplib::Client client("127.0.0.1", fake.port());
    client.Post("/api/v1/auth/register",
                Json{{"email", email}, {"password", password}, {"name", "Ayşe Kaya"}, {"institution", "Okul"},
                     {"phone", "05551234567"}}
                    .dump(),
                "application/json");
    client.Post("/_control/verify", Json{{"email", email}}.dump(), "application/json");
  }

  std::filesystem::path session_file() const { return dir.path() / "local" / "bridge.json"; }
  Json stored() const { return Json::parse(read_file(session_file()), nullptr, false); }
  static unsigned mode_of(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }

  FakeServers fake;
  TempDir dir;
  FakeShell shell;
  std::unique_ptr<App> app;
  std::shared_ptr<BridgeState> state;
  dispatch::Dispatcher dispatcher;
  ScopedEnv api;
  ScopedEnv no_bus;
};

inline std::string error_of(const Answer& a) {
  if (a.kind != Answer::Rejected) return "not rejected: " + a.json;
  Json e = Json::parse(a.json);
  std::string out = e["error_code"].get<std::string>();
  if (e.contains("field")) out += "/" + e["field"].get<std::string>();
  return out;
}

inline const std::string kSignedOut = R"({"logged_in":false,"email":null})";
inline std::string signed_in(const std::string& email) { return R"({"logged_in":true,"email":")" + email + "\"}"; }

}  // namespace orv::test
