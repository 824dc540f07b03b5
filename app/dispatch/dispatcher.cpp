#include "app/dispatch/dispatcher.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "app/platform/heap.h"

namespace orv::dispatch {
namespace {

// Answers the call INTERNAL_ERROR after the line "[command] {name} {what}: {reason}".
// The line is written without allocating: the failure may have been a lack of memory.
void answer_internal_error(std::string_view name, const char* what, Responder& answer) {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[command] %.*s %s: %s\n", static_cast<int>(name.size()), name.data(), what, e.what());
  } catch (...) {
    std::fprintf(stderr, "[command] %.*s %s\n", static_cast<int>(name.size()), name.data(), what);
  }
  try {
    answer.reject(internal_error());
  } catch (...) {
    // Not even the error could be answered: the channel is released unanswered.
  }
}

// A body reports its failures as values; one that throws all the same (an allocation
// that failed, included) has its call answered INTERNAL_ERROR and the program goes on.
void run_answering_exceptions(const Command& command, App& app, const Call& call) {
  try {
    command.run(app, call);
  } catch (...) {
    answer_internal_error(command.name(), "threw", *call.answer);
  }
}

// Runs the call, lets go of its arguments (they may be the largest thing the call held),
// then what follows every command once it has answered. A waiting row (a solve, waiting
// on its engine) does not count as running work, or no burst of calls beside it could
// give its memory back; it gives back only what its own thread made.
void run_and_follow(const Command& command, App& app, Call&& call) {
  {
    std::optional<platform::HeapWork> work;
    if (command.mode() != Mode::Waiting) work.emplace();
    {
      Call held = std::move(call);
      run_answering_exceptions(command, app, held);
    }
    if (!work) platform::give_back_after_huge_work();
  }
  app.command_answered();
}

}  // namespace

OJson internal_error() { return serialize_app_error(AppError::coded(ErrorCode::InternalError)); }

Dispatcher::Dispatcher(std::span<const Command> table) : table_(table) {
  for (const Command& c : table_) {
    if (!by_name_.emplace(c.name(), &c).second) {
      std::fprintf(stderr, "command table: `%.*s` is in two rows\n", static_cast<int>(c.name().size()),
                   c.name().data());
      std::abort();
    }
  }
}

const Command* Dispatcher::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

bool Dispatcher::invoke(App& app, Call call) const {
  const Command* command = find(call.name);
  if (!command) return false;
  if (command->mode() == Mode::Sync) {
    run_and_follow(*command, app, std::move(call));
    return true;
  }
  // A call handed to a thread that cannot start (no memory left for it) is answered
  // INTERNAL_ERROR here. The runtime may have queued it all the same, for a worker that
  // starts later: whichever comes first, the task or the failure, takes the call.
  std::shared_ptr<Responder> answer = call.answer;
  auto taken = std::make_shared<std::atomic<bool>>(false);
  auto run = [command, &app, taken, call = std::move(call)]() mutable {
    if (!taken->exchange(true)) run_and_follow(*command, app, std::move(call));
  };
  try {
    if (command->mode() == Mode::Async) app.runtime().spawn(std::move(run));
    else app.runtime().spawn_waiting(std::move(run));
  } catch (...) {
    if (!taken->exchange(true)) answer_internal_error(command->name(), "could not start", *answer);
  }
  return true;
}

bool Dispatcher::invoke_here(App& app, Call call) const {
  const Command* command = find(call.name);
  if (!command) return false;
  if (command->mode() == Mode::Waiting) return invoke(app, std::move(call));
  run_and_follow(*command, app, std::move(call));
  return true;
}

}  // namespace orv::dispatch
