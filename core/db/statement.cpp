#include "core/db/statement.h"

#include <fmt/core.h>

namespace orv::db {
namespace {

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
  }
}

bool only_blanks_and_comments(std::string_view rest) {
  // The tail after the first statement may hold white space and comments only.
  size_t i = 0;
  while (i < rest.size()) {
    char c = rest[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
      ++i;
    } else if (rest.substr(i, 2) == "--") {
      size_t end = rest.find('\n', i);
      i = end == std::string_view::npos ? rest.size() : end + 1;
    } else if (rest.substr(i, 2) == "/*") {
      size_t end = rest.find("*/", i + 2);
      if (end == std::string_view::npos) return false;
      i = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

DbError engine_error(sqlite3* db, int rc) {
  // Called right after the failing call, so the handle still describes that failure.
  if (!db) return DbError::engine(rc, sqlite3_errstr(rc));
  return DbError::engine(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

std::string placeholders(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += i ? ",?" : "?";
  return out;
}

// Row ------------------------------------------------------------------------------

int Row::index_of(std::string_view name) const {
  int n = column_count();
  for (int i = 0; i < n; ++i) {
    const char* c = sqlite3_column_name(stmt_, i);
    if (c && name == c) return i;
  }
  return -1;
}

Status Row::mismatch(int index, std::string_view wanted) const {
  const char* name = sqlite3_column_name(stmt_, index);
  const char* decl = sqlite3_column_decltype(stmt_, index);
  return DbError::other(fmt::format(
      "error decoding column \"{}\": mismatched types: expected {}, found {} (declared type {})",
      name ? name : "?", wanted, storage_class_name(sqlite3_column_type(stmt_, index)),
      decl ? fmt::format("\"{}\"", decl) : std::string("none")));
}

Status Row::read_int(int index, std::int64_t& out) const {
  if (sqlite3_column_type(stmt_, index) != SQLITE_INTEGER) return mismatch(index, "INTEGER");
  out = sqlite3_column_int64(stmt_, index);
  return {};
}

Status Row::read_real(int index, double& out) const {
  int t = sqlite3_column_type(stmt_, index);
  if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return mismatch(index, "REAL");
  out = sqlite3_column_double(stmt_, index);
  return {};
}

Status Row::read_text(int index, std::string& out, std::string_view wanted) const {
  if (sqlite3_column_type(stmt_, index) != SQLITE_TEXT) return mismatch(index, wanted);
  const unsigned char* p = sqlite3_column_text(stmt_, index);
  int n = sqlite3_column_bytes(stmt_, index);
  out.assign(p ? reinterpret_cast<const char*>(p) : "", static_cast<size_t>(n));
  return {};
}

Status Row::out_of_range(int index) const {
  return DbError::other(fmt::format("column index out of range: {}", index));
}

Status Row::invalid_enum_word(int index, const std::string& text, std::string_view enum_name) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return DbError::other(fmt::format("error decoding column \"{}\": invalid value \"{}\" for enum {}",
                                    name ? name : "?", text, enum_name));
}

// Statement ------------------------------------------------------------------------

namespace {

// The one statement of `sql`, or the error; `flags` as sqlite3_prepare_v3 takes them.
Result<sqlite3_stmt*> prepare_one(sqlite3* db, std::string_view sql, unsigned flags) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, &tail);
  if (rc != SQLITE_OK) return engine_error(db, rc);
  if (!raw) return DbError::other("empty SQL statement");
  if (tail && !only_blanks_and_comments(std::string_view(tail, sql.data() + sql.size() - tail))) {
    sqlite3_finalize(raw);
    return DbError::other("more than one SQL statement in: " + std::string(sql));
  }
  return raw;
}

}  // namespace

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  ORV_TRY(sqlite3_stmt * raw, prepare_one(db, sql, 0));
  return Statement(db, raw);
}

void Statement::release() noexcept {
  if (!stmt_) return;
  if (in_use_) {
    // Reset at once, so that a cached statement never holds a read snapshot (or a
    // bound text) while it waits for its next user.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *in_use_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
  in_use_ = nullptr;
}

// StatementCache -------------------------------------------------------------------

StatementCache::~StatementCache() {
  for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
}

void StatementCache::drop_idle() noexcept {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.in_use) {
      ++it;
    } else {
      sqlite3_finalize(it->second.stmt);
      it = entries_.erase(it);
    }
  }
}

Result<Statement> StatementCache::prepare(sqlite3* db, std::string_view sql) {
  auto it = entries_.find(sql);
  if (it != entries_.end()) {
    if (it->second.in_use) return Statement::prepare(db, sql);
    it->second.in_use = true;
    return Statement(db, it->second.stmt, &it->second.in_use);
  }
  if (entries_.size() >= kMaxStatements) drop_idle();
  ORV_TRY(sqlite3_stmt * raw, prepare_one(db, sql, SQLITE_PREPARE_PERSISTENT));
  Entry& entry = entries_.emplace(std::string(sql), Entry{raw, true}).first->second;
  return Statement(db, raw, &entry.in_use);
}

Result<bool> Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return engine_error(db_, rc);
}

Status Statement::bind_int(int index, std::int64_t v) {
  int rc = sqlite3_bind_int64(stmt_, index, v);
  if (rc != SQLITE_OK) return engine_error(db_, rc);
  return {};
}

Status Statement::bind_real(int index, double v) {
  int rc = sqlite3_bind_double(stmt_, index, v);
  if (rc != SQLITE_OK) return engine_error(db_, rc);
  return {};
}

Status Statement::bind_text(int index, std::string_view v) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL; the
  // text is copied because callers may bind temporaries.
  const char* p = v.data() ? v.data() : "";
  int rc = sqlite3_bind_text64(stmt_, index, p, v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) return engine_error(db_, rc);
  return {};
}

Status Statement::bind_null(int index) {
  int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) return engine_error(db_, rc);
  return {};
}

}  // namespace orv::db
