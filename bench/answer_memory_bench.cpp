// The memory that very large answers take, beside their own size:
//  - get_lesson_placements for every lesson of the large school, through the dispatcher
//    as the loopback server runs it, up to the answer text handed over; and the same
//    with three million ids more that name no lesson;
//  - an engine answer padded to some hundreds of megabytes, read from a real child
//    process and decoded as a solve decodes it.
//  - bursts of concurrent list_duty_locations over loopback HTTP with 100,000 duty
//    locations (answers of some 17 MiB, none huge on its own thread).
// Prints each answer's size, the peak resident growth above the start of the work, and
// their ratio (the floor is 1: the answer itself); for the bursts, the memory resident
// while idle after each, beside the baseline after one call alone. There is no pass or
// fail.
//
//   ./build/bench/answer_memory_bench [engine answer MiB]
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/engine/run_engine.h"
#include "app/platform/heap.h"
#include "app/solve/solve_pass.h"
#include "app/state/solve_control.h"
#include "bench/command_timing.h"
#include "bench/in_process.h"
#include "bench/large_school.h"
#include "bench/loopback_app.h"
#include "bench/temp_school.h"
#include "core/solver/output.h"

namespace orv {
namespace {

std::int64_t status_kib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  return -1;
}

// The peak resident growth of `work` in bytes: the kernel's high-water mark is reset to
// what is resident at its start.
template <class F>
std::int64_t peak_growth(F&& work) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::int64_t start = status_kib("VmRSS");
  work();
  return (status_kib("VmHWM") - start) * 1024;
}

void print(const std::string& what, std::size_t answer, std::int64_t peak) {
  std::printf("%-58s answer %9.1f MiB  peak growth %9.1f MiB  ratio %5.2f\n", what.c_str(), answer / 1048576.0,
              peak / 1048576.0, answer ? static_cast<double>(peak) / static_cast<double>(answer) : 0.0);
}

void placements(const std::filesystem::path& dir) {
  auto school = bench::large_school_or_report(dir / "data");
  if (!school) std::exit(1);
  bench::NoShell shell;
  AppConfig config;
  config.data_dir = dir / "data";
  config.local_data_dir = dir / "local";
  App app(std::move(config), shell);
  app.manage(school->db.pool);
  dispatch::Dispatcher dispatcher(command_table());
  auto ids = school->db.pool->query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id");
  if (!ids.ok()) bench::fail("no lessons");

  for (bool many : {false, true}) {
    Json args = {{"scheduleId", school->schedule_id}, {"classSubjectIds", Json::array()}};
    for (std::int64_t id : *ids) args["classSubjectIds"].push_back(id);
    if (many)
      for (std::int64_t i = 0; i < 3'000'000; ++i) args["classSubjectIds"].push_back(1'000'000'000 + i);
    std::size_t bytes = 0;
    const std::int64_t peak = peak_growth([&] {
      auto reply = std::make_shared<bench::Reply>();
      auto result = reply->result();
      dispatcher.invoke_here(app, dispatch::Call{"get_lesson_placements", std::move(args), std::move(reply)});
      auto [ok, text] = result.get();
      if (!ok) bench::fail("get_lesson_placements failed: " + text.substr(0, 200));
      bytes = text.size();
    });
    print("get_lesson_placements, all " + std::to_string(ids->size()) + " lessons" +
              (many ? " and 3,000,000 unknown ids" : ""),
          bytes, peak);
  }
}

// Resident memory while idle after bursts of concurrent calls, each client reading its
// whole answer; the heap one call alone leaves is the baseline.
void bursts(const std::filesystem::path& dir) {
  auto school = bench::large_school_or_report(dir / "bursts");
  if (!school) std::exit(1);
  bench::exec_or_fail(*school->db.pool,
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)\n"
                      "INSERT INTO duty_locations (name, code) SELECT 'Location ' || i, 'L' || i FROM n");
  bench::LoopbackApp served(dir / "bursts", school->db.pool);
  // A call refused on a machine too busy for the pool's wait is counted, not fatal: the
  // memory it leaves is still measured.
  std::atomic<int> refused{0};
  auto burst = [&](int clients, int lists) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&] {
        auto client = served.new_client();
        for (int i = 0; i < lists; ++i)
          if (!served.answers(*client, "list_duty_locations", "{}")) ++refused;
      });
    for (auto& t : threads) t.join();
    // A connection's thread ends the call's work only after its client has the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return status_kib("VmRSS") / 1024.0;
  };
  const double before = status_kib("VmRSS") / 1024.0;
  const double alone = burst(1, 1);
  std::printf("list_duty_locations, 100,000 locations: resident while idle %.0f MiB before, %.0f MiB after one "
              "call alone (the baseline)\n",
              before, alone);
  auto print_idle = [&](const std::string& what, double idle) {
    std::printf("  after %-38s %6.0f MiB  (%+.0f MiB beside the baseline)", what.c_str(), idle, idle - alone);
    if (refused) std::printf("  %d calls refused", refused.exchange(0));
    std::printf("\n");
  };
  for (int clients : {4, 8, 16, 32})
    print_idle("a burst of " + std::to_string(clients) + " concurrent calls", burst(clients, 1));
  print_idle("32 clients x 3 lists", burst(32, 3));
}

// An engine that answers every run with the file's content.
void engine_answer(const std::filesystem::path& dir, std::size_t mib) {
  const std::filesystem::path answer = dir / "answer.json", exe = dir / "engine.sh";
  {
    std::ofstream out(answer, std::ios::binary);
    out << R"({"status":"ok","lessons":[{"class_lesson_id":1,"class_id":1,"lesson_id":1,"teacher_id":1,)"
        << R"("duration":1,"lesson_hours":[[0,0]]}])";
    const std::string blanks(1 << 20, ' ');
    for (std::size_t i = 0; i < mib; ++i) out << blanks;
    out << "}";
  }
  std::ofstream(exe) << "#!/bin/sh\nexec cat '" << answer.string() << "'\n";
  ::chmod(exe.c_str(), 0755);
  ::setenv("SCHEDULER_EXE_PATH", exe.c_str(), 1);
  SolveControl control;
  std::size_t bytes = 0;
  const std::int64_t peak = peak_growth([&] {
    auto run = engine::run_engine(std::uint64_t{60}, "{}", engine::kFullInputCopy, control);
    if (!run.ok()) bench::fail("the engine run failed");
    bytes = run->output.size();
    const std::string out = solve::answer_text(std::move(run->output));
    if (!solver::check_lesson_count(out, run->clean_exit, solver::LessonDocument::SolverResult, 1).ok())
      bench::fail("the count check refused the answer");
    auto lessons = solver::parse_solver_result(out, run->clean_exit);
    if (!lessons.ok() || lessons->size() != 1) bench::fail("the answer did not decode");
  });
  print("an engine answer of one lesson padded with blanks", bytes, peak);
}

int run(std::size_t engine_mib) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  placements(dir);
  engine_answer(dir, engine_mib);
  bursts(dir);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::platform::set_up_heap();  // as the program does at its start
  const long mib = argc > 1 ? std::atol(argv[1]) : 200;
  return orv::run(static_cast<std::size_t>(mib > 0 ? mib : 200));
}
