// Builds a large school through the master-data commands (200 teachers, 80 classes,
// 60 subjects, 60 classrooms) on a database file in a temporary folder, then times
// list_teachers, list_classes and set_teacher_order through the command table. (The
// lists beside their raw statements, in process and over HTTP: calls_bench.)
// Prints the figures; there is no pass or fail.
//
//   ./build/bench/master_data_bench [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <fmt/core.h>


#include "app/app.h"
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/platform/heap.h"
#include "bench/in_process.h"
#include "core/codec/codec.h"
#include "core/startup/open_database.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

using bench::NoShell;
using bench::Reply;

struct Bench {
  App& app;
  const dispatch::Dispatcher& dispatcher;

  // The answer text; a failure ends the run, since the figures would mean nothing.
  std::string call(const std::string& command, const std::string& args) {
    auto reply = std::make_shared<Reply>();
    auto result = reply->result();
    if (!dispatcher.invoke(app, dispatch::Call{command, Json::parse(args), reply})) {
      std::fprintf(stderr, "no command %s\n", command.c_str());
      std::exit(1);
    }
    auto [ok, text] = result.get();
    if (!ok) {
      std::fprintf(stderr, "%s failed: %s\n", command.c_str(), text.c_str());
      std::exit(1);
    }
    return text;
  }

  // Milliseconds of one call, answer included.
  double time(const std::string& command, const std::string& args) {
    auto start = Clock::now();
    call(command, args);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::printf("%-34s runs %3zu  min %8.3f ms  median %8.3f ms  p90 %8.3f ms  max %8.3f ms  mean %8.3f ms\n", what,
              ms.size(), ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), mean);
}

// A Turkish-looking name from two lists, so the collation has real work.
std::string name_of(std::size_t i) {
  static const char* first[] = {"Ayşe", "Çağrı", "İbrahim", "Irmak", "Özlem", "Şule", "Ümit", "Cem", "Gül", "Ömer"};
  static const char* last[] = {"Yılmaz", "Kaya", "Demir", "Çelik", "Şahin", "Öztürk", "Aydın", "Arslan", "Doğan", "Kılıç"};
  return fmt::format("{} {} {}", first[i % 10], last[(i / 10) % 10], i / 100 + 1);
}

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  int rc = 0;
  {
    NoShell shell;
    AppConfig config;
    config.data_dir = dir / "data";
    config.local_data_dir = dir / "local";
    App app(std::move(config), shell);
    auto opened = startup::open_database(dir / "data");
    if (!opened.ok()) {
      std::fprintf(stderr, "%s\n", to_diagnostic(opened.error()).c_str());
      return 1;
    }
    app.manage(opened->pool);
    dispatch::Dispatcher dispatcher(command_table());
    Bench b{app, dispatcher};

    // The school, through the bulk commands, timed as a side figure.
    auto build_start = Clock::now();
    Json classes = Json::array();
    for (int i = 0; i < 80; ++i) {
      Json hours = Json::array();
      for (int day = 0; day < 5; ++day)
        for (int period = 0; period < 8; ++period)
          if ((day + period + i) % 7 != 0) hours.push_back(day * 100 + period);
      classes.push_back({fmt::format("{}-{}", 9 + i / 20, static_cast<char>('A' + i % 20)), hours});
    }
    b.call("create_classes_bulk", Json{{"inputs", classes}}.dump());

    Json teachers = Json::array();
    for (int i = 0; i < 200; ++i) {
      Json t = {{"name", name_of(static_cast<std::size_t>(i))}, {"code", fmt::format("T{:03}", i)}};
      if (i < 80) t["homeroom_class_id"] = i + 1;
      if (i % 3 == 0) t["social_club"] = "Satranç";
      t["branch"] = i % 2 ? "Matematik" : "Türk Dili ve Edebiyatı";
      teachers.push_back(t);
    }
    b.call("create_teachers_bulk", Json{{"inputs", teachers}}.dump());

    Json subjects = Json::array();
    for (int i = 0; i < 60; ++i)
      subjects.push_back({{"name", fmt::format("Ders {}", i)}, {"code", fmt::format("D{}", i)},
                          {"weekly_hours", 4}, {"pattern", {2, 2}}, {"group_name", i % 4 ? "Sayısal" : "Sözel"}});
    b.call("create_subjects_bulk", Json{{"inputs", subjects}}.dump());

    Json rooms = Json::array();
    for (int i = 0; i < 60; ++i) rooms.push_back({fmt::format("Derslik {}", i), fmt::format("R{}", i)});
    b.call("create_classrooms_bulk", Json{{"inputs", rooms}}.dump());
    std::printf("built the school (80 classes, 200 teachers, 60 subjects, 60 classrooms) in %.1f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - build_start).count());

    std::vector<double> single;
    for (int i = 0; i < runs; ++i)
      single.push_back(b.time("create_teacher", Json{{"input", {{"name", name_of(1000 + i)}, {"code", fmt::format("X{}", i)}}}}.dump()));
    report("create_teacher (one, into 200+)", single);
    std::vector<std::int64_t> extra_ids;
    for (int i = 0; i < runs; ++i) extra_ids.push_back(201 + i);
    for (std::int64_t id : extra_ids) b.call("delete_teacher", Json{{"id", id}}.dump());

    std::vector<double> list_t, list_c, order_t, list_t_ordered;
    for (int i = 0; i < runs; ++i) list_t.push_back(b.time("list_teachers", "{}"));
    for (int i = 0; i < runs; ++i) list_c.push_back(b.time("list_classes", "{}"));

    std::vector<std::int64_t> ids(200);
    std::iota(ids.begin(), ids.end(), 1);
    std::mt19937 rng(7);
    for (int i = 0; i < runs; ++i) {
      std::shuffle(ids.begin(), ids.end(), rng);
      order_t.push_back(b.time("set_teacher_order", Json{{"ids", ids}}.dump()));
    }
    for (int i = 0; i < runs; ++i) list_t_ordered.push_back(b.time("list_teachers", "{}"));

    report("list_teachers (200, by name)", list_t);
    report("list_classes (80, with hours)", list_c);
    report("set_teacher_order (200 ids)", order_t);
    report("list_teachers (200, saved order)", list_t_ordered);
    std::printf("list_teachers answer: %zu bytes; list_classes answer: %zu bytes\n",
                b.call("list_teachers", "{}").size(), b.call("list_classes", "{}").size());

  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  if (runs < 1) runs = 1;
  return orv::run(runs);
}
