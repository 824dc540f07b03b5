// The migration runner.
//
// Invariants
//  1. The schema of a database file is changed only here, and only by the migration
//     texts embedded in the executable (migrations/*.sql), applied in ascending version.
//  2. A bookkeeping row exists exactly for every migration whose changes are committed:
//     the migration's statements and its row are written in one transaction.
//  3. A released migration text never changes. Its SHA-384 is stored in every database
//     that applied it, and a mismatch is refused rather than guessed around: the schema
//     in the file may not be what the stored text describes.
//  4. A row with success false is never written here; such a row, or a version this
//     program does not carry (a newer program wrote the file), stops every run.
//
// One run
//   read_applied -> validate (refuse: nothing applied) -> for each unrecorded version in
//   ascending order: apply_one -> finish.
//   apply_one: BEGIN IMMEDIATE, the bookkeeping table when missing, the measured time of
//   the migration committed just before, statements in text order, bookkeeping row with
//   execution_time -1, COMMIT. A first start makes the whole schema in one transaction
//   per migration and one more, where each time on its own took a second one.
//   Last, finish: in one more transaction the last one's time and mend_seeded_data
//   (seed_fixes.h), which puts right what an applied migration seeded wrongly; it changes
//   data only, never the schema or the bookkeeping rows.
//
// What a failure leaves behind
//   - a refusal by validate: the file as it was (the table may have been created);
//   - a failing statement or commit: that migration rolled back whole, the ones
//     committed before it in the same run stay, with their times; the next run starts
//     at it again;
//   - a failing execution-time update: the migration is committed and recorded with
//     execution_time -1, and the run still fails.
//
// A migration can tell the migrations of its own run from those of earlier runs: the
// connection's temporary table kThisRunTable holds the version of each one applied in
// this run before it (its own too), which no clock can move.
//
// Foreign keys stay enforced while a migration runs (SQLite ignores PRAGMA foreign_keys
// inside a transaction); the texts are written for that and never switch them off.

#include "core/db/migrate.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include "core/db/seed_fixes.h"
#include "migrations/embedded.h"

namespace orv {
namespace {

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

DbError engine_error(sqlite3* db, std::string_view context) {
  return DbError::engine(sqlite3_extended_errcode(db), fmt::format("{}: {}", context, sqlite3_errmsg(db)));
}

Result<Stmt> prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return engine_error(db, "prepare");
  }
  return Stmt(raw);
}

// Runs every statement of a text in order; rows that a statement returns are ignored.
int exec_all(sqlite3* db, std::string_view sql) {
  const char* pos = sql.data();
  const char* end = sql.data() + sql.size();
  while (pos < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, pos, static_cast<int>(end - pos), &raw, &tail);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return rc;
    pos = tail;
    if (!stmt) continue;  // only blanks or comments were left
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

// Not in the file: on the connection alone, for the length of one run.
constexpr std::string_view kThisRunTable = "temp.migrations_of_this_run";

std::string table_sql(std::string_view format) {
  return fmt::format(fmt::runtime(format), kMigrationsTable);
}

Result<bool> table_exists(sqlite3* db) {
  ORV_TRY(Stmt stmt, prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
  sqlite3_bind_text(stmt.get(), 1, kMigrationsTable.data(), static_cast<int>(kMigrationsTable.size()),
                    SQLITE_STATIC);
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return engine_error(db, "looking for the migration table");
  return rc == SQLITE_ROW;
}

Status ensure_table(sqlite3* db) {
  const std::string sql = table_sql(
      "CREATE TABLE IF NOT EXISTS {} (\n"
      "    version BIGINT PRIMARY KEY,\n"
      "    description TEXT NOT NULL,\n"
      "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
      "    success BOOLEAN NOT NULL,\n"
      "    checksum BLOB NOT NULL,\n"
      "    execution_time BIGINT NOT NULL\n"
      ")");
  if (exec_all(db, sql) != SQLITE_OK) return engine_error(db, "creating the migration table");
  return {};
}

Result<std::vector<AppliedMigration>> read_applied(sqlite3* db) {
  ORV_TRY(Stmt stmt, prepare(db, table_sql("SELECT version, description, installed_on, success, checksum, "
                                           "execution_time FROM {} ORDER BY version")));
  std::vector<AppliedMigration> rows;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    AppliedMigration row;
    row.version = sqlite3_column_int64(stmt.get(), 0);
    if (auto* text = sqlite3_column_text(stmt.get(), 1)) row.description = reinterpret_cast<const char*>(text);
    if (auto* text = sqlite3_column_text(stmt.get(), 2)) row.installed_on = reinterpret_cast<const char*>(text);
    row.success = sqlite3_column_int64(stmt.get(), 3) != 0;
    auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt.get(), 4));
    row.checksum.assign(blob, blob + sqlite3_column_bytes(stmt.get(), 4));
    row.execution_time = sqlite3_column_int64(stmt.get(), 5);
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return engine_error(db, "reading the migration table");
  return rows;
}

