#pragma once
// One open SQLite connection with the program's settings, and the query helpers that
// every holder of a connection (a pooled connection, a write transaction, the pool
// itself) offers.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/db/record.h"
#include "core/db/statement.h"

namespace orv::db {

class Connection;

// The query helpers, for any class that can lend a Connection& through
// `with_connection(f)` (which returns whatever f returns, or the error of getting the
// connection). Parameters bind in order from position 1; see Statement::bind_all.
template <class Derived>
class QueryMethods {
 public:
  // Runs one statement to its end; the result is the number of rows it changed.
  template <class... Ps>
  Result<std::int64_t> exec(std::string_view sql, const Ps&... ps) {
    return self().with_connection([&](auto& c) { return c.exec_impl(sql, ps...); });
  }

  // The first row as T; no row is DbError::row_not_found.
  template <class T, class... Ps>
  Result<T> query_one(std::string_view sql, const Ps&... ps) {
    return self().with_connection([&](auto& c) -> Result<T> {
      ORV_TRY(std::optional<T> row, c.template query_optional_impl<T>(sql, ps...));
      if (!row) return DbError::row_not_found();
      return std::move(*row);
    });
  }

  // The first row as T, or nothing when there is no row.
  template <class T, class... Ps>
  Result<std::optional<T>> query_optional(std::string_view sql, const Ps&... ps) {
    return self().with_connection(
        [&](auto& c) { return c.template query_optional_impl<T>(sql, ps...); });
  }

  // Every row as T, in result order.
  template <class T, class... Ps>
  Result<std::vector<T>> query_all(std::string_view sql, const Ps&... ps) {
    return self().with_connection(
        [&](auto& c) { return c.template query_all_impl<T>(sql, ps...); });
  }

  // Column 0 of the first row; no row is DbError::row_not_found.
  template <class T, class... Ps>
  Result<T> query_scalar(std::string_view sql, const Ps&... ps) {
    static_assert(is_column_type_v<T>, "query_scalar reads one column");
    return query_one<T>(sql, ps...);
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

class Connection : public QueryMethods<Connection> {
 public:
  static constexpr std::chrono::milliseconds kBusyTimeout{5000};

  // Opens (creating when missing) the database at `path` and applies the settings of
  // every connection of the program: the busy timeout (a statement that meets another
  // connection's lock retries that long, then fails with "database is locked"),
  // foreign keys on, WAL journal and the collation "TR". A file that is not a database
  // fails here.
  static Result<Connection> open(const std::filesystem::path& path,
                                 std::chrono::milliseconds busy_timeout = kBusyTimeout);

  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&&) noexcept = default;

  sqlite3* handle() const { return db_.get(); }
  std::int64_t changes() const { return sqlite3_changes64(db_.get()); }
  std::int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_.get()); }
  bool in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

  // Runs a text of several statements without parameters.
  Status exec_batch(std::string_view sql);

  template <class F>
  auto with_connection(F&& f) {
    return f(*this);
  }

  // The bodies of the QueryMethods helpers.
  template <class... Ps>
  Result<std::int64_t> exec_impl(std::string_view sql, const Ps&... ps) {
    ORV_TRY(Statement st, prepare_cached(sql));
    ORV_CHECK(st.bind_all(ps...));
    const std::int64_t before = sqlite3_total_changes64(handle());
    while (true) {
      ORV_TRY(bool more, st.step());
      if (!more) break;
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so after
    // any other statement it would be stale.
    return sqlite3_total_changes64(handle()) == before ? 0 : changes();
  }

  template <class T, class... Ps>
  Result<std::optional<T>> query_optional_impl(std::string_view sql, const Ps&... ps) {
    ORV_TRY(Statement st, prepare_cached(sql));
    ORV_CHECK(st.bind_all(ps...));
    ORV_TRY(bool has_row, st.step());
    if (!has_row) return std::optional<T>();
    ORV_TRY(T value, decode_row_as<T>(st.row()));
    return std::optional<T>(std::move(value));
  }

  template <class T, class... Ps>
  Result<std::vector<T>> query_all_impl(std::string_view sql, const Ps&... ps) {
    ORV_TRY(Statement st, prepare_cached(sql));
    ORV_CHECK(st.bind_all(ps...));
    std::vector<T> out;
    std::optional<ColumnLayout<T>> layout;
    while (true) {
      ORV_TRY(bool has_row, st.step());
      if (!has_row) break;
      if (!layout) layout.emplace(st.row());
      ORV_CHECK(layout->decode_into(st.row(), out.emplace_back()));
    }
    return out;
  }

  // The connection's prepared statement for `sql`, reset when the returned value goes.
  Result<Statement> prepare_cached(std::string_view sql) { return statements_->prepare(handle(), sql); }
  std::size_t cached_statements() const { return statements_->size(); }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit Connection(sqlite3* db) : db_(db), statements_(std::make_unique<StatementCache>()) {}

  std::unique_ptr<sqlite3, Close> db_;
  // Declared after the handle: the statements are finalized before it closes.
  std::unique_ptr<StatementCache> statements_;
};

}  // namespace orv::db
