#include "app/runtime/task_runtime.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

namespace orv {
namespace {

// A task is expected to report its failures as values; an escaped exception must not
// take the whole process down with it.
void run_guarded(const TaskRuntime::Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[task] uncaught exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[task] uncaught exception\n");
  }
}

// How long a timed task that found no thread to run it waits before it asks again.
constexpr auto kTimedRetry = std::chrono::milliseconds(250);

std::size_t worker_limit(std::size_t workers) {
  return workers != 0 ? workers : std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

}  // namespace

TaskRuntime::TaskRuntime(std::size_t workers) : workers_(worker_limit(workers)) {}

TaskRuntime::~TaskRuntime() { shutdown(); }

void TaskRuntime::spawn(Task task) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
  }
  // A task posted after the stop began is dropped by the pool itself.
  workers_.post([task = std::move(task)] { run_guarded(task); });
}

void TaskRuntime::spawn_after(Clock::duration delay, Task task) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
    timers_.emplace(Clock::now() + delay, std::move(task));
    if (!timer_.joinable()) timer_ = std::thread([this] { time(); });
  }
  timer_cv_.notify_one();
}

bool TaskRuntime::timer_started() const {
  std::lock_guard lock(mu_);
  return timer_.joinable();
}

void TaskRuntime::spawn_waiting(Task task) {
  join_finished_waiting();
  {
    std::lock_guard lock(waiting_mu_);
    if (!waiting_closed_) {
      const std::uint64_t id = next_waiting_++;
      // Made under the lock, so that the thread's end finds its entry.
      waiting_.emplace(id, std::thread([this, id, task = std::move(task)]() mutable {
        run_guarded(task);
        task = nullptr;  // what it holds (an answer channel) goes before the end is told
        finish_waiting(id);
      }));
      return;
    }
  }
  // Dropped: destroyed here, outside the lock, since its answer channel may answer.
  task = nullptr;
}

bool TaskRuntime::end_waiting(const std::function<void()>& wake, Clock::duration every, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  {
    std::lock_guard lock(waiting_mu_);
    waiting_closed_ = true;
  }
  for (;;) {
    wake();
    std::unique_lock lock(waiting_mu_);
    if (waiting_cv_.wait_until(lock, std::min(deadline, Clock::now() + every), [this] { return waiting_.empty(); }))
      break;
    if (Clock::now() >= deadline) return false;
  }
  join_finished_waiting();
  return true;
}

void TaskRuntime::finish_waiting(std::uint64_t id) {
  std::lock_guard lock(waiting_mu_);
  auto it = waiting_.find(id);
  finished_.push_back(std::move(it->second));
  waiting_.erase(it);
  waiting_cv_.notify_all();
}

void TaskRuntime::join_finished_waiting() {
  std::vector<std::thread> done;
  {
    std::lock_guard lock(waiting_mu_);
    done.swap(finished_);
  }
  for (auto& t : done) t.join();
}

void TaskRuntime::shutdown() {
  // The waiting tasks end first: they may still hand work to the workers.
  {
    std::unique_lock lock(waiting_mu_);
    waiting_closed_ = true;
    waiting_cv_.wait(lock, [this] { return waiting_.empty(); });
  }
  join_finished_waiting();

  std::multimap<Clock::time_point, Task> dropped;
  std::thread timer;
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    dropped.swap(timers_);
    timer.swap(timer_);
  }
  timer_cv_.notify_all();
  if (timer.joinable()) timer.join();
  workers_.shutdown();
  // Destroyed outside the lock: a task may own an answer channel whose destructor answers.
  dropped.clear();
}

void TaskRuntime::time() {
  std::unique_lock lock(mu_);
  for (;;) {
    if (stopping_) return;
    if (timers_.empty()) {
      timer_cv_.wait(lock);
      continue;
    }
    auto due = timers_.begin()->first;
    if (Clock::now() < due) {
      timer_cv_.wait_until(lock, due);
      continue;
    }
    auto task = std::make_shared<Task>(std::move(timers_.begin()->second));
    timers_.erase(timers_.begin());
    // The pool takes its own lock; a shutdown waits for this thread before it stops the pool.
    lock.unlock();
    try {
      workers_.post([task] { run_guarded(*task); });
    } catch (const std::system_error& e) {
      // No worker runs and none could start (a limit on threads or memory): the task waits
      // for one, and the program goes on rather than ending with this thread.
      std::fprintf(stderr, "[task] a timed task waits: no thread could start (%s)\n", e.what());
      lock.lock();
      if (!stopping_) timers_.emplace(Clock::now() + kTimedRetry, std::move(*task));
      continue;
    }
    lock.lock();
  }
}

}  // namespace orv
