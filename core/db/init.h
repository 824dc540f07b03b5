#pragma once
// Opening the database: the pool with a migrated schema, and the one-time safety copy
// before migration 014.
#include <filesystem>
#include <memory>

#include "core/db/pool.h"

namespace orv::db {

// Creates the database's folder, opens the pool (first connection at once), takes the
// safety copy before migration 014 where needed and runs the migrations. A migration
// failure is written as "[migrate] {}" and returned; the pool is closed then.
Result<std::shared_ptr<DbPool>> init_pool(const std::filesystem::path& db_path);

// Copies the database to "pre-upgrade-014.db" beside it, once, when it is at schema
// version 13 or lower and has lessons (rows in class_subjects). Never fails; reports
// through "[migrate]" lines.
void backup_before_014(DbPool& pool, const std::filesystem::path& db_path);

}  // namespace orv::db
