#include "bench/raw_sql.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "core/codec/codec.h"
#include "core/collate.h"

namespace orv::bench {
namespace {

std::atomic<bool> g_logging{false};
std::mutex g_mu;
std::vector<std::string> g_logged;
// The statements between the start of a run and its end: SQLite reports a run's start
// again for every trigger and every foreign-key action it fires, with the outer
// statement's text (a trigger's body comes as a "-- TRIGGER" comment). Only the first
// report of a run is the statement itself.
std::unordered_set<sqlite3_stmt*> g_running;

int on_statement(unsigned event, void*, void* p, void*) {
  auto* stmt = static_cast<sqlite3_stmt*>(p);
  std::lock_guard lock(g_mu);
  if (event == SQLITE_TRACE_PROFILE) {  // the run ended: reset, finished or failed
    g_running.erase(stmt);
    return 0;
  }
  if (!g_running.insert(stmt).second || !g_logging) return 0;
  if (char* sql = sqlite3_expanded_sql(stmt)) {
    g_logged.emplace_back(sql);
    sqlite3_free(sql);
  }
  return 0;
}

int trace_connection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, on_statement, nullptr);
  return SQLITE_OK;
}

}  // namespace

RawQuery::RawQuery(sqlite3* db, const std::string& sql) {
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "raw statement failed: %s\n  %s\n", sqlite3_errmsg(db), sql.c_str());
    std::exit(1);
  }
}

RawQuery::~RawQuery() { sqlite3_finalize(stmt_); }

void RawQuery::rows_as_json(std::string& out, std::int64_t param) {
  if (param) sqlite3_bind_int64(stmt_, 1, param);
  out += '[';
  bool first = true;
  while (sqlite3_step(stmt_) == SQLITE_ROW) {
    if (!first) out += ',';
    first = false;
    out += '{';
    for (int i = 0, n = sqlite3_column_count(stmt_); i < n; ++i) {
      if (i) out += ',';
      codec::append_json_string(sqlite3_column_name(stmt_, i), out);
      out += ':';
      switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: codec::append_json_integer(std::int64_t(sqlite3_column_int64(stmt_, i)), out); break;
        case SQLITE_NULL: out += "null"; break;
        default:
          codec::append_json_string(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))),
                                    out);
      }
    }
    out += '}';
  }
  out += ']';
  sqlite3_reset(stmt_);
}

void start_statement_log() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(trace_connection));
}

namespace detail {
void set_logging(bool on) { g_logging = on; }
std::vector<std::string> take_logged() {
  std::lock_guard lock(g_mu);
  return std::exchange(g_logged, {});
}
}  // namespace detail

sqlite3* open_raw(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    std::exit(1);
  }
  register_tr_collation(db);
  // As on the program's connections, so that a replayed write cascades as it did there.
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  return db;
}

}  // namespace orv::bench
