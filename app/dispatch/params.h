#pragma once
// The parameter kinds of a command row. Each kind decodes its value from a call into a
// held value, or yields the refusal text of the call, and hands the held value on to the
// body: values by move, states and the application handle by reference.
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "app/app.h"
#include "app/dispatch/call.h"
#include "app/dispatch/texts.h"
#include "app/dispatch/values.h"

namespace orv::dispatch {

// What a parameter sees of the call it decodes.
struct CallContext {
  App& app;
  const Json& args;
  std::string_view command;
  const std::shared_ptr<Responder>& answer;

  // The member of the argument object under `key`; null when the arguments are no object
  // or have no such member (an array in place of the object has no members at all).
  const Json* member(std::string_view key) const {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
  }
};

// A value that must be present under its key.
template <class T>
struct Required {
  using Held = T;
  std::string_view key;

  bool decode(const CallContext& c, std::optional<T>& out, std::string& failure) const {
    const Json* v = c.member(key);
    if (!v) {
      failure = invalid_args_text(key, c.command, missing_key_text(c.command, key));
      return false;
    }
    auto read = read_value<T>(*v);
    if (!read.ok()) {
      failure = invalid_args_text(key, c.command, read.error());
      return false;
    }
    out.emplace(std::move(read).value());
    return true;
  }
  static T&& pass(T& held) { return std::move(held); }
};

// A value that may be absent or null: the body receives std::nullopt then.
template <class T>
struct Optional {
  using Held = std::optional<T>;
  std::string_view key;

  bool decode(const CallContext& c, std::optional<Held>& out, std::string& failure) const {
    const Json* v = c.member(key);
    if (!v || v->is_null()) {
      out.emplace(std::nullopt);
      return true;
    }
    auto read = read_value<T>(*v);
    if (!read.ok()) {
      failure = invalid_args_text(key, c.command, read.error());
      return false;
    }
    out.emplace(std::move(read).value());
    return true;
  }
  static Held&& pass(Held& held) { return std::move(held); }
};

// A managed state, looked up in the application's registry, never read from the call.
template <class T>
struct State {
  using Held = std::shared_ptr<T>;
  std::string_view key;

  bool decode(const CallContext& c, std::optional<Held>& out, std::string& failure) const {
    auto state = c.app.template try_state<T>();
    if (!state) {
      failure = state_not_managed_text(key, c.command);
      return false;
    }
    out.emplace(std::move(state));
    return true;
  }
  static T& pass(Held& held) { return *held; }
};

// The application handle.
struct AppHandle {
  using Held = App*;
  bool decode(const CallContext& c, std::optional<Held>& out, std::string&) const {
    out.emplace(&c.app);
    return true;
  }
  static App& pass(Held& held) { return *held; }
};

// A progress channel that the interface opened for this call: the text "__CHANNEL__:"
// followed by the channel's number.
struct Progress {
  using Held = Channel;
  std::string_view key;

  bool decode(const CallContext& c, std::optional<Held>& out, std::string& failure) const {
    const Json* v = c.member(key);
    if (!v) {
      failure = invalid_args_text(key, c.command, missing_key_text(c.command, key));
      return false;
    }
    auto text = read_value<std::string>(*v);
    if (!text.ok()) {
      failure = invalid_args_text(key, c.command, text.error());
      return false;
    }
    std::string_view s = text.value();
    std::uint32_t id = 0;
    bool ok = s.substr(0, kChannelPrefix.size()) == kChannelPrefix;
    if (ok) {
      std::string_view digits = s.substr(kChannelPrefix.size());
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
      ok = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    }
    if (!ok) {
      failure = invalid_channel_text(s);
      return false;
    }
    out.emplace(c.answer, id);
    return true;
  }
  static Channel&& pass(Held& held) { return std::move(held); }
};

template <class T>
constexpr Required<T> req(std::string_view key) {
  return {key};
}
template <class T>
constexpr Optional<T> opt(std::string_view key) {
  return {key};
}

inline constexpr AppHandle app{};
inline constexpr Progress on_progress{"onProgress"};

// The ordered parameter list of a row.
template <class... P>
struct Params {
  std::tuple<P...> items;
};

template <class... P>
constexpr Params<P...> params(P... p) {
  return {std::tuple<P...>(p...)};
}

}  // namespace orv::dispatch
