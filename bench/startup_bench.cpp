// Start-up of the program beside the sqlite3 tool opening the same file, in the same run:
// the time from starting `brenu-orvanta --serve` to its first answer (list_schedules over
// loopback) on the large school and on an empty data folder (the first start: the schema
// is made and seeded), and from starting `brenu-orvanta --version` to its exit; the
// resident memory and the threads of the idle server; the ratios to the tool's time
// (`sqlite3 FILE 'SELECT 1'`). There is no pass or fail.
//
//   ./build/bench/startup_bench [runs]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/large_school.h"
#include "bench/loopback_client.h"
#include "core/db/paths.h"

extern char** environ;

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A child with XDG_DATA_HOME set and its standard output on a pipe (or on /dev/null).
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child spawn(std::vector<std::string> args, const std::filesystem::path& xdg, bool read_output) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") env_text.emplace_back(*e);
  env_text.push_back("XDG_DATA_HOME=" + xdg.string());
  std::vector<char*> env, argv;
  for (auto& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (read_output && pipe(fds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  Child c;
  if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (fds[1] >= 0) close(fds[1]);
  c.out = fds[0];
  return c;
}

int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The line "serving http://127.0.0.1:PORT/?token=TOKEN".
bool read_endpoint(int fd, int& port, std::string& token) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  const std::string head = "serving http://127.0.0.1:";
  if (line.rfind(head, 0) != 0) return false;
  port = std::atoi(line.c_str() + head.size());
  auto at = line.find("token=");
  if (at == std::string::npos) return false;
  token = line.substr(at + 6);
  return true;
}

// The threads of a process, from /proc.
long thread_count(pid_t pid) {
  std::error_code ec;
  long n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// Resident memory in KiB, from /proc.
long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path xdg = tmpl;
  const std::filesystem::path data_dir = xdg / db::kAppFolderName;
  std::filesystem::path db_file;
  {
    auto school = bench::large_school_or_report(data_dir);
    if (!school) return 1;
    db_file = school->db.pool->path();
  }

  std::vector<double> serve_ms, empty_ms, version_ms, tool_ms, rss_mib, threads;
  // --serve on the data folder `home`, to its first answer; with the idle figures when asked.
  auto serve_once = [](const std::filesystem::path& home, std::vector<double>& ms, std::vector<double>* rss,
                       std::vector<double>* thread_counts) {
    auto start = Clock::now();
    Child served = spawn({ORVANTA_EXE, "--serve", "--port", "0"}, home, true);
    int port = 0;
    std::string token;
    if (!read_endpoint(served.out, port, token)) {
      std::fprintf(stderr, "the program did not say where it serves\n");
      return false;
    }
    {
      bench::LoopbackClient client(port, token);
      if (client.invoke("list_schedules", "{}") != 200) return false;
      ms.push_back(ms_since(start));
      if (rss) {
        // Idle: what it holds once the first call is answered and its start-up work is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rss->push_back(static_cast<double>(resident_kib(served.pid)) / 1024.0);
        thread_counts->push_back(static_cast<double>(thread_count(served.pid)));
      }
    }
    kill(served.pid, SIGTERM);
    wait_exit(served.pid);
    close(served.out);
    return true;
  };

  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    Child tool = spawn({"/usr/bin/sqlite3", db_file.string(), "SELECT 1"}, xdg, false);
    if (wait_exit(tool.pid) != 0) return 1;
    tool_ms.push_back(ms_since(start));

    start = Clock::now();
    Child version = spawn({ORVANTA_EXE, "--version"}, xdg, false);
    if (wait_exit(version.pid) != 0) return 1;
    version_ms.push_back(ms_since(start));

    if (!serve_once(xdg, serve_ms, &rss_mib, &threads)) return 1;

    char empty_tmpl[] = "/tmp/orvanta-bench-empty-XXXXXX";
    if (!mkdtemp(empty_tmpl)) return 1;
    const bool served_empty = serve_once(empty_tmpl, empty_ms, nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(empty_tmpl, ec);
    if (!served_empty) return 1;
  }
  const double tool = median(tool_ms), serve = median(serve_ms), empty = median(empty_ms),
               version = median(version_ms);
  std::printf("median of %d runs\n", runs);
  std::printf("sqlite3 tool, open and SELECT 1 (raw)  %8.2f ms\n", tool);
  std::printf("--serve to its first answer            %8.2f ms   %5.2fx raw (target 3x)\n", serve, serve / tool);
  std::printf("--serve on an empty folder             %8.2f ms   %5.2fx raw (target under 300 ms)\n", empty,
              empty / tool);
  std::printf("--version to its exit                  %8.2f ms   %5.2fx raw\n", version, version / tool);
  std::printf("--serve idle resident memory           %8.1f MiB  (target under 20 MiB)\n", median(rss_mib));
  std::printf("--serve idle threads                   %8.0f\n", median(threads));
  std::error_code ec;
  std::filesystem::remove_all(xdg, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  return orv::run(runs < 1 ? 1 : runs);
}
