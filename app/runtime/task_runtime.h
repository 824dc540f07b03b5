#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/runtime/worker_pool.h"

namespace orv {

// The worker threads on which asynchronous commands and background tasks run, with a
// timer so that a waiting task holds no thread while it sleeps. Tasks that spend their
// time waiting on another process (a solve waits on its engine for up to half an hour)
// run on threads of their own instead, so that however many of them wait, the workers
// stay free for the other commands and nothing queues behind them.
class TaskRuntime {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // workers == 0: one per logical processor, at least four, because command bodies wait
  // on the database and the network rather than compute. The workers, and the timer's
  // thread, start when a task first needs them.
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

  // Runs the task at once on a thread of its own, outside the workers; after
  // end_waiting or shutdown the task is destroyed without running.
  void spawn_waiting(Task task);

  // Takes no new waiting tasks, then calls `wake` and waits until every waiting task has
  // ended, calling `wake` again every `every` (a task may begin a new wait after a wake),
  // for at most `limit`. True when none runs any more.
  bool end_waiting(const std::function<void()>& wake, Clock::duration every, Clock::duration limit);

  // Takes no new tasks, runs what is queued, drops timers that have not fired, joins the
  // workers and the waiting tasks' threads.
  void shutdown();

  // How many tasks run at once at most; the threads started so far.
  std::size_t worker_count() const { return workers_.max_threads(); }
  std::size_t workers_started() const { return workers_.started(); }
  bool timer_started() const;

 private:
  void time();
  void finish_waiting(std::uint64_t id);
  void join_finished_waiting();

  WorkerPool workers_;
  mutable std::mutex mu_;
  std::condition_variable timer_cv_;
  std::multimap<Clock::time_point, Task> timers_;
  bool stopping_ = false;
  std::thread timer_;

  // The waiting tasks' threads. A thread cannot join itself: at its end it moves from
  // `waiting_` to `finished_`, and whoever spawns or ends next joins it.
  std::mutex waiting_mu_;
  std::condition_variable waiting_cv_;
  bool waiting_closed_ = false;
  std::uint64_t next_waiting_ = 0;
  std::map<std::uint64_t, std::thread> waiting_;
  std::vector<std::thread> finished_;
};

}  // namespace orv
