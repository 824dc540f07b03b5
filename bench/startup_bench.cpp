// Start-up of the program beside the sqlite3 tool opening the same file, in the same run:
// the time from starting `brenu-orvanta --serve` to its first answer (list_schedules over
// loopback) on the large school and on an empty data folder (the first start: the schema
// is made and seeded), and from starting `brenu-orvanta --version` to its exit; the
// resident memory and the threads of the idle server; the ratios to the tool's time
// (`sqlite3 FILE 'SELECT 1'`). Then a fresh `--serve` on the large school beside the same
// program started with glibc's trim and mmap thresholds raised in its environment (a heap
// that glibc itself keeps across calls), both asked the same large reads over HTTP,
// interleaved: the medians, their ratio (target 1.2x), the pages each call faulted in, and
// the resident memory when idle and after the heaviest call. Beside them, the first answer
// on a copy of the large school's folder that holds many small files more (WebKit's caches
// of a window, left open by an earlier build), next to the large school's own: the
// start's cost must not grow with the files kept in the folder (target 1.1x); the first
// start on that copy, which closes the earlier build's modes once, is shown on its own.
// There is no pass or fail.
//
//   ./build/bench/startup_bench [runs] [program] [files]
//   (another build of the program, to compare; the count of small files, 100000 unless given)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/large_school.h"
#include "bench/loopback_client.h"
#include "core/db/paths.h"
#include "core/private_files.h"

extern char** environ;

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

std::string g_program = ORVANTA_EXE;

constexpr int kFilesPerFolder = 1000;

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

Child spawn(std::vector<std::string> args, const std::filesystem::path& xdg, bool read_output,
            const std::vector<std::string>& extra_env = {}) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") env_text.emplace_back(*e);
  env_text.push_back("XDG_DATA_HOME=" + xdg.string());
  env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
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

// The minor page faults of a process so far (the tenth field of its stat line, after the
// name in parentheses).
long minor_faults(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 10 && fields >> field; ++i) {
  }
  return std::atol(field.c_str());
}

// `--serve` on a data folder, serving.
struct Served {
  Child child;
  int port = 0;
  std::string token;
};

Served serve_on(const std::filesystem::path& home, const std::vector<std::string>& extra_env) {
  Served s;
  s.child = spawn({g_program, "--serve", "--port", "0"}, home, true, extra_env);
  if (!read_endpoint(s.child.out, s.port, s.token)) {
    std::fprintf(stderr, "the program did not say where it serves\n");
    std::exit(1);
  }
  return s;
}

void end_served(Served& s) {
  kill(s.child.pid, SIGTERM);
  wait_exit(s.child.pid);
  close(s.child.out);
}

// The same large reads on a fresh process and on one whose heap glibc keeps.
void fresh_heap(const std::filesystem::path& xdg, std::int64_t schedule_id, const std::string& every_lesson, int runs) {
  // A second instance may not open the same folder: the kept one gets a copy.
  const std::filesystem::path kept_xdg = xdg.string() + "-kept";
  std::filesystem::create_directories(kept_xdg);
  std::filesystem::copy(xdg / db::kAppFolderName, kept_xdg / db::kAppFolderName,
                        std::filesystem::copy_options::recursive);
  Served fresh = serve_on(xdg, {});
  Served kept = serve_on(kept_xdg, {"MALLOC_TRIM_THRESHOLD_=1073741824", "MALLOC_MMAP_THRESHOLD_=33554432"});
  bench::LoopbackClient fresh_client(fresh.port, fresh.token), kept_client(kept.port, kept.token);
  const std::string s = std::to_string(schedule_id);
  struct Read {
    std::string command, args;
  };
  const std::vector<Read> reads = {
      {"list_lessons", "{}"},
      {"get_schedule_sheet", R"({"scheduleId":)" + s + R"(,"entityType":"teacher"})"},
      {"audit_schedule", R"({"scheduleId":)" + s + "}"},
      {"get_lesson_placements", R"({"scheduleId":)" + s + R"(,"classSubjectIds":)" + every_lesson + "}"},
  };
  auto call = [](bench::LoopbackClient& client, const Read& r) {
    if (client.invoke(r.command, r.args) != 200) {
      std::fprintf(stderr, "%s failed\n", r.command.c_str());
      std::exit(1);
    }
  };
  call(fresh_client, {"list_schedules", "{}"});
  call(kept_client, {"list_schedules", "{}"});
  const double fresh_idle = resident_kib(fresh.child.pid) / 1024.0, kept_idle = resident_kib(kept.child.pid) / 1024.0;

  std::printf("\nfresh --serve beside the same program with glibc's trim and mmap thresholds raised, over HTTP\n");
  std::printf("%-24s %10s %10s %7s %12s %12s %10s %10s\n", "median of runs", "fresh ms", "kept ms", "ratio",
              "fresh faults", "kept faults", "fresh MiB", "kept MiB");
  for (const Read& r : reads) {
    call(fresh_client, r);  // what either side sets up once (caches) is not counted
    call(kept_client, r);
    std::vector<double> fresh_ms, kept_ms, fresh_faults, kept_faults;
    auto timed = [&](bench::LoopbackClient& client, pid_t pid, std::vector<double>& ms, std::vector<double>& faults) {
      const long before = minor_faults(pid);
      auto start = Clock::now();
      call(client, r);
      ms.push_back(ms_since(start));
      faults.push_back(static_cast<double>(minor_faults(pid) - before));
    };
    for (int i = 0; i < runs; ++i) {
      timed(fresh_client, fresh.child.pid, fresh_ms, fresh_faults);
      timed(kept_client, kept.child.pid, kept_ms, kept_faults);
    }
    const double f = median(fresh_ms), k = median(kept_ms);
    std::printf("%-24s %10.2f %10.2f %6.2fx %12.0f %12.0f %10.1f %10.1f\n", r.command.c_str(), f, k, f / k,
                median(fresh_faults), median(kept_faults), resident_kib(fresh.child.pid) / 1024.0,
                resident_kib(kept.child.pid) / 1024.0);
  }
  std::printf("(ratio target 1.2x; MiB: resident after the read's last call)\n");
  std::printf("resident when idle after the first answer: fresh %.1f MiB, kept %.1f MiB\n", fresh_idle, kept_idle);
  end_served(fresh);
  end_served(kept);
  std::error_code ec;
  std::filesystem::remove_all(kept_xdg, ec);
}

