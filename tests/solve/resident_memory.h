#pragma once
// This process's resident memory as /proc/self/status reports it, for the tests of work
// that must not take memory in proportion to a hostile request or answer.
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace orv::test {

// A "Vm..." line of /proc/self/status in MiB; -1 when it cannot be read.
inline std::int64_t status_mib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) / 1024;
  return -1;
}

// The memory one stretch of work takes above what was resident at its start: at its peak,
// and what it keeps once done. Memory is the only thing measured, so a busy machine does
// not change the figures.
class MemoryWatch {
 public:
  MemoryWatch() {
    malloc_trim(0);  // what earlier tests freed is not counted as kept by this one
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    start_ = status_mib("VmRSS");
  }

  // False when the kernel did not reset the peak, so that it says nothing about this work.
  bool usable() const { return start_ >= 0 && status_mib("VmHWM") <= start_ + 8; }
  std::int64_t peak_growth() const { return status_mib("VmHWM") - start_; }
  std::int64_t kept() const { return status_mib("VmRSS") - start_; }

 private:
  std::int64_t start_ = -1;
};

}  // namespace orv::test
