#pragma once
// Work handed to the GTK thread from any other thread. GTK and WebKit are used from that
// thread only; everything else posts here.
#include <glib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace orv::desktop {

// The thread that runs GTK; set once by the window shell before anything is posted.
inline std::thread::id& ui_thread_id() {
  static std::thread::id id;
  return id;
}

inline bool on_ui_thread() { return std::this_thread::get_id() == ui_thread_id(); }

// Each run of the window has its number. Work posted during a run and not done by its end
// stays in the thread's main context; a later run's loop (a second window in the same
// process) would otherwise do it, against a window and a host that are gone.
inline std::atomic<unsigned>& ui_run_number() {
  static std::atomic<unsigned> number{0};
  return number;
}

// Called by the window shell once a run has ended and nothing of it posts any more.
inline void end_ui_run() { ui_run_number().fetch_add(1); }

// Runs `fn` on the GTK thread's loop, soon; never waits, and never runs it right here
// (g_main_context_invoke would, on a thread that finds the loop's context free, as during
// the setup step or after the loop has ended). After the loop has ended, nothing runs.
inline void post_to_ui(std::function<void()> fn) {
  struct Posted {
    unsigned run;
    std::function<void()> fn;
  };
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        auto* posted = static_cast<Posted*>(data);
        if (posted->run == ui_run_number().load()) posted->fn();
        return G_SOURCE_REMOVE;
      },
      new Posted{ui_run_number().load(), std::move(fn)}, [](gpointer data) { delete static_cast<Posted*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

// Runs `fn` on the GTK thread and waits for its result: at once when already there, else
// at most `limit` (nothing when the loop does not get to it in time, as after its end).
template <class T>
std::optional<T> run_on_ui(std::function<T()> fn, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  if (on_ui_thread()) return fn();
  auto promise = std::make_shared<std::promise<T>>();
  auto result = promise->get_future();
  post_to_ui([promise, fn = std::move(fn)] { promise->set_value(fn()); });
  if (result.wait_for(limit) != std::future_status::ready) return std::nullopt;
  return result.get();
}

}  // namespace orv::desktop
