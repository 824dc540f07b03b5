// Times the solver engine to its first complete timetable for a medium school (20
// classes, about 600 weekly hours) and a large one (80 classes, about 200 teachers,
// about 2,500 weekly hours), generated as engine input documents, and counts the soft
// rules the answer breaks. Beside each figure: the raw baseline, the same engine process
// reading the same document and answering without a search, and the ratio.
// Prints the figures; there is no pass or fail.
//
//   ./build/bench/engine_bench [runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <fmt/core.h>

#include "tests/engine/engine_process.h"
#include "tests/support/school_generator.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Figures {
  double seconds = 0;
  std::string status;
  long soft = 0, gaps = 0, hours = 0;
};

long teacher_gaps(const json& answer) {
  std::map<std::pair<int64_t, int>, std::set<int>> busy;  // (teacher, day) -> periods
  for (const json& l : answer["lessons"])
    for (const json& b : l["lesson_hours"])
      for (int h = b[0]; h <= b[1].get<int>(); ++h)
        for (int64_t t : l["teacher_ids"]) busy[{t, h / 100}].insert(h % 100);
  long gaps = 0;
  for (auto& [key, ps] : busy) gaps += (*ps.rbegin() - *ps.begin() + 1) - long(ps.size());
  return gaps;
}

Figures timed(const std::string& path, std::map<std::string, std::string> env) {
  auto began = Clock::now();
  auto run = engine_test::run_engine({path}, env);
  Figures f;
  f.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  json answer = json::parse(run.out);
  f.status = answer["status"];
  if (answer.contains("search")) f.soft = answer["search"].value("soft", 0L);
  if (answer.contains("lessons")) f.gaps = teacher_gaps(answer);
  return f;
}

void bench(const char* name, const school_gen::Shape& shape, int runs) {
  json doc = school_gen::generate(shape);
  long hours = 0, lessons = 0;
  std::set<int64_t> teachers;
  for (const json& c : doc["classes"])
    for (const json& l : c["lessons"]) {
      hours += l["duration"].get<long>();
      ++lessons;
      teachers.insert(l["teacher_id"].get<int64_t>());
    }
  engine_test::TempFolder tmp;
  std::string path = tmp.write("input.json", doc.dump());
  json unread = doc;
  unread["lesson_config"] = 5;  // read to the end, then refused: no model, no search
  std::string baseline_path = tmp.write("baseline.json", unread.dump());
  fmt::print("{}: {} classes, {} teachers, {} lessons, {} weekly hours\n", name, doc["classes"].size(),
             teachers.size(), lessons, hours);
  for (int r = 0; r < runs; ++r) {
    Figures base = timed(baseline_path, {});
    Figures f = timed(path, {{"SCHED_BOOL_MAX_TIME", "120"}, {"SCHED_SEED", std::to_string(r + 1)}});
    fmt::print("  run {}: {} in {:.3f} s (baseline {:.3f} s, ratio {:.1f}); soft rules broken {}, teacher gap hours {}\n",
               r + 1, f.status, f.seconds, base.seconds, f.seconds / base.seconds, f.soft, f.gaps);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  school_gen::Shape medium{.classes = 20, .fill = 0.75, .teacher_load = 22, .rooms = 8, .divisions = true,
                           .co_taught = true, .blocked = true, .teacher_rules = true, .seed = 101};
  school_gen::Shape large{.classes = 80, .fill = 0.78, .teacher_load = 16, .rooms = 60, .divisions = true,
                          .co_taught = true, .blocked = true, .teacher_rules = true, .seed = 202};
  bench("medium school", medium, runs);
  bench("large school", large, runs);
}
