#pragma once
// Local backups and the restore of one.
//
// A backup is two files in "backups" beside the database: "{id}.db", a complete copy of
// the database, and "{id}.json", its BackupMeta. A backup exists while its ".db" exists;
// the ".json" only names it (the listing falls back to values taken from the id).
//
// Crash safety: every file is written under a temporary name ("{id}.db.tmp",
// "{id}.json.tmp", "brenu-orvanta.db.pending.tmp"), flushed, and renamed into place, the
// ".json" before the ".db", so the rename of the ".db" is the moment a backup appears.
// A crash leaves at worst a temporary file, which is never listed or swapped in and is
// removed by the next backup command.
//
// The writing operations (create, delete, restore, storing a download) run one at a
// time in the process; the instance lock keeps other processes off the folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/pool.h"
#include "core/models/backup.h"

namespace orv::backup {

inline constexpr std::string_view kAutoBackupId = "auto";
inline constexpr std::string_view kAutoBackupName = "Otomatik Yedek";
inline constexpr std::string_view kKindManual = "manual";
inline constexpr std::string_view kKindAuto = "auto";

// data folder / "backups".
std::filesystem::path backups_folder(const std::filesystem::path& data_dir);

// One or more ASCII letters, digits, "-" and "_". Every id from outside passes this
// before a file name is formed from it.
bool is_valid_backup_id(std::string_view id);
// At least 16 bytes, the first 16 being "SQLite format 3" and a zero byte.
bool is_sqlite_file(std::string_view bytes);

// The backups that delete and restore accept: regular files "{id}.db" with a valid id,
// the SQLite header and no fewer bytes than the header counts, newest created_at first (ties in folder order). A missing
// folder is an empty list; an unreadable one an I/O error.
Result<std::vector<BackupEntry>> list_backup_entries(const std::filesystem::path& folder);

// The database clock's UTC time "YYYY-MM-DD_HH-MM-SS", with "-001", "-002", ... appended
// while a ".db" of that id exists.
Result<std::string> unique_backup_id(db::DbPool& pool, const std::filesystem::path& folder);

// `base`, or `base` with the first counter whose ".db" is not in `folder`.
std::string first_free_backup_id(const std::filesystem::path& folder, std::string_view base);

// A consistent copy of the live database at `target` (replaced) by "VACUUM main INTO",
// the path bound as a parameter.
Status vacuum_into(db::DbPool& pool, const std::filesystem::path& target);

// Writes backup `id` (replacing one of that id): the copy to "{id}.db.tmp", the metadata
// to "{id}.json", then the copy renamed to "{id}.db". On failure no new ".db" is in place
// and the temporary copy is gone. Callers hold the backup lock (the commands below do).
Result<BackupEntry> write_backup(db::DbPool& pool, const std::filesystem::path& folder, std::string_view id,
                                 std::string_view name, std::string_view kind);

// BACKUP_NOT_FOUND for an invalid id or no regular file "{id}.db"; else removes the
// ".db" (an I/O error keeps both files) and then the ".json" (its failure is ignored).
Status remove_backup_files(const std::filesystem::path& folder, std::string_view id);

// Stores a backup received from the cloud under its id. VALIDATION_FAILED (no field) for
// an invalid id or bytes without the SQLite header; name 1..100 and created_at 1..40
// characters (FIELD_REQUIRED / FIELD_TOO_LONG); DUPLICATE when a backup of that id exists,
// which is never overwritten. Takes the backup lock.
Result<BackupEntry> save_downloaded_backup(const std::filesystem::path& folder, std::string_view id,
                                           std::string_view name, std::string_view created_at,
                                           std::string_view bytes);

// The newest schema version this program carries.
std::int64_t latest_schema_version();

// Removes every listed backup of kind "auto" other than "auto" itself; never fails.
void prune_auto_backups(const std::filesystem::path& folder);

// Whether the database file would open and migrate at the next start. Refusals:
// BACKUP_FROM_NEWER_VERSION when it records a migration newer than this program's;
// VALIDATION_FAILED without field, details {"reason": word}, for
//   "not_sqlite"  no SQLite header,
//   "unreadable"  cannot be opened read-only,
//   "integrity"   PRAGMA quick_check does not answer "ok" (or the file is no database),
//   "migrations"  a recorded migration unknown here, changed, or partly applied,
//   "upgrade"     the migrations this program would apply fail on a private copy.
// Only reads the file.
Status check_restorable(const std::filesystem::path& file);

// The command bodies, over the data folder that holds the database.
Result<BackupEntry> create_backup(db::DbPool& pool, const std::filesystem::path& data_dir, const BackupInput& input);
Result<std::vector<BackupEntry>> list_backups(const std::filesystem::path& data_dir);
Status delete_backup(const std::filesystem::path& data_dir, std::string_view id);
// Checks backup `id`, keeps the live data as the automatic backup "auto", and stages the
// checked copy as "brenu-orvanta.db.pending" for the next start. Never writes the
// database in use. A refused backup changes nothing.
Status restore_backup(db::DbPool& pool, const std::filesystem::path& data_dir, std::string_view id);
// Keeps the live data as the automatic backup "auto" (older automatic ones pruned), as a
// restore does first; for the writes that clear a school wholesale, which must not start
// without a way back.
Status keep_automatic_backup(db::DbPool& pool, const std::filesystem::path& data_dir);

}  // namespace orv::backup
