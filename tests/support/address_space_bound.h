#pragma once
// Holds a process's address space (pid 0: this one) to what it has mapped now and `room`
// bytes more, and lifts the bound when it goes: a thread's stack is mapped when the thread
// starts, so no thread can start (std::thread throws EAGAIN), as under a limit on the
// user's threads, while the small blocks of an ordinary answer still find room.
#include <sys/resource.h>
#include <sys/types.h>

#include <fstream>
#include <string>

namespace orv::test {

class AddressSpaceBound {
 public:
  static constexpr rlim_t kRoom = 2u << 20;

  explicit AddressSpaceBound(pid_t pid = 0, rlim_t room = kRoom) : pid_(pid) {
    const rlim_t held = mapped_bytes(pid);
    if (held == 0 || ::prlimit(pid_, RLIMIT_AS, nullptr, &before_) != 0) return;
    rlimit bound = before_;
    bound.rlim_cur = held + room;
    bound_ = ::prlimit(pid_, RLIMIT_AS, &bound, nullptr) == 0;
  }
  ~AddressSpaceBound() { lift(); }
  AddressSpaceBound(const AddressSpaceBound&) = delete;
  AddressSpaceBound& operator=(const AddressSpaceBound&) = delete;

  bool bound() const { return bound_; }
  // Back to the limit before, ahead of the object's end; true when it is.
  bool lift() {
    if (bound_ && ::prlimit(pid_, RLIMIT_AS, &before_, nullptr) == 0) bound_ = false;
    return !bound_;
  }

  // What the process has mapped, in bytes; 0 when it cannot be read.
  static rlim_t mapped_bytes(pid_t pid) {
    std::ifstream in(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
  }

 private:
  pid_t pid_;
  rlimit before_{};
  bool bound_ = false;
};

}  // namespace orv::test
