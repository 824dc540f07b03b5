#include "app/app.h"

#include <cstdio>
#include <exception>

#include <sodium.h>

#include "app/platform/paths.h"
#include "app/platform/system.h"
#include "app/version.h"

namespace orv {
namespace {

AppConfig with_defaults(AppConfig c) {
  if (c.version.empty()) c.version = std::string(kAppVersion);
  if (c.machine_id_files.empty()) c.machine_id_files = platform::default_machine_id_files();
  return c;
}

}  // namespace

App::App(AppConfig config, ShellHost& shell)
    : config_(with_defaults(std::move(config))), shell_(shell), runtime_(config_.workers) {
  // The random token and the hashes need the library set up; a second call is harmless.
  if (sodium_init() < 0) std::abort();
}

App::~App() { runtime_.shutdown(); }

Result<std::filesystem::path> App::data_dir() const {
  if (config_.data_dir) return *config_.data_dir;
  return platform::app_data_dir();
}

std::filesystem::path App::program_file() const {
  return config_.program_file ? *config_.program_file : platform::program_file();
}

Result<std::filesystem::path> App::local_data_dir() const {
  if (config_.local_data_dir) return *config_.local_data_dir;
  return platform::app_local_data_dir();
}

void App::after_first_answer(TaskRuntime::Task task) {
  {
    std::lock_guard lock(first_answer_mu_);
    if (!answered_) {
      after_first_answer_.push_back(std::move(task));
      return;
    }
  }
  runtime_.spawn(std::move(task));
}

void App::command_answered() {
  if (answered_.load(std::memory_order_acquire)) return;
  std::vector<TaskRuntime::Task> due;
  {
    std::lock_guard lock(first_answer_mu_);
    if (answered_) return;
    answered_ = true;
    due.swap(after_first_answer_);
  }
  // Said after a call has answered: a task that cannot be started now (no memory left for
  // a worker's thread) must not turn that answer into a failure of the call.
  for (auto& task : due) {
    try {
      runtime_.spawn(std::move(task));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[app] start-up work after the first answer could not start: %s\n", e.what());
    }
  }
}

}  // namespace orv
