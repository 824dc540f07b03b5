#pragma once
// The stand-in for the maker's servers (tools/fake_servers) run as a child process on
// loopback, with its script and its record of requests reached over its control routes.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "core/json.h"
#include "support/hang_guard.h"

extern char** environ;

namespace orv::test {

class FakeServers {
 public:
  FakeServers() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string exe = FAKE_SERVERS_EXE;
    char* argv[] = {exe.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    const std::string prefix = "listening http://127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
  }
  ~FakeServers() { stop(); }
  FakeServers(const FakeServers&) = delete;
  FakeServers& operator=(const FakeServers&) = delete;

  bool running() const { return port_ > 0 && pid_ > 0; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Ends the process; its port then refuses connections.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // {"ROUTE": [answer, ...]} as tools/fake_servers/script.h describes.
  void script(const Json& routes) { control("/_control/script", routes.dump()); }
  void release() { control("/_control/release", ""); }
  void reset() { control("/_control/reset", ""); }

  // The recorded requests (objects of method, path, query, headers, body) to this path,
  // or to every path when it is empty.
  Json requests(const std::string& path = "") const {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get("/_control/requests");
    Json all = res ? Json::parse(res->body, nullptr, false) : Json();
    Json out = Json::array();
    if (!all.is_object()) return out;
    for (const auto& r : all["requests"])
      if (path.empty() || r["path"] == path) out.push_back(r);
    return out;
  }

  // Waits (a guard against a hang, not a measure) until at least n requests reached the path.
  Json wait_for(const std::string& path, std::size_t n, std::chrono::seconds guard = kHangGuard) const {
    auto until = std::chrono::steady_clock::now() + guard;
    for (;;) {
      Json got = requests(path);
      if (got.size() >= n || std::chrono::steady_clock::now() > until) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  void control(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port_);
    client.Post(path.c_str(), body, "application/json");
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

// Sets an environment variable for the life of this object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) ::setenv(name_.c_str(), value->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace orv::test
