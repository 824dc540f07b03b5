#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

// The worker threads on which asynchronous commands and background tasks run, with a
// timer so that a waiting task holds no thread while it sleeps.
class TaskRuntime {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // workers == 0: one per logical processor, at least four, because command bodies wait
  // on the database and the network rather than compute.
  explicit TaskRuntime(std::size_t workers = 0);
  ~TaskRuntime();
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  // Runs the task on a worker; after shutdown the task is destroyed without running.
  void spawn(Task task);
  // Runs the task on a worker once the delay has passed; no thread waits meanwhile.
  void spawn_after(Clock::duration delay, Task task);

  // Runs f on a worker and blocks the calling thread until it has finished. Never call it
  // from a worker: with every worker waiting, nothing would run f.
  template <class F>
  auto block_on(F&& f) -> decltype(f()) {
    std::packaged_task<decltype(f())()> job(std::forward<F>(f));
    auto done = job.get_future();
    spawn([&job] { job(); });
    return done.get();
  }

  // Takes no new tasks, runs what is queued, drops timers that have not fired, joins.
  void shutdown();

  std::size_t worker_count() const { return workers_.size(); }

 private:
  void work();
  void time();

  std::mutex mu_;
  std::condition_variable work_cv_;
  std::condition_variable timer_cv_;
  std::vector<Task> queue_;  // used as a FIFO through head_
  std::size_t head_ = 0;
  std::multimap<Clock::time_point, Task> timers_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::thread timer_;
};

}  // namespace orv
