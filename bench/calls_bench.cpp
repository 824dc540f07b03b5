// Every list and get command of the interface, and the grid views, on the large school of the benchmark
// generator, four ways in the same run, interleaved:
//  - in process: through the dispatcher on the calling thread, as the loopback server's
//    connection threads run a call;
//  - window: through the dispatcher onto the runtime's workers, the caller waiting for
//    the answer, as the window runs a call;
//  - over HTTP on loopback, one kept-alive connection of a lean client;
//  - raw: the very statements the command ran (recorded from the program's connections,
//    their values written in) replayed on a connection of the benchmark's own, every row
//    written as a JSON object.
// Prints the medians and the ratios to raw (targets: 1.5x in process and in the window,
// 2x over HTTP), and how many of the calls meet each target.
// There is no pass or fail.
//
//   ./build/bench/calls_bench [runs]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "app/app.h"
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/headless/server.h"
#include "app/platform/heap.h"
#include "bench/in_process.h"
#include "bench/large_school.h"
#include "bench/loopback_client.h"
#include "bench/raw_sql.h"
#include "core/codec/codec.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

using bench::NoShell;
using bench::Reply;

struct Target {
  std::string command;
  std::string args;
};

template <class F>
double time_ms(F&& f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The floor under any call over loopback: a thread that answers each request with a
// fixed answer as soon as its bytes arrive, no HTTP parsing, no command.
double loopback_floor(int runs) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    std::exit(1);
  std::thread answering([listener] {
    int fd = ::accept(listener, nullptr, nullptr);
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnull";
    char buffer[4096];
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) ::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    ::close(fd);
  });
  std::vector<double> ms;
  {
    bench::LoopbackClient client(ntohs(addr.sin_port), "-");
    for (int i = 0; i < runs + 3; ++i) {
      double t = time_ms([&] { client.invoke("get_teacher", R"({"id":57})"); });
      if (i >= 3) ms.push_back(t);
    }
  }
  answering.join();
  ::close(listener);
  return median(ms);
}

