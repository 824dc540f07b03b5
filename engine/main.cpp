// scheduler.exe: the solver engine. Run as
//   scheduler.exe [duty] INPUT.json     one result document on standard output
//   scheduler.exe --version             {"engine_version": "..."}
// Environment: SCHED_BOOL_MAX_TIME (seconds the search may take), SCHED_SEED (default 1)
// SCHED_THREADS (default: every core) and SCHED_METHOD ("chains" or "complete" runs that
// method alone, on one thread for "complete"; default both). Diagnostics go to standard error.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/answer.h"
#include "engine/document.h"
#include "engine/duty_mode.h"
#include "engine/model.h"
#include "engine/search.h"

namespace {

// The protocol version this engine speaks: every timetable feature up to the daily
// teacher minimum, and duty rosters with their rules (1.0.15) over cycles of several
// weeks (1.0.16); the fourth number counts the engine's own releases of its method
// (1: ejection chains, day-count proofs, independent streams; 2: the complete method
// beside the chains, compacting from the current timetable; 3: the partial mode places
// the most hours a timetable can hold; 4: the complete method takes turns with the
// chains; 5: the turns follow how close the chains come, short beside streams that run
// the complete method from the start; 6: with four threads and more, the chains' turns
// far from a timetable as short, beside the solver's two tunings from the start; 7: on a
// large school the chains' turns stay short while they stall close; 8: with two threads
// and more the others start once the first construction has spent half its steps; 9: a
// construction whose ejections stall tries chains of displacements on a copy of itself). It
// goes up with every change that can change the engine's answers, so two builds that
// answer alike report alike and two that may not, do not.
constexpr const char* kEngineVersion = "1.0.16.22";
constexpr double kDefaultSeconds = 60;
constexpr std::streamoff kMaxInputBytes = 64 << 20;

std::optional<double> env_number(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  char* end = nullptr;
  double x = std::strtod(v, &end);
  if (end == v || *end || !(x >= 0)) return std::nullopt;
  return x;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxInputBytes) return false;
  in.seekg(0);
  out.resize(size_t(size));
  return bool(in.read(out.data(), size));
}

int answer(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

double time_limit(const engine::Document& doc) {
  std::optional<double> limit = env_number("SCHED_BOOL_MAX_TIME");
  if (doc.budget_seconds) limit = limit ? std::min(*limit, *doc.budget_seconds) : *doc.budget_seconds;
  if (!limit) {
    if (doc.mode == engine::Mode::Partial) limit = 30;
    if (doc.mode == engine::Mode::Compact) limit = 60;
  }
  return limit.value_or(kDefaultSeconds);
}

int run_duty(const std::string& path) {
  std::string text;
  if (!read_file(path, text)) {
    std::cerr << "[engine] cannot read input " << path << "\n";
    return answer(engine::failure_answer("invalid_input", "unreadable_input"));
  }
  try {
    return answer(engine::duty::run(text, env_number("SCHED_BOOL_MAX_TIME")));
  } catch (const engine::InvalidInput& e) {
    std::cerr << "[engine] invalid duty input: " << e.what() << "\n";
    return answer(engine::failure_answer("invalid_input", e.what()));
  } catch (const std::bad_alloc&) {
    std::cerr << "[engine] out of memory\n";
    return answer(engine::failure_answer("invalid_input", "too_large"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string(argv[1]) == "--version")
    return answer(std::string("{\"engine_version\":\"") + kEngineVersion + "\"}");
  if (argc == 3 && std::string(argv[1]) == "duty") return run_duty(argv[2]);
  if (argc != 2) {
    std::cerr << "[engine] usage: scheduler.exe [duty] INPUT.json | --version\n";
    return answer(engine::failure_answer("invalid_input", "usage"));
  }
  std::string text;
  if (!read_file(argv[1], text)) {
    std::cerr << "[engine] cannot read input " << argv[1] << "\n";
    return answer(engine::failure_answer("invalid_input", "unreadable_input"));
  }
  try {
    engine::Document doc = engine::read_document(text);
    engine::Model model = engine::build_model(doc);
    engine::SearchOptions opt;
    opt.seed = uint64_t(env_number("SCHED_SEED").value_or(1));
    unsigned cores = std::thread::hardware_concurrency();
    opt.threads = int(env_number("SCHED_THREADS").value_or(cores ? cores : 1));
    // Threads beyond the cores this process may run on only take turns with stream 0.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0 && CPU_COUNT(&cpus) > 0)
      opt.threads = std::min(opt.threads, CPU_COUNT(&cpus));
    opt.threads = std::clamp(opt.threads, 1, 64);
    opt.seconds = time_limit(doc);
    if (const char* method = std::getenv("SCHED_METHOD")) {
      if (std::string(method) == "chains") opt.method = engine::Method::Chains;
      if (std::string(method) == "complete") {
        opt.method = engine::Method::Complete;
        opt.threads = 1;
      }
    }
    opt.polish = doc.mode == engine::Mode::Soft || doc.mode == engine::Mode::Compact;
    engine::SearchResult r = engine::search(model, opt);
    std::cerr << "[engine] " << (r.complete ? "complete" : "incomplete") << " after " << r.seconds << " s, "
              << r.moves << " moves, hard " << r.hard << ", soft " << r.soft << "\n";
    return answer(engine::search_answer(model, std::move(r), opt));
  } catch (const engine::InvalidInput& e) {
    std::cerr << "[engine] invalid input: " << e.what() << "\n";
    return answer(engine::failure_answer("invalid_input", e.what()));
  } catch (const engine::NoSolution& e) {
    std::cerr << "[engine] no solution: " << e.what() << "\n";
    return answer(engine::failure_answer("no_solution", e.what()));
  } catch (const std::bad_alloc&) {
    std::cerr << "[engine] out of memory\n";
    return answer(engine::failure_answer("invalid_input", "too_large"));
  }
}
