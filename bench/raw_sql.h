#pragma once
// The raw side of the benchmarks: SQLite statements run straight on a connection of the
// benchmark's own, their rows written as JSON objects keyed by column name. What a
// command adds on top of this is its own cost.
//
// The statement log records the statements that the program's connections run (every
// connection opened after it starts, through SQLite's automatic extensions), each run
// once whatever triggers and foreign-key actions it fires, with their bound values
// written into the text, so that the raw side can replay exactly what a command ran.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::bench {

class RawQuery {
 public:
  RawQuery(sqlite3* db, const std::string& sql);
  ~RawQuery();
  RawQuery(const RawQuery&) = delete;
  RawQuery& operator=(const RawQuery&) = delete;
  RawQuery(RawQuery&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

  // Appends the rows as a list of objects; `param`, when not 0, is bound to the first "?".
  void rows_as_json(std::string& out, std::int64_t param = 0);

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Starts the log: call before the program opens its database.
void start_statement_log();
// The statements run by every connection while `f` runs.
template <class F>
std::vector<std::string> statements_of(F&& f);

namespace detail {
void set_logging(bool on);
std::vector<std::string> take_logged();
}  // namespace detail

template <class F>
std::vector<std::string> statements_of(F&& f) {
  detail::set_logging(true);
  f();
  detail::set_logging(false);
  return detail::take_logged();
}

// A connection of the benchmark's own to the program's file, with the program's Turkish
// collation and foreign keys.
sqlite3* open_raw(const std::string& path);

}  // namespace orv::bench
