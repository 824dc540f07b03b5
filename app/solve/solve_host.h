#pragma once
// The four things a solve flow needs of the application, asked through one interface so
// that the flows depend on nothing else of it: whether the engine is installed, the
// engine version probed when the command started, the user's telemetry consent, and
// where solve events go.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/result.h"

namespace orv {
class App;
}

namespace orv::solve {

class SolveHost {
 public:
  virtual ~SolveHost() = default;
  virtual bool engine_installed() = 0;
  virtual std::optional<std::string> engine_version() = 0;
  virtual bool telemetry_consent() = 0;
  // `search` travels as the event's meta; returns before the event is sent.
  virtual void record_solve_event(std::string type, std::string name, std::string status, std::uint64_t duration_ms,
                                  std::optional<Json> payload, std::optional<Json> search) = 0;
};

// The application's host, made once per solve command call.
class AppSolveHost final : public SolveHost {
 public:
  AppSolveHost(App& app, std::optional<std::string> version) : app_(app), version_(std::move(version)) {}

  bool engine_installed() override;  // the resolved path, tested anew each time
  std::optional<std::string> engine_version() override { return version_; }
  bool telemetry_consent() override;  // only a "granted" answer
  void record_solve_event(std::string type, std::string name, std::string status, std::uint64_t duration_ms,
                          std::optional<Json> payload, std::optional<Json> search) override;

 private:
  App& app_;
  std::optional<std::string> version_;
};

// Probes the engine and makes the host; the probe's error ends the command.
Result<AppSolveHost> make_solve_host(App& app);

}  // namespace orv::solve
