#pragma once
// How long a test waits for what another thread or process brings about before it counts
// that as hung. It only ends a hang: on a loaded machine, under the sanitizers with every
// core busy, what takes milliseconds when idle can take a minute.
#include <chrono>
#include <thread>

namespace orv::test {

inline constexpr std::chrono::seconds kHangGuard{300};

// Polls `condition` until it holds or the guard has passed.
template <class F>
bool eventually(F&& condition) {
  for (auto end = std::chrono::steady_clock::now() + kHangGuard; std::chrono::steady_clock::now() < end;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace orv::test