int run(int runs) {
  bench::start_statement_log();
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    NoShell shell;
    AppConfig config;
    config.data_dir = dir / "data";
    config.local_data_dir = dir / "local";
    App app(std::move(config), shell);
    app.manage(school->db.pool);
    dispatch::Dispatcher dispatcher(command_table());

    auto call = [&](const Target& t) {
      auto reply = std::make_shared<Reply>();
      auto result = reply->result();
      if (!dispatcher.invoke_here(app, dispatch::Call{t.command, Json::parse(t.args), reply})) std::exit(1);
      auto [ok, text] = result.get();
      if (!ok) {
        std::fprintf(stderr, "%s failed: %s\n", t.command.c_str(), text.c_str());
        std::exit(1);
      }
      return text.size();
    };

    auto window_call = [&](const Target& t) {
      auto reply = std::make_shared<Reply>();
      auto result = reply->result();
      if (!dispatcher.invoke(app, dispatch::Call{t.command, Json::parse(t.args), reply})) std::exit(1);
      reply.reset();
      auto [ok, text] = result.get();
      if (!ok) {
        std::fprintf(stderr, "%s failed in the window's way: %s\n", t.command.c_str(), text.c_str());
        std::exit(1);
      }
    };

    headless::Server server(app, dispatcher, headless::new_token());
    auto port = server.bind(0);
    if (!port.ok()) return 1;
    std::thread serving([&] { server.serve(); });
    bench::LoopbackClient client(*port, server.token());
    auto over_http = [&](const Target& t) {
      if (client.invoke(t.command, t.args) != 200) {
        std::fprintf(stderr, "%s over HTTP failed\n", t.command.c_str());
        std::exit(1);
      }
    };

    sqlite3* raw_db = bench::open_raw(school->db.pool->path().string());
    const std::string s = std::to_string(school->schedule_id);
    std::string every_lesson = "[";
    auto lesson_ids = school->db.pool->query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id");
    if (!lesson_ids.ok()) return 1;
    for (std::int64_t id : *lesson_ids) every_lesson += (every_lesson.size() > 1 ? "," : "") + std::to_string(id);
    every_lesson += "]";
    const std::vector<Target> targets = {
        {"list_lessons", "{}"},
        {"list_lessons", R"({"classId":7})"},
        {"list_class_divisions", "{}"},
        {"list_class_divisions", R"({"classId":7})"},
        {"list_schedule_blocked_hours", R"({"scheduleId":)" + s + "}"},
        {"list_schedule_class_locks", R"({"scheduleId":)" + s + "}"},
        {"list_schedule_teacher_locks", R"({"scheduleId":)" + s + "}"},
        {"list_schedule_classroom_locks", R"({"scheduleId":)" + s + "}"},
        {"get_schedule_locks", R"({"id":)" + s + "}"},
        {"get_in_force", R"({"date":"2026-10-01"})"},
        {"list_schedules", "{}"},
        {"list_lesson_groups", "{}"},
        {"list_teachers", "{}"},
        {"list_classes", "{}"},
        {"list_subjects", "{}"},
        {"list_classrooms", "{}"},
        {"get_teacher", R"({"id":57})"},
        // Grid views (targets: a view under 5 ms, the sheet and the print data under 50 ms).
        {"get_schedule_view_for_class", R"({"scheduleId":)" + s + R"(,"classId":7})"},
        {"get_schedule_view_for_teacher", R"({"scheduleId":)" + s + R"(,"teacherId":57})"},
        {"get_schedule_sheet", R"({"scheduleId":)" + s + R"(,"entityType":"teacher"})"},
        {"get_schedule_print_data", R"({"scheduleId":)" + s + R"(,"entityType":"teacher"})"},
        // The two whose answers take most memory, where the thread a call runs on shows most.
        {"get_lesson_placements", R"({"scheduleId":)" + s + R"(,"classSubjectIds":)" + every_lesson + "}"},
        {"audit_schedule", R"({"scheduleId":)" + s + "}"},
    };

    std::printf("%-44s %10s %10s %10s %10s %8s %8s %8s %9s\n", "median of runs (ms)", "process", "window", "HTTP",
                "raw", "process", "window", "HTTP", "bytes");
    int within_process = 0, within_window = 0, within_http = 0;
    for (const Target& t : targets) {
      std::size_t bytes = 0;
      std::vector<std::string> sql = bench::statements_of([&] { bytes = call(t); });
      std::vector<bench::RawQuery> raw;
      for (const std::string& text : sql) raw.emplace_back(raw_db, text);
      auto replay = [&raw] {
        std::string out;
        for (bench::RawQuery& q : raw) q.rows_as_json(out);
        return out.size();
      };
      for (int i = 0; i < 3; ++i) {  // warm every side first
        call(t);
        window_call(t);
        over_http(t);
        replay();
      }
      std::vector<double> in_process, window, http, raw_ms;
      for (int i = 0; i < runs; ++i) {
        in_process.push_back(time_ms([&] { call(t); }));
        window.push_back(time_ms([&] { window_call(t); }));
        http.push_back(time_ms([&] { over_http(t); }));
        raw_ms.push_back(time_ms(replay));
      }
      const double p = median(in_process), w = median(window), h = median(http), r = median(raw_ms);
      within_process += p <= 1.5 * r;
      within_window += w <= 1.5 * r;
      within_http += h <= 2 * r;
      const std::string shown = t.command + " " + (t.args == "{}" ? std::string() : t.args);
      std::printf("%-44s %10.3f %10.3f %10.3f %10.3f %7.2fx %7.2fx %7.2fx %9zu  (%zu statements)\n",
                  shown.substr(0, 44).c_str(), p, w, h, r, p / r, w / r, h / r, bytes, sql.size());
    }
    std::printf("(ratios: the command's median over the raw median; targets 1.5x in process and in the window, 2x over HTTP)\n");
    std::printf("within 1.5x of raw SQLite: %d of %zu in process, %d of %zu in the window; within 2x over HTTP: %d of %zu\n",
                within_process, targets.size(), within_window, targets.size(), within_http, targets.size());
    std::printf("loopback floor: a bare answer to the same request over the same kind of connection %.3f ms\n",
                loopback_floor(runs));
    sqlite3_close(raw_db);
    server.stop();
    serving.join();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  return orv::run(runs < 1 ? 1 : runs);
}
