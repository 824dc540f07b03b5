// Times the solver engine to its first complete timetable for the medium school (20
// classes, about 600 weekly hours) and the large school (80 classes, 200 teachers, about
// 2,500 weekly hours) of the benchmarks' school generator, solved from the document that
// build_solver_input makes (soft blocked hours counted as blocked, as in a first pass),
// and counts the soft rules the answer breaks; the tests' checker counts the hard rules
// an "ok" answer breaks (always 0 when the engine is sound). Beside each figure: the raw
// baseline, the same engine process reading the same document and answering without a
// search, and the ratio. Prints the figures; there is no pass or fail.
//
// Then the full-week schools (every class's week filled, lessons split into blocks on
// different days, teachers with unavailable hours, most days and daily minimums) of four
// sizes, each with 1 and 8 threads on several seeds, timed to the first complete answer.
// The full-week runs stop at FULL_WEEK_LIMIT seconds (default 20) and print "timeout".
//
//   ./build/bench/engine_bench [runs] [school seed]
//                              [all|large|full|tight|minimums|examples|restarts|impossible|schools|compact|partial|huge]
//                              [--against ENGINE[,ENGINE]] [--threads 1,4,8] [--seeds N] [--school K]
// --against runs one or two other engine executables (earlier builds, say) beside the built
// one, each of their runs right before or after the built one's same run, on the same cores
// (run the benchmark under taskset to choose them), so whatever else loads the machine
// falls on all alike; the summaries then give each engine's solved runs and medians and
// the ratio of the built one's median over the better of the others', so a change that
// slows any shape against either shows before it lands.
// --threads lists the thread counts (default 1 and 8; an engine runs no more threads than
// it has cores), --seeds the solver seeds per school (SCHED_SEED 1..N, default 1), --school
// runs the full weeks on that one school seed instead of seeds 1..runs.
// `large` runs the medium and large school, `full` the full-week schools (each teacher
// keeping three free hours besides its lessons and unavailable hours), `tight` the same
// with no spare teacher hour at all, `huge` the
// 8-times-large school (640 classes) with 1 and 8 threads; `minimums` full weeks where
// every teacher has most days, fewest days and a daily minimum; `examples` full weeks the
// size of two real example schools (30 classes in 50-hour weeks, 22 in 30-hour weeks);
// `restarts` the shapes of two real schools whose chains stall a rule or two short and
// find the timetable after fresh starts (7-day weeks with divided classes, unfilled weeks,
// minimum gaps; the first also with as few teachers as the real school has); `impossible`
// three weeks without a timetable that no count shows (11 and 12 lessons pairwise sharing
// a teacher in 10 and 11 hours, and the first beside 20 classes that fit), timed to the
// engine's "no_solution" (counted as solved); `schools` the real schools' weeks kept
// beside the checkout (see measure_real_schools); `compact` the compacting
// mode on solved full weeks; `partial` the partial mode on full weeks made 12 hours short
// (the hours left off, against the shortfall); `all` (default) all but tight and huge. Each
// full-week shape ends with a summary per thread count: solved runs, median time, the
// hard rules left on timeouts. With `huge` SCHED_THREADS is set by the benchmark; otherwise it is the engine's
// default (every core) unless set. ENGINE_BENCH_DOCS=DIR also keeps the documents there.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <fmt/core.h>

#include "bench/full_week_school.h"
#include "bench/large_school.h"
#include "core/solver/build_input.h"
#include "tests/engine/engine_process.h"
#include "tests/engine/pigeon_week.h"
#include "tests/engine/short_school.h"
// The tests' checker, compiled into the benchmark (benchmarks build from one source file)
// so every timed "ok" answer is also shown to keep every hard rule.
#include "tests/engine/checker.cpp"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Figures {
  double seconds = 0;
  std::string status;
  long soft = 0, gaps = 0;
  size_t broken = 0;  // hard rules the checker finds broken in an "ok" answer
  long hard_left = 0;  // on a timeout: the hard rules the engine's best placement still breaks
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