// The refusal rules, decided before anything is applied so that a refused file is left
// exactly as it was found.
Status validate(const std::vector<AppliedMigration>& applied) {
  std::map<std::int64_t, const EmbeddedMigration*> known;
  for (const auto& m : embedded_migrations()) known[m.version] = &m;

  for (const auto& row : applied) {
    if (!row.success) {
      return DbError::other(fmt::format(
          "migration {} is partially applied; repair the database and remove its row from the {} table",
          row.version, kMigrationsTable));
    }
  }
  for (const auto& row : applied) {
    if (!known.count(row.version)) {
      return DbError::other(fmt::format(
          "migration {} was applied to this database but is unknown to this program; the database was "
          "written by a newer version",
          row.version));
    }
  }
  for (const auto& row : applied) {
    const std::string_view expected = known.at(row.version)->checksum;
    if (row.checksum.size() != expected.size() ||
        !std::equal(expected.begin(), expected.end(), row.checksum.begin(),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; })) {
      return DbError::other(fmt::format("migration {} was previously applied but has been modified", row.version));
    }
  }
  return {};
}

void rollback_if_open(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) exec_all(db, "ROLLBACK");
}

// The measured time of a committed migration, written in the next transaction.
struct Timing {
  std::int64_t version = 0;
  std::int64_t nanoseconds = 0;
};

Status record_timing(sqlite3* db, const Timing& t) {
  ORV_TRY(Stmt timing, prepare(db, table_sql("UPDATE {} SET execution_time = ?1 WHERE version = ?2")));
  sqlite3_bind_int64(timing.get(), 1, t.nanoseconds);
  sqlite3_bind_int64(timing.get(), 2, t.version);
  if (sqlite3_step(timing.get()) != SQLITE_DONE)
    return engine_error(db, fmt::format("migration {} is applied, but its execution time could not be recorded",
                                        t.version));
  return {};
}

// Fails the migration: its transaction rolls back whole, and the time of the one before,
// which was to be written with it, is written on its own.
AppError fail(sqlite3* db, AppError error, const std::optional<Timing>& previous) {
  rollback_if_open(db);
  if (previous) (void)record_timing(db, *previous);
  return error;
}

// One transaction: the bookkeeping table when it is still missing, the time of the
// migration committed before (outside that one's transaction, so it no longer needs one
// of its own), the migration's statements and its row. On success `previous` becomes this
// migration's time.
Status apply_one(sqlite3* db, const EmbeddedMigration& m, bool create_table, std::optional<Timing>& previous) {
  const std::string name = fmt::format("migration {} ({})", m.version, m.description);
  const auto started = std::chrono::steady_clock::now();
  if (exec_all(db, "BEGIN IMMEDIATE") != SQLITE_OK)
    return fail(db, engine_error(db, name + " could not begin"), previous);
  if (create_table) {
    if (Status made = ensure_table(db); !made.ok()) return fail(db, std::move(made).error(), previous);
  }
  if (previous) {
    if (Status timed = record_timing(db, *previous); !timed.ok()) return fail(db, std::move(timed).error(), previous);
  }

  // Made with the run's first migration, in its transaction: a run that applies nothing
  // commits nothing.
  if (exec_all(db, fmt::format("CREATE TABLE IF NOT EXISTS {} (version INTEGER PRIMARY KEY)", kThisRunTable)) !=
      SQLITE_OK)
    return fail(db, engine_error(db, name + " could not be noted"), previous);
  auto in_this_run = prepare(db, fmt::format("INSERT INTO {} (version) VALUES (?1)", kThisRunTable));
  if (!in_this_run) return fail(db, std::move(in_this_run).error(), previous);
  sqlite3_bind_int64(in_this_run->get(), 1, m.version);
  if (sqlite3_step(in_this_run->get()) != SQLITE_DONE)
    return fail(db, engine_error(db, name + " could not be noted"), previous);
  in_this_run->reset();
  if (exec_all(db, m.sql) != SQLITE_OK) return fail(db, engine_error(db, name + " failed"), previous);

  auto record = prepare(db, table_sql("INSERT INTO {} (version, description, success, checksum, execution_time) "
                                      "VALUES (?1, ?2, TRUE, ?3, -1)"));
  if (!record) return fail(db, std::move(record).error(), previous);
  sqlite3_bind_int64(record->get(), 1, m.version);
  sqlite3_bind_text(record->get(), 2, m.description.data(), static_cast<int>(m.description.size()), SQLITE_STATIC);
  sqlite3_bind_blob(record->get(), 3, m.checksum.data(), static_cast<int>(m.checksum.size()), SQLITE_STATIC);
  if (sqlite3_step(record->get()) != SQLITE_DONE) {
    DbError error = engine_error(db, name + " could not be recorded");
    record->reset();
    return fail(db, std::move(error), previous);
  }
  record->reset();

  if (exec_all(db, "COMMIT") != SQLITE_OK) return fail(db, engine_error(db, name + " could not commit"), previous);

  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
  previous = Timing{m.version, static_cast<std::int64_t>(elapsed)};
  return {};
}