// A copy of the data folder of `xdg` with `count` small files more, as WebKit keeps its
// caches, each 0644 as an earlier build left them, and no mark of a closing.
std::filesystem::path crowded_copy(const std::filesystem::path& xdg, int count) {
  const std::filesystem::path crowded = xdg.string() + "-crowded";
  const std::filesystem::path folder = crowded / db::kAppFolderName;
  std::filesystem::create_directories(crowded);
  std::filesystem::copy(xdg / db::kAppFolderName, folder, std::filesystem::copy_options::recursive);
  std::error_code ec;
  std::filesystem::remove(folder / files::kClosedToOthersMark, ec);
  const std::filesystem::path records = folder / "webview" / "cache" / "WebKitCache" / "Version 17" / "Records";
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path sub = records / std::to_string(i / kFilesPerFolder);
    if (i % kFilesPerFolder == 0) std::filesystem::create_directories(sub);
    const std::string file = (sub / std::to_string(i)).string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "cached", 6) != 6 || ::fchmod(fd, 0644) != 0) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      std::exit(1);
    }
    ::close(fd);
  }
  return crowded;
}

int run(int runs, int extra_files) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path xdg = tmpl;
  const std::filesystem::path data_dir = xdg / db::kAppFolderName;
  std::filesystem::path db_file;
  std::int64_t schedule_id = 0;
  std::string every_lesson = "[";
  {
    auto school = bench::large_school_or_report(data_dir);
    if (!school) return 1;
    db_file = school->db.pool->path();
    schedule_id = school->schedule_id;
    auto ids = school->db.pool->query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id");
    if (!ids.ok()) return 1;
    for (std::int64_t id : *ids) every_lesson += (every_lesson.size() > 1 ? "," : "") + std::to_string(id);
    every_lesson += "]";
  }

  std::vector<double> serve_ms, empty_ms, version_ms, tool_ms, rss_mib, threads;
  // --serve on the data folder `home`, to its first answer; with the idle figures when asked.
  auto serve_once = [](const std::filesystem::path& home, std::vector<double>& ms, std::vector<double>* rss,
                       std::vector<double>* thread_counts) {
    auto start = Clock::now();
    Child served = spawn({g_program, "--serve", "--port", "0"}, home, true);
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

  const std::filesystem::path crowded = crowded_copy(xdg, extra_files);
  std::vector<double> first_crowded_ms, crowded_ms, beside_crowded_ms;
  if (!serve_once(crowded, first_crowded_ms, nullptr, nullptr)) return 1;

  for (int i = 0; i < runs; ++i) {
    // In turns, so that the machine's state weighs on both alike.
    if (!serve_once(xdg, beside_crowded_ms, nullptr, nullptr)) return 1;
    if (!serve_once(crowded, crowded_ms, nullptr, nullptr)) return 1;

    auto start = Clock::now();
    Child tool = spawn({"/usr/bin/sqlite3", db_file.string(), "SELECT 1"}, xdg, false);
    if (wait_exit(tool.pid) != 0) return 1;
    tool_ms.push_back(ms_since(start));

    start = Clock::now();
    Child version = spawn({g_program, "--version"}, xdg, false);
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
  const double crowded_median = median(crowded_ms), beside = median(beside_crowded_ms);
  std::printf("--serve with %d files more in the folder  %8.2f ms   beside %8.2f ms without   %5.2fx (target 1.1x)\n",
              extra_files, crowded_median, beside, crowded_median / beside);
  std::printf("--serve first start on them (an earlier build's folder)  %8.2f ms\n", first_crowded_ms.front());
  std::error_code ec;
  std::filesystem::remove_all(crowded, ec);
  fresh_heap(xdg, schedule_id, every_lesson, runs);
  std::filesystem::remove_all(xdg, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  if (argc > 2 && argv[2][0] != '\0') orv::g_program = argv[2];
  const int extra_files = argc > 3 ? std::atoi(argv[3]) : 100000;
  return orv::run(runs < 1 ? 1 : runs, extra_files < 0 ? 0 : extra_files);
}
