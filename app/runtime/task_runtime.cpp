#include "app/runtime/task_runtime.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace orv {

TaskRuntime::TaskRuntime(std::size_t workers) {
  if (workers == 0) workers = std::max<std::size_t>(4, std::thread::hardware_concurrency());
  workers_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  timer_ = std::thread([this] { time(); });
}

TaskRuntime::~TaskRuntime() { shutdown(); }

void TaskRuntime::spawn(Task task) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
  }
  work_cv_.notify_one();
}

void TaskRuntime::spawn_after(Clock::duration delay, Task task) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
    timers_.emplace(Clock::now() + delay, std::move(task));
  }
  timer_cv_.notify_one();
}

void TaskRuntime::shutdown() {
  std::multimap<Clock::time_point, Task> dropped;
  {
    std::lock_guard lock(mu_);
    if (stopping_ && workers_.empty()) return;
    stopping_ = true;
    dropped.swap(timers_);
  }
  work_cv_.notify_all();
  timer_cv_.notify_all();
  if (timer_.joinable()) timer_.join();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
  // Destroyed outside the lock: a task may own an answer channel whose destructor answers.
  dropped.clear();
}

void TaskRuntime::work() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mu_);
      work_cv_.wait(lock, [this] { return stopping_ || head_ < queue_.size(); });
      if (head_ == queue_.size()) return;  // stopping and drained
      task = std::move(queue_[head_++]);
      if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
      }
    }
    // A task is expected to report its failures as values; an escaped exception must not
    // take the whole process down with it.
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[task] uncaught exception: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "[task] uncaught exception\n");
    }
  }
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
    Task task = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    queue_.push_back(std::move(task));
    work_cv_.notify_one();
  }
}

}  // namespace orv
