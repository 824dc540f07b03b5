#pragma once
// The built engine run as a real child process: the input document goes to a file in a
// temporary folder, the answer is read from its standard output.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/hang_guard.h"

extern char** environ;

namespace engine_test {

// How many streams the engine runs when asked for `asked`: no more than the cores that this
// process, and so the engine it starts, may run on.
inline int streams_when_asked_for(int asked) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return std::clamp(asked, 1, std::max(1, cores));
}

struct Run {
  int exit_code = -1;
  std::string out;
  std::string log;  // standard error, where asked for (otherwise it goes to the test's)
  nlohmann::json answer() const { return nlohmann::json::parse(out); }
};

// An engine started and not yet waited for: its process and the read end of its output.
struct Started {
  pid_t pid = -1;
  int out = -1;
  std::string log_path;
};

// `log_path`: a file to take the engine's standard error, read back into Run::log; `exe`:
// another engine executable than the built one (the benchmark compares two).
inline Started start_engine(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                            const std::string& log_path = "", std::string exe = SCHEDULER_EXE) {
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (!env.count(kv.substr(0, kv.find('=')))) envs.push_back(kv);
  }
  for (auto& [k, v] : env) envs.push_back(k + "=" + v);
  std::vector<char*> envp, argv;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  if (!log_path.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Started started;
  started.log_path = log_path;
  int rc = posix_spawn(&started.pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  started.out = fds[0];
  return started;
}

// Reads the answer to its end and waits for the engine.
inline Run finish_engine(const Started& started) {
  Run run;
  if (started.pid < 0) return run;
  char buf[65536];
  for (ssize_t n; (n = read(started.out, buf, sizeof buf)) > 0;) run.out.append(buf, size_t(n));
  close(started.out);
  int status = 0;
  waitpid(started.pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!started.log_path.empty()) {
    std::ifstream log(started.log_path, std::ios::binary);
    run.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  return run;
}

inline Run run_engine(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                      const std::string& log_path = "", const std::string& exe = SCHEDULER_EXE) {
  return finish_engine(start_engine(args, env, log_path, exe));
}

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  ~TempFolder() { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) const {
    auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

 private:
  std::filesystem::path dir_;
};

// Solves a document with a generous limit: the tests wait for answers, never for speed.
// With `keep_log`, the engine's standard error comes back in Run::log.
inline Run solve(const nlohmann::json& doc, std::map<std::string, std::string> env = {}, bool keep_log = false) {
  TempFolder tmp;
  env.emplace("SCHED_BOOL_MAX_TIME", std::to_string(orv::test::kHangGuard.count()));
  env.emplace("SCHED_THREADS", "2");
  return run_engine({tmp.write("input.json", doc.dump())}, env, keep_log ? tmp.write("engine.log", "") : "");
}

}  // namespace engine_test
