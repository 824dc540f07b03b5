/*
 * Carries a value or an error out of a function without throwing. A function returns a plain value
 * or one of the error types, an implicit constructor wraps it, and at the call site ORV_TRY or
 * ORV_CHECK unwraps it or returns the error to the next caller. The value or the error may be read
 * only after ok() has told which one is there.
 */
#pragma once
#include <cassert>
#include <utility>
#include <variant>

#include "core/error.h"

namespace orv {

// A value or an AppError: what every command body and database operation returns.
template <class T>
class [[nodiscard]] Result {
 public:
  // The alternative is named by its position, so index 0 means success whatever T is.
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(AppError error) : v_(std::in_place_index<1>, std::move(error)) {}
  Result(ErrorCode code) : v_(std::in_place_index<1>, AppError(code)) {}
  Result(DbError e) : v_(std::in_place_index<1>, AppError(std::move(e))) {}
  Result(CodedError e) : v_(std::in_place_index<1>, AppError(std::move(e))) {}
  Result(IoError e) : v_(std::in_place_index<1>, AppError(std::move(e))) {}
  Result(JsonError e) : v_(std::in_place_index<1>, AppError(std::move(e))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(v_); }
  const T& value() const& { assert(ok()); return std::get<0>(v_); }
  // Moves the value out of an expiring Result, which lets ORV_TRY bind types that cannot be
  // copied.
  T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const AppError& error() const& { assert(!ok()); return std::get<1>(v_); }
  AppError&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, AppError> v_;
};

struct Unit {};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(AppError error) : e_(std::move(error)) {}
  Result(ErrorCode code) : e_(AppError(code)) {}
  Result(DbError e) : e_(AppError(std::move(e))) {}
  Result(CodedError e) : e_(AppError(std::move(e))) {}
  Result(IoError e) : e_(AppError(std::move(e))) {}
  Result(JsonError e) : e_(AppError(std::move(e))) {}

  bool ok() const { return !e_.has_value(); }
  explicit operator bool() const { return ok(); }
  const AppError& error() const& { assert(!ok()); return *e_; }
  AppError&& error() && { assert(!ok()); return std::move(*e_); }

 private:
  // Empty means success, so returning {} from a Status function reports that all went well.
  std::optional<AppError> e_;
};

using Status = Result<void>;

}  // namespace orv

// Propagates the error of an expression that yields a Result; binds its value otherwise.
#define ORV_CONCAT_INNER(a, b) a##b
#define ORV_CONCAT(a, b) ORV_CONCAT_INNER(a, b)
// Several statements in the caller's own scope, so that decl stays visible afterwards; it cannot
// be the body of an if without braces.
#define ORV_TRY_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                  \
  if (!tmp.ok()) return std::move(tmp).error(); \
  decl = std::move(tmp).value()
#define ORV_TRY(decl, expr) ORV_TRY_IMPL(ORV_CONCAT(orv_try_, __LINE__), decl, expr)
// The loop makes a single statement of it, so it may follow an if without braces.
#define ORV_CHECK(expr)                                   \
  do {                                                    \
    auto orv_check_ = (expr);                             \
    if (!orv_check_.ok()) return std::move(orv_check_).error(); \
  } while (0)
