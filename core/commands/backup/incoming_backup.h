#pragma once
// A backup on its way in (a cloud download): its bytes go straight into a file of the
// backups folder that has no name, so that nothing half-received is ever listed, and a
// run killed mid-transfer leaves nothing behind at all (the kernel drops a nameless file
// with its last descriptor). Only land_incoming_backup gives it its name, and never the
// name of a backup that exists.
//
// On a file system that cannot make nameless files the bytes go to "{n}.db.tmp" instead,
// a name of the temporaries that the next backup command clears.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/backup.h"
#include "core/result.h"

namespace orv::backup {

class IncomingBackup {
 public:
  // Creates the folder (and its parents) when missing.
  static Result<IncomingBackup> open(const std::filesystem::path& folder);

  IncomingBackup(IncomingBackup&& other) noexcept;
  IncomingBackup& operator=(IncomingBackup&&) = delete;
  IncomingBackup(const IncomingBackup&) = delete;
  ~IncomingBackup();

  Status append(std::string_view bytes);
  std::uint64_t size() const { return size_; }
  // The first bytes received (at most 16): enough for is_sqlite_file.
  std::string_view head() const { return head_; }

 private:
  friend Result<BackupEntry> land_incoming_backup(const std::filesystem::path&, std::string_view, std::string_view,
                                                  std::string_view, IncomingBackup&);
  IncomingBackup(int fd, std::optional<std::filesystem::path> named) : fd_(fd), named_(std::move(named)) {}
  Status link_as(const std::filesystem::path& target);

  int fd_ = -1;
  std::optional<std::filesystem::path> named_;  // the fallback's temporary name
  std::uint64_t size_ = 0;
  std::string head_;
};

// Gives the received file the name "{id}.db" beside its metadata (kind "manual"), under
// the backup lock. VALIDATION_FAILED (no field) for an invalid id or bytes without the
// SQLite header; name 1..100 and created_at 1..40 characters (FIELD_REQUIRED /
// FIELD_TOO_LONG); DUPLICATE when a backup of that id exists, which stays as it was. On
// any failure no file of the id is added and the received bytes are dropped.
Result<BackupEntry> land_incoming_backup(const std::filesystem::path& folder, std::string_view id,
                                         std::string_view name, std::string_view created_at,
                                         IncomingBackup& file);

}  // namespace orv::backup
