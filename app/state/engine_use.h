#pragma once
// Who is using the engine folder now: any number of solves, or one install, never both.
// An install replaces the whole folder (the engine, its input files, its output copy),
// so a solve must not start the engine while that happens, and two installs must not
// unpack over each other. Each side holds a lease for as long as it uses the folder;
// dropping the lease gives the folder back.
#include <cstddef>
#include <mutex>
#include <optional>

namespace orv {

class EngineUse {
 public:
  enum class Kind { Solve, Install };

  class Lease {
   public:
    Lease(Lease&& other) noexcept : use_(other.use_), kind_(other.kind_) { other.use_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (use_) use_->release(kind_);
    }

   private:
    friend class EngineUse;
    Lease(EngineUse* use, Kind kind) : use_(use), kind_(kind) {}
    EngineUse* use_;
    Kind kind_;
  };

  EngineUse() = default;
  EngineUse(const EngineUse&) = delete;
  EngineUse& operator=(const EngineUse&) = delete;

  // A solve that is about to run the engine takes this first; none while an install runs.
  std::optional<Lease> try_solve() {
    std::lock_guard lock(mu_);
    if (installing_) return std::nullopt;
    ++solves_;
    return Lease(this, Kind::Solve);
  }

  // None while another install or any solve runs.
  std::optional<Lease> try_install() {
    std::lock_guard lock(mu_);
    if (installing_ || solves_ > 0) return std::nullopt;
    installing_ = true;
    return Lease(this, Kind::Install);
  }

  bool installing() const {
    std::lock_guard lock(mu_);
    return installing_;
  }
  std::size_t solves() const {
    std::lock_guard lock(mu_);
    return solves_;
  }

 private:
  void release(Kind kind) {
    std::lock_guard lock(mu_);
    if (kind == Kind::Install) installing_ = false;
    else --solves_;
  }

  mutable std::mutex mu_;
  bool installing_ = false;
  std::size_t solves_ = 0;
};

}  // namespace orv
