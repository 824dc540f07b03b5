#pragma once
// The real executable started with "--serve --port 0" on a data folder of its own
// (XDG_DATA_HOME), and calls to it over HTTP on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/headless/server.h"

extern char** environ;

namespace orv::test {

struct Endpoint {
  int port = 0;
  std::string token;
};

struct Reply {
  int status = 0;  // 0: no answer at all (the program died, or never answered)
  std::string body;
};

// POST /invoke/NAME with the run's token.
inline Reply invoke(const Endpoint& at, const std::string& name, const std::string& body = "{}") {
  httplib::Client client("127.0.0.1", at.port);
  client.set_read_timeout(120, 0);
  httplib::Headers headers{{std::string(headless::kTokenHeader), at.token}};
  auto res = client.Post(("/invoke/" + name).c_str(), headers, body, "application/json");
  if (!res) return {};
  return {res->status, res->body};
}

// A figure of the process's status ("VmRSS" in KiB, "Threads"); -1 when it cannot be read.
inline long status_figure(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

class ServedProgram {
 public:
  // `xdg` becomes XDG_DATA_HOME; the diagnostic lines are appended to `errors` when given;
  // the program starts in `working_dir` when given, else in the test's own.
  explicit ServedProgram(const std::filesystem::path& xdg, const std::filesystem::path& errors = {},
                         const std::string& program = ORVANTA_EXE, const std::filesystem::path& working_dir = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (!errors.empty())
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());

    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") env_text.emplace_back(*e);
    env_text.push_back("XDG_DATA_HOME=" + xdg.string());
    std::vector<char*> env;
    for (auto& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    std::string exe = program, serve = "--serve", port_flag = "--port", port = "0";
    char* argv[] = {exe.data(), serve.data(), port_flag.data(), port.data(), nullptr};

    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~ServedProgram() {
    if (pid_ > 0) end_with(SIGKILL);
    if (out_ >= 0) close(out_);
  }
  ServedProgram(const ServedProgram&) = delete;
  ServedProgram& operator=(const ServedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // True while the process runs.
  bool running() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }

  // The next line the program prints; empty at the end of its output.
  std::string next_line() {
    std::string line;
    char c;
    while (read(out_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  // Reads the serving line (of this run, or of the run after a restart).
  std::optional<Endpoint> endpoint() {
    std::string line = next_line();
    std::smatch m;
    static const std::regex form(R"(serving http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{64}))");
    if (!std::regex_match(line, m, form)) {
      ADD_FAILURE() << "unexpected first line: " << line;
      return std::nullopt;
    }
    return Endpoint{std::stoi(m[1]), m[2]};
  }

  // Sends the signal and answers the exit status once the process has ended, or none when
  // it still runs after `limit` (the destructor then kills it).
  std::optional<int> end_within(int sig, std::chrono::seconds limit) {
    if (pid_ <= 0) return std::nullopt;
    kill(pid_, sig);
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return status;
  }

  // Sends the signal (0: none) and answers the exit status once the process has ended.
  int end_with(int sig) {
    if (pid_ <= 0) return -1;
    if (sig) kill(pid_, sig);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

}  // namespace orv::test