Figures timed(const std::string& path, std::map<std::string, std::string> env, const json* input = nullptr,
              const std::string& exe = SCHEDULER_EXE) {
  auto began = Clock::now();
  auto run = engine_test::run_engine({path}, env, "", exe);
  Figures f;
  f.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  json answer = json::parse(run.out);
  f.status = answer["status"];
  if (answer.contains("search")) f.soft = answer["search"].value("soft", 0L);
  if (answer.contains("lessons")) f.gaps = teacher_gaps(answer);
  if (input && f.status == "ok") f.broken = checker::broken_rules(*input, answer).size();
  if (f.status == "timeout" && answer.contains("search")) f.hard_left = answer["search"].value("hard", 0L);
  return f;
}

// The first pass's document: soft blocked hours join the blocked ones. A lesson whose
// own minimum gap cannot be kept in the school's week (three blocks two days apart in a
// five-day week) would make the whole school unsolvable, so its own gap is cleared
// (the version's gap applies) and counted.
//
// Likewise a classroom booked for more hours than the week has: the lessons that would
// take it past 80 % of the school hours lose it (counted too).
std::string first_pass_document(solver::SolverInput input, int& mended, int& rooms_dropped) {
  std::set<std::int64_t> days;
  for (auto h : input.school_hours) days.insert(h / 100);
  std::map<std::int64_t, std::int64_t> room_load;
  const auto room_cap = std::int64_t(input.school_hours.size()) * 8 / 10;
  for (auto& c : input.classes)
    for (auto& l : c.lessons) {
      std::vector<std::int64_t> rooms = l.classroom_ids;
      if (rooms.empty() && l.classroom_id) rooms = {*l.classroom_id};
      std::vector<std::int64_t> kept;
      for (auto r : rooms) {
        if (room_load[r] + l.duration > room_cap) { ++rooms_dropped; continue; }
        room_load[r] += l.duration;
        kept.push_back(r);
      }
      l.classroom_id = kept.empty() ? std::nullopt : std::optional<std::int64_t>(kept.front());
      l.classroom_ids = kept.size() >= 2 ? kept : std::vector<std::int64_t>{};
      auto k = std::int64_t(l.pattern.size());
      if (l.pattern_min_gap && k >= 2 && (k - 1) * (*l.pattern_min_gap + 1) + 1 > std::int64_t(days.size())) {
        l.pattern_min_gap.reset();
        ++mended;
      }
      l.blocked_lesson_hours.insert(l.blocked_lesson_hours.end(), l.soft_blocked_lesson_hours.begin(),
                                    l.soft_blocked_lesson_hours.end());
      std::sort(l.blocked_lesson_hours.begin(), l.blocked_lesson_hours.end());
      l.blocked_lesson_hours.erase(std::unique(l.blocked_lesson_hours.begin(), l.blocked_lesson_hours.end()),
                                   l.blocked_lesson_hours.end());
    }
  return solver::solver_input_to_json(input);
}

void keep_document(const std::string& path, const std::string& name) {
  if (const char* keep = std::getenv("ENGINE_BENCH_DOCS"))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
}

// What to run beside the schools (see the usage above).
struct Plan {
  std::vector<std::string> against;  // other engine executables; none: the built one alone
  std::vector<std::string> threads = {"1", "8"};
  bool threads_given = false;
  int solver_seeds = 1;
  bool seeds_given = false;
  int school = 0;  // the full weeks' one school seed; 0: seeds 1..runs

  std::vector<int> school_seeds(int runs) const {
    if (school > 0) return {school};
    std::vector<int> seeds;
    for (int s = 1; s <= runs; ++s) seeds.push_back(s);
    return seeds;
  }
};

// Per shape and thread count: how many runs ended complete, the median time to the first
// complete answer (a timeout counts as the limit, so a median at the limit means half the
// runs or more timed out) and the hard rules each timeout left broken.
struct Tally {
  int solved = 0;
  std::vector<double> seconds;
  std::vector<long> left;

