#pragma once
// One running instance per data folder: the instance holds an exclusive lock on a file
// in the folder for as long as it lives, taken before anything in the folder changes.
#include <chrono>
#include <filesystem>

#include "core/result.h"

namespace orv::db {

class InstanceLock {
 public:
  // Creates the data folder when missing and locks its lock file. While another
  // process holds the lock, retries for up to `wait` (a restarting instance may still
  // be on its way out), then fails with an IoError that says so; nothing else in the
  // folder has been touched then.
  static Result<InstanceLock> acquire(const std::filesystem::path& data_dir,
                                      std::chrono::milliseconds wait);

  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // False on a file system without lock support, where the instance runs unlocked.
  bool held() const { return fd_ >= 0; }

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace orv::db
