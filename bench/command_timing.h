#pragma once
// What the command benchmarks share: medians of timed runs, the sides of a benchmark
// timed in turns, and a way out when a step fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orv::bench {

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

// Runs every side `warm` times, then `runs` rounds in which each side runs once, in the
// order given, so that the ups and downs of a shared machine fall on every side alike;
// `between` runs untimed after each round (the reset of what a write left). One Timings
// per side, in the same order.
template <std::size_t N>
std::array<Timings, N> time_in_turns(int runs, const std::function<void()> (&sides)[N],
                                     const std::function<void()>& between = {}, int warm = 3) {
  for (int i = 0; i < warm; ++i) {
    for (const auto& side : sides) side();
    if (between) between();
  }
  std::array<Timings, N> timings;
  for (int i = 0; i < runs; ++i) {
    for (std::size_t k = 0; k < N; ++k) timings[k].ms.push_back(time_ms(sides[k]));
    if (between) between();
  }
  return timings;
}

// The number of runs asked for on the command line, `otherwise` without one; at least 1.
inline int runs_from(int argc, char** argv, int otherwise) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : otherwise;
  return runs < 1 ? 1 : runs;
}

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

}  // namespace orv::bench
