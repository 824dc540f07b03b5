#include "app/runtime/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace orv {

WorkerPool::WorkerPool(std::size_t max_threads) : max_threads_(std::max<std::size_t>(1, max_threads)) {}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::post(Task task) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return false;
    // The task, not yet queued, finds no idle thread when the queued ones take them all. A
    // thread that was woken but has not yet taken its task still counts as idle, so the
    // pool may start one thread more than it needed, never one fewer.
    if (queue_.size() - head_ >= idle_ && started_ < max_threads_) {
      try {
        threads_.emplace_back([this] { work(); });
        ++started_;
      } catch (const std::system_error&) {
        if (started_ == 0) throw;  // nothing would ever run the task
      }
    }
    queue_.push_back(std::move(task));
  }
  cv_.notify_one();
  return true;
}

void WorkerPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    threads.swap(threads_);
  }
  cv_.notify_all();
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

bool WorkerPool::has_waiting() const {
  std::lock_guard lock(mu_);
  return queue_.size() > head_;
}

bool WorkerPool::has_room() const {
  std::lock_guard lock(mu_);
  return queue_.size() - head_ < idle_ || started_ < max_threads_;
}

std::size_t WorkerPool::started() const {
  std::lock_guard lock(mu_);
  return started_;
}

void WorkerPool::work() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mu_);
      ++idle_;
      cv_.wait(lock, [this] { return stopping_ || head_ < queue_.size(); });
      --idle_;
      if (head_ == queue_.size()) return;  // stopping and drained
      task = std::move(queue_[head_++]);
      if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
      }
    }
    task();
  }
}

}  // namespace orv
