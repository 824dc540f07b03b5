#include "app/state/solve_control.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace orv {

CancelSignal::Waiter::Waiter(Waiter&& other) noexcept : signal_(other.signal_), fd_(other.fd_) {
  other.fd_ = -1;
}

CancelSignal::Waiter::~Waiter() {
  if (fd_ < 0) return;
  {
    std::lock_guard lock(signal_->mu_);
    auto& w = signal_->waiting_;
    w.erase(std::remove(w.begin(), w.end(), fd_), w.end());
  }
  ::close(fd_);
}

CancelSignal::Waiter CancelSignal::wait_handle() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd >= 0) {
    std::lock_guard lock(mu_);
    waiting_.push_back(fd);
  }
  return Waiter(this, fd);
}

void CancelSignal::raise() {
  std::lock_guard lock(mu_);
  const std::uint64_t one = 1;
  // A full counter (never, with one raise per cancel) only means the waiter is already woken.
  for (int fd : waiting_)
    if (::write(fd, &one, sizeof one) < 0) continue;
}

}  // namespace orv
