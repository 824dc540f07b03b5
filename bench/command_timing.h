#pragma once
// What the command benchmarks share: a responder that tells when a command answered,
// medians of timed runs, and a way out when a step fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/dispatch/dispatcher.h"

namespace orv::bench {

// Settles the promise when the command answers.
class Reply final : public dispatch::Responder {
 public:
  explicit Reply(std::promise<bool>& answered) : answered_(answered) {}
  void resolve(OJson) override { answered_.set_value(true); }
  void resolve_text(std::string) override { answered_.set_value(true); }
  void reject(OJson) override { answered_.set_value(false); }

 private:
  std::promise<bool>& answered_;
};

struct Timings {
  std::vector<double> ms;
  double median() const {
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
  double worst() const { return *std::max_element(ms.begin(), ms.end()); }
};

inline double time_ms(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

}  // namespace orv::bench
