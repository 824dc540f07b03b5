#pragma once
// Work handed to the GTK thread from any other thread. GTK and WebKit are used from that
// thread only; everything else posts here.
#include <glib.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace orv::desktop {

// Runs `fn` on the GTK thread's loop, soon; never waits.
inline void post_to_ui(std::function<void()> fn) {
  auto* boxed = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

inline bool on_ui_thread() { return g_main_context_is_owner(g_main_context_default()); }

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
