#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace orv {

// The bookkeeping table: one row per applied migration.
inline constexpr std::string_view kMigrationsTable = "schema_migrations";

// One row of the bookkeeping table.
struct AppliedMigration {
  std::int64_t version = 0;
  std::string description;
  std::string installed_on;  // "YYYY-MM-DD HH:MM:SS", UTC
  bool success = false;
  std::vector<unsigned char> checksum;  // SHA-384 of the migration text, 48 bytes
  std::int64_t execution_time = -1;     // nanoseconds; -1 until measured
};

// SHA-384 of a migration text, as stored in the bookkeeping table.
std::vector<unsigned char> migration_checksum(std::string_view sql);

// The largest version this program carries: the schema version of a fully migrated file.
std::int64_t latest_migration_version();

// Applies, in ascending order and each in its own transaction, every embedded migration
// that the database has not recorded, then mends what their seeds got wrong
// (mend_seeded_data). Refuses (and applies nothing) when a recorded migration is partly
// applied, unknown to this program, or changed since it was applied.
// Takes an open connection with foreign keys on; runs nothing else on it meanwhile.
Status run_migrations(sqlite3* db);

// The same, but applies no migration above `last_version` (test fixtures of old schemas).
Status run_migrations_up_to(sqlite3* db, std::int64_t last_version);

// The refusal rules of the run, read only: the bookkeeping table is neither created nor
// written. A database without the table passes.
Status check_applied_migrations(sqlite3* db);

// The largest recorded version: none when the table is missing, empty or unreadable.
std::optional<std::int64_t> max_applied_version(sqlite3* db);

// Every recorded row in version order; empty when the table is missing.
Result<std::vector<AppliedMigration>> applied_migrations(sqlite3* db);

}  // namespace orv
