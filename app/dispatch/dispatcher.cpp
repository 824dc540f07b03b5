#include "app/dispatch/dispatcher.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/platform/heap.h"

namespace orv::dispatch {
namespace {

// A body reports its failures as values; one that throws all the same (an allocation
// that failed, included) has its call answered INTERNAL_ERROR and the program goes on.
// The line is written without allocating: the failure may have been a lack of memory.
void run_answering_exceptions(const Command& command, App& app, const Call& call) {
  try {
    command.run(app, call);
    return;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[command] %.*s threw: %s\n", static_cast<int>(command.name().size()),
                 command.name().data(), e.what());
  } catch (...) {
    std::fprintf(stderr, "[command] %.*s threw\n", static_cast<int>(command.name().size()), command.name().data());
  }
  try {
    call.answer->reject(serialize_app_error(AppError::coded(ErrorCode::InternalError)));
  } catch (...) {
    // Not even the error could be answered: the channel is released unanswered.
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
  auto run = [command, &app, call = std::move(call)]() mutable { run_and_follow(*command, app, std::move(call)); };
  switch (command->mode()) {
    case Mode::Sync: run(); break;
    case Mode::Async: app.runtime().spawn(std::move(run)); break;
    case Mode::Waiting: app.runtime().spawn_waiting(std::move(run)); break;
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
