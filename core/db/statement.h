#pragma once
// A thin owner of one prepared SQLite statement, its parameter binding and the typed
// reading of result columns. Everything here reports failure as a DbError value.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/result.h"

namespace orv::db {

// The error SQLite reports on `db`: its extended result code and sqlite3_errmsg text.
DbError engine_error(sqlite3* db, int rc);

// Enumerations stored as their word in a TEXT column. Specialise with:
//   static constexpr std::string_view name;                 // for error texts
//   static std::string_view word(E);
//   static std::optional<E> parse(std::string_view);
template <class E>
struct TextEnum;

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_tuple : std::false_type {};
template <class... Ts>
struct is_tuple<std::tuple<Ts...>> : std::true_type {};

// True for the types that one result column can be read into.
template <class T>
inline constexpr bool is_column_type_v =
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_enum_v<T>;
template <class T>
inline constexpr bool is_column_type_v<std::optional<T>> = is_column_type_v<T>;

// One result row of a stepped statement; valid until the statement steps again.
class Row {
 public:
  explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}

  int column_count() const { return sqlite3_column_count(stmt_); }
  // Index of the result column with exactly this name, or -1.
  int index_of(std::string_view name) const;

  // Reads the column named `column` into `out`; a missing column, a value of an
  // unsuitable storage class or an unknown enumeration word fail with a text naming
  // the column.
  template <class T>
  Status get(std::string_view column, T& out) const {
    int i = index_of(column);
    if (i < 0) return DbError::other("no column found for name: " + std::string(column));
    return get_at(i, out);
  }

  template <class T>
  Status get_at(int index, T& out) const {
    if (index < 0 || index >= column_count())
      return out_of_range(index);
    if constexpr (is_optional<T>::value) {
      if (sqlite3_column_type(stmt_, index) == SQLITE_NULL) {
        out.reset();
        return {};
      }
      typename T::value_type v{};
      ORV_CHECK(get_at(index, v));
      out = std::move(v);
      return {};
    } else if constexpr (std::is_enum_v<T>) {
      std::string text;
      ORV_CHECK(read_text(index, text, TextEnum<T>::name));
      std::optional<T> v = TextEnum<T>::parse(text);
      if (!v) return invalid_enum_word(index, text, TextEnum<T>::name);
      out = *v;
      return {};
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return read_int(index, out);
    } else if constexpr (std::is_same_v<T, bool>) {
      std::int64_t v = 0;
      ORV_CHECK(read_int(index, v));
      out = v != 0;
      return {};
    } else if constexpr (std::is_same_v<T, double>) {
      return read_real(index, out);
    } else {
      static_assert(std::is_same_v<T, std::string>, "no column reading for this type");
      return read_text(index, out, "TEXT");
    }
  }

 private:
  Status read_int(int index, std::int64_t& out) const;
  Status read_real(int index, double& out) const;
  Status read_text(int index, std::string& out, std::string_view wanted) const;
  Status invalid_enum_word(int index, const std::string& text, std::string_view enum_name) const;
  Status mismatch(int index, std::string_view wanted) const;
  // Out of line: GCC 12 at -O3 warned of the text's copy wherever this template inlines.
  Status out_of_range(int index) const;

  sqlite3_stmt* stmt_;
};

// A value bound as a NULL parameter (std::nullopt binds NULL as well).
struct Null {};

class StatementCache;

class Statement {
 public:
  // Prepares the first statement of `sql`; text after it is refused, so a helper that
  // runs one statement never silently skips a second one.
  static Result<Statement> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), in_use_(std::exchange(other.in_use_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept {
    if (this != &other) {
      release();
      db_ = other.db_;
      stmt_ = std::exchange(other.stmt_, nullptr);
      in_use_ = std::exchange(other.in_use_, nullptr);
    }
    return *this;
  }
  ~Statement() { release(); }

  // Binds the parameters in order from position 1. A std::vector or std::span of
  // bindable values takes as many positions as it has elements.
  template <class... Ps>
  Status bind_all(const Ps&... ps) {
    int index = 1;
    Status st;
    ((st.ok() ? (st = bind_value(index, ps), 0) : 0), ...);
    if (!st.ok()) return st;
    int expected = sqlite3_bind_parameter_count(stmt_);
    if (index - 1 != expected)
      return DbError::other("statement has " + std::to_string(expected) + " parameters, " +
                            std::to_string(index - 1) + " were bound");
    return {};
  }

  // Runs one step: true when a row is ready (read it with row()), false when done.
  Result<bool> step();
  Row row() const { return Row(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  friend class StatementCache;
  Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), stmt_(s) {}
  // A statement lent by a cache: it is reset for its next user instead of finalized.
  Statement(sqlite3* db, sqlite3_stmt* s, bool* in_use) : db_(db), stmt_(s), in_use_(in_use) {}
  void release() noexcept;

  Status bind_int(int index, std::int64_t v);
  Status bind_real(int index, double v);
  Status bind_text(int index, std::string_view v);
  Status bind_null(int index);

  template <class T>
  Status bind_value(int& index, const T& v) {
    if constexpr (is_optional<T>::value) {
      if (!v) return bind_null(index++);
      return bind_value(index, *v);
    } else if constexpr (std::is_same_v<T, Null> || std::is_same_v<T, std::nullopt_t> ||
                         std::is_same_v<T, std::nullptr_t>) {
      return bind_null(index++);
    } else if constexpr (std::is_same_v<T, bool>) {
      return bind_int(index++, v ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
      return bind_text(index++, TextEnum<T>::word(v));
    } else if constexpr (std::is_integral_v<T>) {
      return bind_int(index++, static_cast<std::int64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      return bind_real(index++, static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return bind_text(index++, std::string_view(v));
    } else {
      // A list of values: one position per element.
      for (const auto& e : v) ORV_CHECK(bind_value(index, e));
      return {};
    }
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool* in_use_ = nullptr;  // the cache's mark, when the statement is lent by one
};

// The prepared statements of one connection, kept by their SQL text, so that a query
// run again on the connection skips parsing and planning. A statement is lent to one
// user at a time; a text asked for while its statement is lent gets a statement of its
// own. Not thread-safe: it serves its connection's single user.
class StatementCache {
 public:
  // Statements beyond this are dropped (texts built with a varying number of
  // placeholders would otherwise grow the cache without end).
  static constexpr std::size_t kMaxStatements = 200;

  StatementCache() = default;
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache();

  Result<Statement> prepare(sqlite3* db, std::string_view sql);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  void drop_idle() noexcept;

  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

// "?,?,?": one placeholder per element, for "IN (...)" lists.
std::string placeholders(std::size_t count);

}  // namespace orv::db