  // `expected`: the answer that counts as solved ("no_solution" on a week without a
  // timetable).
  void count(const Figures& f, double limit, const std::string& expected = "ok") {
    seconds.push_back(f.status == expected ? f.seconds : limit);
    if (f.status == expected) ++solved;
    else left.push_back(f.hard_left);
  }
};

// The built engine's runs and, where there are others, their same runs.
struct Side {
  Tally built;
  std::vector<Tally> against;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string listed(const std::vector<long>& v) {
  std::string out;
  for (long l : v) out += (out.empty() ? "" : ", ") + std::to_string(l);
  return out;
}

double slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void print_tally(const std::string& shape, const std::string& threads, const Tally& t, const std::string& limit) {
  fmt::print("  summary {}, {} thread(s): solved {} of {}, median {:.3f} s, slowest {:.3f} s (limit {} s), hard rules "
             "left on timeouts: [{}]\n",
             shape, threads.empty() ? "default" : threads, t.solved, t.seconds.size(), median(t.seconds),
             slowest(t.seconds), limit, listed(t.left));
}

void print_side(const std::string& shape, const std::string& threads, const Side& s, const std::string& limit,
                const Plan& plan) {
  print_tally(shape, threads, s.built, limit);
  if (plan.against.empty()) return;
  const double built = median(s.built.seconds);
  double better = 0;
  for (size_t e = 0; e < s.against.size(); ++e) {
    const Tally& t = s.against[e];
    const double other = median(t.seconds);
    better = e == 0 ? other : std::min(better, other);
    fmt::print("  against {} ({}), {} thread(s): solved {} of {}, median {:.3f} s, slowest {:.3f} s, hard rules left on "
               "timeouts: [{}]; built/against: solved {}/{}, median ratio {:.2f}, slowest ratio {:.2f}\n",
               plan.against[e], shape, threads.empty() ? "default" : threads, t.solved, t.seconds.size(), other,
               slowest(t.seconds), listed(t.left), s.built.solved, t.solved, other > 0 ? built / other : 0.0,
               slowest(t.seconds) > 0 ? slowest(s.built.seconds) / slowest(t.seconds) : 0.0);
  }
  if (s.against.size() > 1)
    fmt::print("  built over the better of the others, {} thread(s): median ratio {:.2f}\n",
               threads.empty() ? "default" : threads, better > 0 ? built / better : 0.0);
}

std::string run_line(const Figures& f, const Figures& base) {
  return fmt::format("{} in {:.3f} s (baseline {:.3f} s, ratio {:.1f}); soft rules broken {}, teacher gap hours {}, "
                     "hard rules broken {}{}",
                     f.status, f.seconds, base.seconds, f.seconds / base.seconds, f.soft, f.gaps, f.broken,
                     f.status == "timeout" ? fmt::format(", hard rules left {}", f.hard_left) : "");
}

// Runs the built engine on `path` and the others (if any) on the same, each checked
// against `input`, printing each after `label` and counting each into `side`. Which goes
// first turns from call to call, so none always runs on a machine another has just
// warmed or loaded.
void run_both(const std::string& path, const std::map<std::string, std::string>& env, const json& input,
              const Figures& base, const std::string& label, Side& side, double limit, const Plan& plan,
              const std::string& expected = "ok") {
  static size_t first = 0;
  side.against.resize(plan.against.size());
  const size_t engines = 1 + plan.against.size();
  for (size_t k = 0; k < engines; ++k) {
    const size_t e = (first + k) % engines;  // 0: the built engine
    Figures f = timed(path, env, &input, e == 0 ? std::string(SCHEDULER_EXE) : plan.against[e - 1]);
    fmt::print("  {}{}: {}\n", label, e == 0 ? "" : fmt::format(", against {}", plan.against[e - 1]), run_line(f, base));
    (e == 0 ? side.built : side.against[e - 1]).count(f, limit, expected);
  }
  first = (first + 1) % engines;
}

int measure(const char* name, const bench::SchoolSize& size, const std::filesystem::path& dir, int runs,
            const Plan& plan, const std::vector<std::string>& thread_counts) {
  auto school = bench::generate_school(dir / name, size);
  if (!school.ok()) {
    std::fprintf(stderr, "%s\n", to_diagnostic(school.error()).c_str());
    return 1;
  }
  auto built = solver::build_solver_input(*school->db.pool, school->schedule_id, solver::SolveScope::full(), true);
  if (!built.ok()) {
    std::fprintf(stderr, "%s\n", to_diagnostic(built.error()).c_str());
    return 1;
  }
  int mended = 0, rooms_dropped = 0;
  std::string doc = first_pass_document(built->input, mended, rooms_dropped);
  const json parsed = json::parse(doc);
  json unread = parsed;
  unread["lesson_config"] = 5;  // read to the end, then refused: no model, no search
  engine_test::TempFolder tmp;
  std::string path = tmp.write("input.json", doc);
  std::string baseline_path = tmp.write("baseline.json", unread.dump());
  keep_document(path, name);  // to run the engine on it by hand
  fmt::print("{}: {} classes, {} lessons, {} weekly hours, {} placements; {} lesson gaps and {} classroom "
             "bookings cleared\n", name, size.classes, school->lessons, school->weekly_hours, school->placements,
             mended, rooms_dropped);
  constexpr double kLimit = 120;
  for (const std::string& threads : thread_counts) {
    Side side;
    for (int r = 0; r < runs; ++r) {
      Figures base = timed(baseline_path, {});
      std::map<std::string, std::string> env = {{"SCHED_BOOL_MAX_TIME", "120"}, {"SCHED_SEED", std::to_string(r + 1)}};
      if (!threads.empty()) env["SCHED_THREADS"] = threads;
      run_both(path, env, parsed, base, fmt::format("{}run {}", threads.empty() ? "" : threads + " threads, ", r + 1),
               side, kLimit, plan);
    }
    print_side(name, threads, side, "120", plan);
  }
  return 0;
}

struct Size {
  const char* name;
  int classes, periods, teacher_load = 22;
  // The real schools' shapes (see bench::FullWeekShape).
  int days = 5, longer_days = 0, class_hours = 0, divided_percent = 0, group_hours = 0, spaced_percent = 0;
};

std::string limit_seconds() {
  const char* limit_env = std::getenv("FULL_WEEK_LIMIT");
  return limit_env && *limit_env ? limit_env : "20";
}

// The lessons with a minimum gap of their own.
size_t minimum_gaps(const json& doc) {
  size_t n = 0;
  for (const json& c : doc["classes"])
    for (const json& l : c["lessons"]) n += l.contains("pattern_min_gap");
  return n;
}

// The full-week schools: each size on the plan's school seeds, each with its thread counts
// and solver seeds. `spare_hours` is the free hours each teacher keeps besides its
// lessons' (0: fully tight).
int measure_full_weeks(int runs, int spare_hours, const std::vector<Size>& sizes, const Plan& plan,
                       bool day_rules_everywhere = false) {
  const std::string limit = limit_seconds();
  for (const Size& size : sizes) {
    std::map<std::string, Side> sides;
    for (int seed : plan.school_seeds(runs)) {
      bench::FullWeekSchool school = bench::full_week_school(
          {.classes = size.classes, .days = size.days, .periods = size.periods, .teacher_load = size.teacher_load,
           .teacher_rules = true, .spare_hours = spare_hours, .day_rules_everywhere = day_rules_everywhere,
           .longer_days = size.longer_days, .class_hours = size.class_hours, .divided_percent = size.divided_percent,
           .group_hours = size.group_hours, .spaced_percent = size.spaced_percent, .seed = std::uint64_t(seed)});
      engine_test::TempFolder tmp;
      std::string path = tmp.write("input.json", school.doc.dump());
      json unread = school.doc;
      unread["lesson_config"] = 5;
      std::string baseline_path = tmp.write("baseline.json", unread.dump());
      const size_t week = school.doc["school_hours"].size();
      keep_document(path, fmt::format("full-week-{}-{}-spare{}{}-seed{}", size.classes, week, spare_hours,
                                      day_rules_everywhere ? "-dayrules" : "", seed));
      fmt::print("full week, {}, {} spare teacher hours{}, seed {}: {} teachers, {} weekly hours, {} minimum gaps\n",
                 size.name, spare_hours, day_rules_everywhere ? ", day rules for every teacher" : "", seed,
                 school.teachers, school.hours, minimum_gaps(school.doc));
      Figures base = timed(baseline_path, {});
      for (const std::string& threads : plan.threads)
        for (int solver = 1; solver <= plan.solver_seeds; ++solver)
          run_both(path,
                   {{"SCHED_BOOL_MAX_TIME", limit}, {"SCHED_SEED", std::to_string(solver)}, {"SCHED_THREADS", threads}},
                   school.doc, base, fmt::format("{} thread(s), solver seed {}", threads, solver), sides[threads],
                   std::stod(limit), plan);
    }
    for (const std::string& threads : plan.threads) print_side(size.name, threads, sides[threads], limit, plan);
  }
  return 0;
}

// Weeks without a timetable that no count shows (see engine_test::pigeon_week), timed to
// the engine's "no_solution": `n` lessons pairwise sharing a teacher in n - 1 hours.
int measure_impossible(const Plan& plan) {
  const std::string limit = limit_seconds();
  // The third (n < 0): eleven in ten beside 20 classes of ten single hours, 2,110
  // placements, where the chains stall a rule short on an encoding of thousands.
  constexpr int kBesideClasses = 20;
  for (int n : {11, 12, -11}) {
    const json doc = n > 0 ? engine_test::pigeon_week(n)
                           : engine_test::beside_single_hour_classes(engine_test::pigeon_week(-n), kBesideClasses, 10);
    engine_test::TempFolder tmp;
    std::string path = tmp.write("input.json", doc.dump());
    json unread = doc;
    unread["lesson_config"] = 5;
    std::string baseline_path = tmp.write("baseline.json", unread.dump());
    keep_document(path, n > 0 ? fmt::format("impossible-{}", n) : fmt::format("impossible-{}-beside", -n));
    std::string name = fmt::format("{} lessons pairwise sharing a teacher in {} hours", std::abs(n), std::abs(n) - 1);
    if (n < 0) name += fmt::format(" beside {} classes of single hours", kBesideClasses);
    fmt::print("impossible, {}\n", name);
    Figures base = timed(baseline_path, {});
    std::map<std::string, Side> sides;
    for (const std::string& threads : plan.threads)
      for (int solver = 1; solver <= plan.solver_seeds; ++solver)
        run_both(path,
                 {{"SCHED_BOOL_MAX_TIME", limit}, {"SCHED_SEED", std::to_string(solver)}, {"SCHED_THREADS", threads}},
                 doc, base, fmt::format("{} thread(s), solver seed {}", threads, solver), sides[threads],
                 std::stod(limit), plan, "no_solution");
    for (const std::string& threads : plan.threads) print_side(name, threads, sides[threads], limit, plan);
  }
  return 0;
}

// The real schools' weeks kept beside the checkout (../shared/schools, or the folder in
// ENGINE_BENCH_SCHOOLS), each on solver seeds 1..9 (or --seeds) at 1 and 2 threads (or
// --threads), every answer checked; skipped with a note where the folder is absent.
int measure_real_schools(const Plan& plan) {
  const char* given = std::getenv("ENGINE_BENCH_SCHOOLS");
  const std::filesystem::path folder =
      given && *given ? std::filesystem::path(given) : std::filesystem::path(ORVANTA_SOURCE_DIR) / ".." / "shared" / "schools";
  const std::string limit = limit_seconds();
  const std::vector<std::string> threads = plan.threads_given ? plan.threads : std::vector<std::string>{"1", "2"};
  const int seeds = plan.seeds_given ? plan.solver_seeds : 9;
  for (const char* file : {"school-a.json", "school-b.json", "school-c.json"}) {
    const std::filesystem::path path = folder / file;
    std::ifstream in(path);
    if (!in) {
      fmt::print("real school {}: not found in {}, skipped\n", file, folder.string());
      continue;
    }
    const json doc = json::parse(in);
    json unread = doc;
    unread["lesson_config"] = 5;
    engine_test::TempFolder tmp;
    const std::string baseline_path = tmp.write("baseline.json", unread.dump());
    fmt::print("real school {}: {} classes\n", file, doc["classes"].size());
    const Figures base = timed(baseline_path, {});
    std::map<std::string, Side> sides;
    for (const std::string& t : threads)
      for (int solver = 1; solver <= seeds; ++solver)
        run_both(path.string(),
                 {{"SCHED_BOOL_MAX_TIME", limit}, {"SCHED_SEED", std::to_string(solver)}, {"SCHED_THREADS", t}}, doc,
                 base, fmt::format("{} thread(s), solver seed {}", t, solver), sides[t], std::stod(limit), plan);
    for (const std::string& t : threads) print_side(file, t, sides[t], limit, plan);
  }
  return 0;
}

// Compaction: each full-week school solved once, then its answer given back as the
// current hours to the compacting mode, which should lower the teachers' gap hours
// (counted as the audit counts them) and never raise them.
int measure_compaction(int runs) {
  const Size sizes[] = {{"18 classes, 30-hour week", 18, 6}, {"16 classes, 25-hour week, 3 spare hours", 16, 5}};
  for (const Size& size : sizes)
    for (int seed = 1; seed <= runs; ++seed) {
      bench::FullWeekSchool school = bench::full_week_school(
          {.classes = size.classes, .periods = size.periods, .teacher_rules = true, .seed = std::uint64_t(seed)});
      engine_test::TempFolder tmp;
      std::string path = tmp.write("input.json", school.doc.dump());
      auto first = engine_test::run_engine({path}, {{"SCHED_BOOL_MAX_TIME", "30"}, {"SCHED_SEED", "1"}});
      json answer = json::parse(first.out);
      if (answer["status"] != "ok") {
        fmt::print("compaction, {}, seed {}: no first timetable ({})\n", size.name, seed, answer["status"].dump());
        continue;
      }
      json doc = school.doc;
      std::map<int64_t, json> hours_of;
      for (const json& l : answer["lessons"]) {
        json hours = json::array();
        for (const json& b : l["lesson_hours"])
          for (int h = b[0]; h <= b[1].get<int>(); ++h) hours.push_back(h);
        hours_of[l["class_lesson_id"].get<int64_t>()] = hours;
      }
      for (json& c : doc["classes"])
        for (json& l : c["lessons"]) l["current_lesson_hours"] = hours_of[l["class_lesson_id"].get<int64_t>()];
      doc["compact"] = {{"enabled", true}, {"budget_seconds", 20}};
      std::string cpath = tmp.write("compact.json", doc.dump());
      keep_document(cpath, fmt::format("compact-{}-{}-seed{}", size.classes, size.periods * 5, seed));
      for (const char* threads : {"1", "8"}) {
        auto began = Clock::now();
        auto run = engine_test::run_engine({cpath}, {{"SCHED_SEED", "1"}, {"SCHED_THREADS", threads}});
        double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        json out = json::parse(run.out);
        size_t broken = out["status"] == "ok" ? checker::broken_rules(doc, out).size() : 0;
        const json stats = out.value("stats", json::object());
        fmt::print("compaction, {}, seed {}, {} thread(s): {} in {:.3f} s; gaps before {} (counted here {}), after {} "
                   "(counted here {}), moved hours {}, optimal {}; hard rules broken {}\n",
                   size.name, seed, threads, out["status"].get<std::string>(), seconds, stats.value("gaps_before", -1L),
                   teacher_gaps(answer), stats.value("gaps_after", -1L),
                   out.contains("lessons") ? teacher_gaps(out) : -1L, stats.value("moved_hours", -1L),
                   stats.value("optimal", false), broken);
      }
    }
  return 0;
}

// The partial mode on full weeks made 12 hours short (four classes given 3 hours more
// than their week holds): solved means no more than the shortfall left off, every answer
// through the checker's partial rules.
int measure_partial(int runs) {
  const std::vector<int> extra = {3, 3, 3, 3};
  const Size sizes[] = {{"16 classes, 25-hour week, 12 hours short", 16, 5},
                        {"20 classes, 30-hour week, 12 hours short", 20, 6}};
  for (const Size& size : sizes) {
    std::map<std::string, Tally> tallies;
    for (int seed = 1; seed <= runs; ++seed) {
      json doc = bench::full_week_school(
                     {.classes = size.classes, .periods = size.periods, .teacher_rules = true, .seed = std::uint64_t(seed)})
                     .doc;
      const int shortfall = engine_test::make_short(doc, extra);
      doc["partial"] = {{"enabled", true}, {"budget_seconds", 30}};
      engine_test::TempFolder tmp;
      std::string path = tmp.write("partial.json", doc.dump());
      keep_document(path, fmt::format("partial-{}-{}-seed{}", size.classes, size.periods * 5, seed));
      for (const char* threads : {"1", "8"}) {
        auto began = Clock::now();
        auto run = engine_test::run_engine({path}, {{"SCHED_SEED", "1"}, {"SCHED_THREADS", threads}});
        double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        json out = json::parse(run.out);
        const json stats = out.value("stats", json::object());
        const long left = stats.value("unplaced_hours", -1L);
        size_t broken = out.contains("lessons") ? checker::broken_rules(doc, out, true).size() : 0;
        fmt::print("partial, {}, seed {}, {} thread(s): {} in {:.3f} s; {} hours left off (short {}), optimal {}; "
                   "hard rules broken {}\n",
                   size.name, seed, threads, out["status"].get<std::string>(), seconds, left, shortfall,
                   stats.value("optimal", false), broken);
        Tally& t = tallies[threads];
        const bool solved = left >= 0 && left <= shortfall && broken == 0;
        t.seconds.push_back(solved ? seconds : 30);
        if (solved) ++t.solved;
        else t.left.push_back(left);
      }
    }
    for (auto& [threads, t] : tallies) print_tally(size.name, threads, t, "30");
  }
  return 0;
}

// Splits "1,4,8" into its items.
std::vector<std::string> comma_list(const std::string& text) {
  std::vector<std::string> items;
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    if (comma > at) items.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return items;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  orv::Plan plan;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool has_value = a + 1 < argc;
    if (arg == "--against" && has_value) plan.against = orv::comma_list(argv[++a]);
    else if (arg == "--threads" && has_value) {
      plan.threads = orv::comma_list(argv[++a]);
      plan.threads_given = true;
    } else if (arg == "--seeds" && has_value) {
      plan.solver_seeds = std::max(1, std::atoi(argv[++a]));
      plan.seeds_given = true;
    }
    else if (arg == "--school" && has_value) plan.school = std::max(0, std::atoi(argv[++a]));
    else if (arg.starts_with("--")) {
      std::fprintf(stderr, "engine_bench: unknown option %s\n", arg.c_str());
      return 2;
    } else positional.push_back(arg);
  }
  for (const std::string& other : plan.against)
    if (access(other.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "engine_bench: cannot run %s\n", other.c_str());
      return 2;
    }
  const size_t count = positional.size();
  int runs = count > 0 ? std::atoi(positional[0].c_str()) : 3;
  const auto school_seed = std::uint32_t(count > 1 ? std::atoi(positional[1].c_str()) : 1);
  char tmpl[] = "/tmp/orvanta-engine-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  const std::string which = count > 2 ? positional[2] : "all";
  for (const std::string& other : plan.against) fmt::print("against {}\n", other);
  auto medium = orv::bench::SchoolSize::medium(), large = orv::bench::SchoolSize::large();
  medium.seed = large.seed = school_seed;
  int rc = 0;
  if (which == "all" || which == "large") {
    rc = orv::measure("medium school", medium, dir, runs, plan, plan.threads_given ? plan.threads
                                                                                  : std::vector<std::string>{""});
    if (rc == 0) rc = orv::measure("large school", large, dir, runs, plan, plan.threads);
  }
  const std::vector<orv::Size> full_sizes = {{"16 classes, 25-hour week", 16, 5}, {"20 classes, 25-hour week", 20, 5},
                                             {"18 classes, 30-hour week", 18, 6}, {"25 classes, 30-hour week", 25, 6}};
  if (rc == 0 && (which == "all" || which == "full")) rc = orv::measure_full_weeks(runs, 3, full_sizes, plan);
  if (rc == 0 && which == "tight") rc = orv::measure_full_weeks(runs, 0, full_sizes, plan);
  // Every teacher with most days, fewest days and a daily minimum, as in the real school
  // whose construction left many daily minimums broken.
  if (rc == 0 && (which == "all" || which == "minimums"))
    rc = orv::measure_full_weeks(runs, 3, {{"20 classes, 30-hour week", 20, 6}, {"16 classes, 25-hour week", 16, 5}},
                                 plan, true);
  // Full weeks the size of two real example schools where one thread's complete method
  // stalled: 30 classes and about 40 teachers in 1,500 hours (as in the real school, the
  // solver stalls there where fresh chains soon find a timetable), and 22 classes and
  // about 25 teachers in 660 (tighter than the real school: its teachers may fill the week).
  if (rc == 0 && (which == "all" || which == "examples"))
    rc = orv::measure_full_weeks(runs, 3, {{"30 classes, 50-hour week, teachers up to 42 hours", 30, 10, 42},
                                           {"22 classes, 30-hour week, teachers up to 36 hours", 22, 6, 36}},
                                 plan);
  // The shapes of two real schools whose chains stall a rule or two short of a timetable
  // and find it after fresh starts, between short turns of the complete method: 30
  // classes taught 47 hours of a 7-day week of 50, half of them divided into two groups
  // for a few hours, about 280 minimum gaps and 44 teachers in 1,500 hours (found after
  // one to three turns; the complete method alone took 40 s to over a minute); 22 classes
  // taught 30 hours each of a 40-hour week, about 150 minimum gaps and 23 teachers in 660
  // hours (as generated, most solver seeds find it at once, a few after a turn). The
  // first again with teachers of up to 48 hours, so that 39 teachers teach it, about as
  // many as in the real school: at one thread its chains find it after 2 to 25 of the
  // solver's turns, each followed by fresh chains (3-30 s over five solver seeds), and the
  // complete method alone not within a minute.
  if (rc == 0 && (which == "all" || which == "restarts"))
    rc = orv::measure_full_weeks(
        runs, 3,
        {{"30 classes of 47 hours, 7-day 50-hour week, half divided, minimum gaps", 30, 7, 40, 7, 1, 47, 50, 6, 90},
         {"the same with teachers up to 48 hours", 30, 7, 48, 7, 1, 47, 50, 6, 90},
         {"22 classes of 30 hours, 40-hour week, minimum gaps", 22, 8, 44, 5, 0, 30, 0, 0, 100}},
        plan);
  if (rc == 0 && (which == "all" || which == "impossible")) rc = orv::measure_impossible(plan);
  if (rc == 0 && (which == "all" || which == "schools")) rc = orv::measure_real_schools(plan);
  if (rc == 0 && (which == "all" || which == "compact")) rc = orv::measure_compaction(runs);
  if (rc == 0 && (which == "all" || which == "partial")) rc = orv::measure_partial(runs);
  if (rc == 0 && which == "huge") {
    auto huge = orv::bench::SchoolSize::eight_times_large();
    huge.seed = school_seed;
    rc = orv::measure("8-times-large school", huge, dir, runs, plan, plan.threads);
  }
  std::filesystem::remove_all(dir);
  return rc;
}
