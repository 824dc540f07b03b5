#pragma once
// The command dispatcher: one table of rows {name, Sync/Async, params(...), body}. The
// dispatcher finds the row by exact name, decodes the parameters in order (the first
// failure is answered and the body does not run), injects states and the application
// handle, runs the body and writes its answer. Bodies are plain functions of typed values
// returning a value, a Result<R> or a Status.
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "app/dispatch/params.h"
#include "core/codec/written.h"

namespace orv::dispatch {

enum class Mode { Sync, Async, Waiting };
// Sync: run on the thread that delivered the call. Async: one task per call on the runtime.
// Waiting: one task per call on a thread of its own, for bodies that wait long on another
// process (the solves on their engine), so that they hold no worker.
inline constexpr Mode Sync = Mode::Sync;
inline constexpr Mode Async = Mode::Async;
inline constexpr Mode Waiting = Mode::Waiting;

namespace detail {

template <class T>
struct IsResult : std::false_type {};
template <class T>
struct IsResult<Result<T>> : std::true_type {};

template <class R>
void answer_value(Responder& answer, R&& value) {
  using V = std::decay_t<R>;
  if constexpr (std::is_same_v<V, NoAnswer>) {
    (void)answer;  // the channel is released unanswered
  } else if constexpr (std::is_same_v<V, OJson>) {
    answer.resolve(std::forward<R>(value));
  } else if constexpr (codec::IsWritten<V>::value && !std::is_lvalue_reference_v<R>) {
    answer.resolve_text(std::move(value.compact));
  } else {
    answer.resolve_text(codec::to_compact(value));
  }
}

template <class R>
void answer_result(Responder& answer, R&& result) {
  using V = std::decay_t<R>;
  if constexpr (std::is_same_v<V, Status>) {
    if (result.ok()) answer.resolve(OJson(nullptr));
    else answer.reject(serialize_app_error(result.error()));
  } else if constexpr (IsResult<V>::value) {
    if (result.ok()) answer_value(answer, std::move(result).value());
    else answer.reject(serialize_app_error(result.error()));
  } else {
    answer_value(answer, std::forward<R>(result));
  }
}

template <class F, class... P, std::size_t... I>
void run_row(const F& body, const std::tuple<P...>& ps, const CallContext& c, std::index_sequence<I...>) {
  std::tuple<std::optional<typename P::Held>...> held;
  std::string failure;
  bool ok = (std::get<I>(ps).decode(c, std::get<I>(held), failure) && ...);
  if (!ok) {
    c.answer->reject(OJson(failure));
    return;
  }
  if constexpr (std::is_void_v<decltype(body(P::pass(*std::get<I>(held))...))>) {
    body(P::pass(*std::get<I>(held))...);
    c.answer->resolve(OJson(nullptr));
  } else {
    answer_result(*c.answer, body(P::pass(*std::get<I>(held))...));
  }
}

}  // namespace detail

// One row of the command table.
class Command {
 public:
  template <class... P, class F>
  Command(std::string_view name, Mode mode, Params<P...> ps, F body)
      : name_(name), mode_(mode), run_([ps = std::move(ps), body](const CallContext& c) {
          detail::run_row(body, ps.items, c, std::index_sequence_for<P...>{});
        }) {}

  std::string_view name() const { return name_; }
  Mode mode() const { return mode_; }
  // Decodes, runs the body and answers, on the calling thread.
  void run(App& app, const Call& call) const { run_(CallContext{app, call.args, name_, call.answer}); }

 private:
  std::string_view name_;
  Mode mode_;
  std::function<void(const CallContext&)> run_;
};

// The answer to a call that failed outside its body's own reports (a body that threw, a
// thread that could not start, an answer that could not be written): {"error_code":
// "INTERNAL_ERROR"}.
OJson internal_error();

class Dispatcher {
 public:
  // The table must outlive the dispatcher and every call it started; a name given to two
  // rows is a programming error and stops the process.
  explicit Dispatcher(std::span<const Command> table);

  const Command* find(std::string_view name) const;

  // The shell's command handler. True when the name is a row's: the call has been answered
  // (Sync) or will be by its task (Async), or INTERNAL_ERROR when no thread could take it.
  // False when it is none: nothing has answered, and the shell answers not_found_text(name).
  bool invoke(App& app, Call call) const;
  // The same for a shell whose calling thread waits for the answer anyway (the loopback
  // server's connection threads): Async rows run on the calling thread too, sparing the
  // hop to a worker and back. Waiting rows still get a thread of their own, where the
  // exit can find and end them.
  bool invoke_here(App& app, Call call) const;

  std::span<const Command> table() const { return table_; }

 private:
  std::span<const Command> table_;
  std::unordered_map<std::string_view, const Command*> by_name_;
};

}  // namespace orv::dispatch
