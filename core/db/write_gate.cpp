#include "core/db/write_gate.h"

namespace orv::db {

WriteGate::Turn& WriteGate::Turn::operator=(Turn&& other) noexcept {
  if (this != &other) {
    leave();
    gate_ = std::move(other.gate_);
    other.gate_.reset();
  }
  return *this;
}

void WriteGate::Turn::leave() {
  if (gate_) gate_->leave();
  gate_.reset();
}

Result<WriteGate::Turn> WriteGate::enter() {
  std::unique_lock lock(mu_);
  if (held_ && holder_ == std::this_thread::get_id())
    return DbError::other("a write was begun while this thread's own write is still open");
  const std::uint64_t ticket = next_ticket_++;
  turn_passed_.wait(lock, [&] { return now_serving_ == ticket; });
  held_ = true;
  holder_ = std::this_thread::get_id();
  return Turn(shared_from_this());
}

std::size_t WriteGate::waiting() const {
  std::lock_guard lock(mu_);
  return static_cast<std::size_t>(next_ticket_ - now_serving_) - (held_ ? 1 : 0);
}

void WriteGate::leave() {
  {
    std::lock_guard lock(mu_);
    held_ = false;
    holder_ = {};
    ++now_serving_;
  }
  // Every waiter wakes and only the one whose ticket is up goes on.
  turn_passed_.notify_all();
}

}  // namespace orv::db
