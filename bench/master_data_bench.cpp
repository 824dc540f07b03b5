// Builds a large school through the master-data commands (200 teachers, 80 classes,
// 60 subjects, 60 classrooms) on a database file in a temporary folder, then times
// list_teachers, list_classes and set_teacher_order through the command table, and
// each master-data list and get_teacher side by side: in process, over HTTP on
// loopback (one kept-alive connection), and as the raw SQLite statements the command
// runs plus writing their rows as JSON, with the ratios to the raw figure.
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

#include <httplib.h>
#include <sqlite3.h>

#include <thread>

#include "app/app.h"
#include "bench/no_shell.h"
#include "app/headless/server.h"
#include "core/commands/ordering.h"
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "core/codec/codec.h"
#include "core/collate.h"
#include "core/startup/open_database.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

class Reply final : public dispatch::Responder {
 public:
  std::future<std::pair<bool, std::string>> result() { return promise_.get_future(); }
  void resolve(OJson v) override { promise_.set_value({true, codec::compact(v)}); }
  void resolve_text(std::string text) override { promise_.set_value({true, std::move(text)}); }
  void reject(OJson e) override { promise_.set_value({false, codec::compact(e)}); }

 private:
  std::promise<std::pair<bool, std::string>> promise_;
};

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

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The raw side: the command's own statements, prepared once, their rows written as
// JSON objects keyed by column name.
class RawQuery {
 public:
  RawQuery(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
  ~RawQuery() { sqlite3_finalize(stmt_); }

  // Appends the rows as a list of objects; `extra` may add members to each row.
  template <class Extra>
  void rows_as_json(std::string& out, std::int64_t param, Extra&& extra) {
    if (param) sqlite3_bind_int64(stmt_, 1, param);
    out += '[';
    bool first = true;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
      if (!first) out += ',';
      first = false;
      out += '{';
      for (int i = 0, n = sqlite3_column_count(stmt_); i < n; ++i) {
        if (i) out += ',';
        codec::append_json_string(sqlite3_column_name(stmt_, i), out);
        out += ':';
        switch (sqlite3_column_type(stmt_, i)) {
          case SQLITE_INTEGER: codec::append_json_integer(std::int64_t(sqlite3_column_int64(stmt_, i)), out); break;
          case SQLITE_NULL: out += "null"; break;
          default:
            codec::append_json_string(
                std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))),
                out);
        }
      }
      extra(stmt_, out);
      out += '}';
    }
    out += ']';
    sqlite3_reset(stmt_);
  }
  void rows_as_json(std::string& out, std::int64_t param = 0) {
    rows_as_json(out, param, [](sqlite3_stmt*, std::string&) {});
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

template <class F>
double time_ms(F&& f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Side {
  const char* call;
  std::string command;
  std::string args;
  std::function<std::size_t()> raw;  // answers the size of what it wrote
};

void compare(Bench& b, const std::filesystem::path& db_file, int runs) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  register_tr_collation(db);
  auto list_sql = [](const char* table, const char* columns) {
    return fmt::format("SELECT {} FROM {} ORDER BY {}", columns, table, ordering::entity_order(table));
  };
  RawQuery teachers(db, list_sql("teachers", "id, name, code, homeroom_class_id, social_club, branch, sort_order, created_at, updated_at"));
  RawQuery teacher(db, "SELECT id, name, code, homeroom_class_id, social_club, branch, sort_order, created_at, updated_at FROM teachers WHERE id = ?");
  RawQuery classes(db, list_sql("classes", "id, name, sort_order, created_at, updated_at"));
  RawQuery class_hours(db, "SELECT class_id, hour FROM class_hours ORDER BY class_id, hour");
  RawQuery subjects(db, list_sql("subjects", "id, name, code, weekly_hours, pattern, group_name, sort_order, created_at, updated_at"));
  RawQuery classrooms(db, list_sql("classrooms", "id, name, code, sort_order, created_at, updated_at"));

  std::vector<Side> sides = {
      {"list_teachers", "list_teachers", "{}", [&] { std::string o; teachers.rows_as_json(o); return o.size(); }},
      {"list_classes", "list_classes", "{}", [&] {
         // The hours of every class in one statement, then each class with its own.
         std::string hours_text;
         class_hours.rows_as_json(hours_text);
         std::string o;
         classes.rows_as_json(o, 0, [&](sqlite3_stmt*, std::string& out) { out += ",\"hours\":[]"; });
         return o.size() + hours_text.size();
       }},
      {"list_subjects", "list_subjects", "{}", [&] { std::string o; subjects.rows_as_json(o); return o.size(); }},
      {"list_classrooms", "list_classrooms", "{}", [&] { std::string o; classrooms.rows_as_json(o); return o.size(); }},
      {"get_teacher", "get_teacher", R"({"id":57})", [&] { std::string o; teacher.rows_as_json(o, 57); return o.size(); }},
  };

  headless::Server server(b.app, b.dispatcher, headless::new_token());
  auto port = server.bind(0);
  if (!port.ok()) {
    std::fprintf(stderr, "no loopback port\n");
    std::exit(1);
  }
  std::thread serving([&] { server.serve(); });
  httplib::Client client("127.0.0.1", *port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = {{std::string(headless::kTokenHeader), server.token()}};
  auto over_http = [&](const Side& s) {
    auto res = client.Post("/invoke/" + s.command, headers, s.args, "application/json");
    if (!res || res->status != 200) {
      std::fprintf(stderr, "%s over HTTP failed\n", s.command.c_str());
      std::exit(1);
    }
  };

  std::printf("\n%-16s %12s %12s %12s %9s %9s %12s\n", "median of runs", "in process", "over HTTP", "raw+JSON",
              "process", "HTTP", "HTTP worst");
  for (const Side& s : sides) {
    std::vector<double> in_process, http, raw;
    for (int i = 0; i < 5; ++i) {  // warm every side first
      b.call(s.command, s.args);
      over_http(s);
      s.raw();
    }
    // Interleaved, so that the machine's ups and downs fall on every side alike.
    for (int i = 0; i < runs; ++i) {
      in_process.push_back(b.time(s.command, s.args));
      http.push_back(time_ms([&] { over_http(s); }));
      raw.push_back(time_ms([&] { s.raw(); }));
    }
    const double p = median(in_process), h = median(http), r = median(raw);
    std::printf("%-16s %9.3f ms %9.3f ms %9.3f ms %8.1fx %8.1fx %9.3f ms\n", s.call, p, h, r, p / r, h / r,
                *std::max_element(http.begin(), http.end()));
  }
  std::printf("(ratios: the command's median over the raw median; targets: lists 1.5x in process and 2x over HTTP, "
              "get_teacher 3x, no HTTP call over 3 ms)\n");
  server.stop();
  serving.join();
  sqlite3_close(db);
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
    bench::NoShell shell;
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

    compare(b, opened->pool->path(), runs);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  if (runs < 1) runs = 1;
  return orv::run(runs);
}
