#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "app/state/engine_use.h"
#include "core/json.h"

namespace orv {

// A wake-up that reaches every task waiting at the moment it is raised and stores
// nothing for tasks that begin to wait later. A waiter holds a descriptor of its own
// that becomes readable on the raise, so that it can wait for the raise and for a child
// process's output in one poll.
class CancelSignal {
 public:
  class Waiter {
   public:
    Waiter(Waiter&& other) noexcept;
    Waiter& operator=(Waiter&&) = delete;
    ~Waiter();
    // Readable once the signal has been raised after the waiter was made; -1 when no
    // descriptor could be had (the waiter is then never woken).
    int fd() const { return fd_; }

   private:
    friend class CancelSignal;
    Waiter(CancelSignal* signal, int fd) : signal_(signal), fd_(fd) {}
    CancelSignal* signal_;
    int fd_;
  };

  CancelSignal() = default;
  CancelSignal(const CancelSignal&) = delete;
  CancelSignal& operator=(const CancelSignal&) = delete;

  Waiter wait_handle();
  void raise();

 private:
  std::mutex mu_;
  std::vector<int> waiting_;
};

// Which of the two kinds of solve a flag serves.
enum class SolveKind { Timetable, Duty };

// How many cancels had been asked for when a solve command arrived. The command clears
// its flag only after its engine's version probe, which can take seconds on a busy
// machine; a Stop pressed meanwhile is meant for this command and must not be cleared
// with the older ones.
struct CancelMark {
  std::uint64_t cancels = 0;
};

// The solve-control state, managed as `control` for the whole run. `cancel_solve` sets
// both cancel flags and then raises `cancel_signal`; each solve command clears the flag of
// its own kind once at its start. With one flag for both kinds, a duty solve started while
// a timetable solve waited for its cancelled engine would clear that cancel, and the
// other way round. The two stores serve the full solve only: the input hash of each
// version's last applied full-scope solve (warm start) and the engine's "search"
// statistics on their way to the solve event. Each lock is held for one lookup,
// insertion or take, never across a wait and never together with the other.
class SolveControl {
 public:
  CancelSignal cancel_signal;
  std::atomic<bool> cancel_requested{false};       // the timetable solves'
  std::atomic<bool> duty_cancel_requested{false};  // the duty solve's

  // Solves take a lease here before they start the engine; install_engine takes one too.
  EngineUse engine_use;

  std::mutex hashes_mu;
  std::map<std::int64_t, std::uint64_t> last_input_hashes;

  std::mutex search_mu;
  std::optional<Json> last_search;

  // What `cancel_solve` does: counted first, then the flags, then the signal, so that a
  // woken run and a run that reads the flag later both see it, and a command clearing its
  // flag sees the count of any cancel whose flag it may have cleared.
  void request_cancel() {
    cancels_.fetch_add(1);
    cancel_requested.exchange(true);
    duty_cancel_requested.exchange(true);
    cancel_signal.raise();
  }

  CancelMark mark_arrival() const { return {cancels_.load()}; }

  // A solve command's one clearing of its flag: the cancels before its arrival are
  // forgotten, one since then stays. A cancel counted after the read below sets its flag
  // after the exchange, so none is lost in between.
  void clear_cancel(SolveKind kind, CancelMark arrival) {
    std::atomic<bool>& flag = cancel_flag(kind);
    flag.exchange(false);
    if (cancels_.load() != arrival.cancels) flag.exchange(true);
  }

  std::atomic<bool>& cancel_flag(SolveKind kind) {
    return kind == SolveKind::Duty ? duty_cancel_requested : cancel_requested;
  }

 private:
  std::atomic<std::uint64_t> cancels_{0};
};

}  // namespace orv
