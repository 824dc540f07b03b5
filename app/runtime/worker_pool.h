#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

// Up to `max_threads` threads that run posted tasks in the order they came. A thread is
// started only when a task finds no idle one, so a program that waits for its first call
// holds none, and a quiet one no more than it has needed at once. Started threads stay
// until the shutdown.
class WorkerPool {
 public:
  using Task = std::function<void()>;

  explicit WorkerPool(std::size_t max_threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the task; false after the shutdown, when it is destroyed without running
  // (outside the pool's lock: its destructor may answer a call). Where the system lets no
  // thread start (its limit on threads or on memory), the task waits for the threads that
  // run; with none running, the std::system_error is thrown and the task is not queued.
  bool post(Task task);

  // Takes no new task, runs what is queued and joins the threads.
  void shutdown();

  std::size_t max_threads() const { return max_threads_; }
  // True while a queued task waits for a thread.
  bool has_waiting() const;
  // True when a task posted now would find an idle thread or start one, as far as the
  // pool's own limit goes (the system may still let no thread start).
  bool has_room() const;
  // The threads started so far.
  std::size_t started() const;

 private:
  void work();

  const std::size_t max_threads_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<Task> queue_;  // used as a FIFO through head_
  std::size_t head_ = 0;
  std::size_t idle_ = 0;  // threads waiting for a task
  std::size_t started_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace orv