// The last step, in one transaction: the bookkeeping table when nothing made it, the last
// migration's time and the mends of wrongly seeded rows, so that a first start commits
// once per migration and once more. A failure rolls all three back; the next start
// finds the migrations recorded and does the rest again.
Status finish(sqlite3* db, bool table_made, const std::optional<Timing>& previous) {
  if (exec_all(db, "BEGIN IMMEDIATE") != SQLITE_OK) return engine_error(db, "the migrations could not be closed");
  Status done = [&]() -> Status {
    if (!table_made) ORV_CHECK(ensure_table(db));
    if (previous) ORV_CHECK(record_timing(db, *previous));
    if (exec_all(db, fmt::format("DROP TABLE IF EXISTS {}", kThisRunTable)) != SQLITE_OK)
      return engine_error(db, "the migrations could not be closed");
    return mend_seeded_data(db);
  }();
  if (done.ok() && exec_all(db, "COMMIT") != SQLITE_OK) done = engine_error(db, "the migrations could not be closed");
  if (!done.ok()) rollback_if_open(db);
  return done;
}

Status run(sqlite3* db, std::int64_t last_version) {
  // A missing table holds no rows to refuse; it is made in the first migration's
  // transaction (or alone, when nothing is to be applied).
  ORV_TRY(bool table_made, table_exists(db));
  std::vector<AppliedMigration> applied;
  if (table_made) {
    ORV_TRY(applied, read_applied(db));
    ORV_CHECK(validate(applied));
  }

  // A run that failed on this connection may have left its table.
  if (exec_all(db, fmt::format("DROP TABLE IF EXISTS {}", kThisRunTable)) != SQLITE_OK)
    return engine_error(db, "clearing the migrations of an earlier run");
  std::optional<Timing> previous;
  for (const auto& m : embedded_migrations()) {
    if (m.version > last_version) break;
    const bool recorded = std::any_of(applied.begin(), applied.end(),
                                      [&](const AppliedMigration& row) { return row.version == m.version; });
    if (recorded) continue;
    ORV_CHECK(apply_one(db, m, !table_made, previous));
    table_made = true;
  }
  return finish(db, table_made, previous);
}

}  // namespace

std::vector<unsigned char> migration_checksum(std::string_view sql) {
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  // Fails only when libcrypto itself is broken; the empty result then matches nothing.
  if (EVP_Digest(sql.data(), sql.size(), digest.data(), &size, EVP_sha384(), nullptr) != 1) return {};
  digest.resize(size);
  return digest;
}

std::int64_t latest_migration_version() {
  const auto& all = embedded_migrations();
  return all.empty() ? 0 : all.back().version;
}

Status run_migrations(sqlite3* db) { return run(db, latest_migration_version()); }

Status run_migrations_up_to(sqlite3* db, std::int64_t last_version) { return run(db, last_version); }

Status check_applied_migrations(sqlite3* db) {
  ORV_TRY(auto applied, applied_migrations(db));
  return validate(applied);
}

std::optional<std::int64_t> max_applied_version(sqlite3* db) {
  auto stmt = prepare(db, table_sql("SELECT MAX(version) FROM {}"));
  if (!stmt || sqlite3_step(stmt->get()) != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_type(stmt->get(), 0) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int64(stmt->get(), 0);
}

Result<std::vector<AppliedMigration>> applied_migrations(sqlite3* db) {
  ORV_TRY(bool exists, table_exists(db));
  if (!exists) return std::vector<AppliedMigration>{};
  return read_applied(db);
}

}  // namespace orv
