#pragma once
// The queue in which the program's own writers to one database wait their turn.
//
// Why: SQLite lets one writer at a time hold the write lock and makes the others poll
// for it with growing pauses, up to the busy timeout. That polling is not fair: a writer
// that has waited long polls seldom and keeps losing the lock to newcomers, so under
// many concurrent writers one of them now and then gives up with "database is locked"
// although every writer was short. Inside the program the writers therefore queue here,
// in the order they came, before they touch SQLite's lock; the busy timeout is then only
// ever spent on a writer of another process.
//
// What holds
//  1. At most one turn is held at a time; turns are given in the order they were asked
//     for (a ticket lock), and a waiter waits as long as the writers before it take.
//  2. A turn is given back when its Turn goes, on every path.
//  3. A thread that holds the turn and asks again gets an error at once instead of
//     waiting for itself forever.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "core/result.h"

namespace orv::db {

// Held by a std::shared_ptr: a Turn keeps its gate alive.
class WriteGate : public std::enable_shared_from_this<WriteGate> {
 public:
  // The right to write, for as long as this lives.
  class Turn {
   public:
    Turn(Turn&& other) noexcept : gate_(std::move(other.gate_)) { other.gate_.reset(); }
    Turn& operator=(Turn&& other) noexcept;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() { leave(); }

   private:
    friend class WriteGate;
    explicit Turn(std::shared_ptr<WriteGate> gate) : gate_(std::move(gate)) {}
    void leave();

    std::shared_ptr<WriteGate> gate_;
  };

  // Waits for the turn of the calling thread; refused at once when that thread already
  // holds it.
  Result<Turn> enter();

  // Writers waiting for their turn, the holder not counted.
  std::size_t waiting() const;

 private:
  void leave();

  mutable std::mutex mu_;
  std::condition_variable turn_passed_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t now_serving_ = 0;
  bool held_ = false;
  std::thread::id holder_;
};

}  // namespace orv::db
