#pragma once
// The application with the real command table over one database, served on loopback
// HTTP, for the benchmarks that time a command in process and over one kept-alive
// connection.
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "app/app.h"
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/headless/server.h"
#include "bench/command_timing.h"
#include "bench/in_process.h"
#include "core/db/pool.h"

namespace orv::bench {

class LoopbackApp {
 public:
  LoopbackApp(const std::filesystem::path& dir, std::shared_ptr<db::DbPool> pool)
      : app_(config(dir), shell_), dispatcher_(command_table()), server_(app_, dispatcher_, headless::new_token()) {
    app_.manage(std::move(pool));
    auto port = server_.bind(0);
    if (!port.ok()) fail("no loopback port");
    port_ = *port;
    serving_ = std::thread([this] { server_.serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", *port);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    headers_ = {{std::string(headless::kTokenHeader), server_.token()}};
  }
  ~LoopbackApp() {
    server_.stop();
    serving_.join();
  }

  // The answer's body; a failed command ends the benchmark.
  std::string post(const std::string& command, const std::string& args) { return post_on(*client_, command, args); }

  // A kept-alive connection of its own, for calls from several threads at once.
  std::unique_ptr<httplib::Client> new_client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_keep_alive(true);
    client->set_read_timeout(120, 0);  // a burst of large answers on a busy machine
    return client;
  }
  std::string post_on(httplib::Client& client, const std::string& command, const std::string& args) {
    auto res = client.Post("/invoke/" + command, headers_, args, "application/json");
    if (!res || res->status != 200) fail(command + " over HTTP failed: " + (res ? res->body : "no answer"));
    return std::move(res->body);
  }
  // True when the call was answered 200.
  bool answers(httplib::Client& client, const std::string& command, const std::string& args) {
    auto res = client.Post("/invoke/" + command, headers_, args, "application/json");
    return res && res->status == 200;
  }

  // Through the dispatcher in process, to tell the HTTP share apart.
  void invoke(const std::string& command, const std::string& args) {
    auto reply = std::make_shared<Reply>();
    auto result = reply->result();
    if (!dispatcher_.invoke(app_, dispatch::Call{command, Json::parse(args), reply})) fail("no command " + command);
    reply.reset();
    if (!result.get().first) fail(command + " failed");
  }

 private:
  static AppConfig config(const std::filesystem::path& dir) {
    AppConfig c;
    c.data_dir = dir / "data";
    c.local_data_dir = dir / "local";
    return c;
  }

  NoShell shell_;
  App app_;
  dispatch::Dispatcher dispatcher_;
  headless::Server server_;
  std::thread serving_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
  httplib::Headers headers_;
};

}  // namespace orv::bench
