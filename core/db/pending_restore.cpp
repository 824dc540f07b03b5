// The pending swap.
//
// Invariants:
// 1. At every instant there is a complete database at "brenu-orvanta.db" (the old one
//    or the restored one), or none at all only if there was none before: the pending
//    file replaces the database with one rename(2), which is atomic on the same file
//    system, so the old file is never deleted first.
// 2. A write-ahead log belongs to the database file it was written for. The old
//    database's "-wal" and "-shm" are removed before the rename, so the restored file
//    is never opened with a foreign log replayed into it.
// 3. Only a file that starts with the SQLite header is swapped in; anything else (an
//    empty or truncated copy, a stray file) would replace the user's data by nothing
//    usable. Such a file is moved aside to "brenu-orvanta.db.pending.invalid" so that it
//    is neither retried at every start nor lost.
// 4. A rename that keeps failing leaves the pending file in place; the next start tries
//    again. The instance lock is held, so no other instance opens the files meanwhile.
//
// Transitions: no pending -> (return at once); pending, invalid -> moved aside;
// pending, valid -> renamed over the database, ".pending.tmp" removed.
#include "core/db/pending_restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <fmt/core.h>

#include "core/db/paths.h"
#include "core/error.h"

namespace orv::db {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 50;
constexpr auto kPause = std::chrono::milliseconds(100);
constexpr std::string_view kInvalidSuffix = ".invalid";


enum class Header { Sqlite, NotSqlite, Unreadable };

Header read_header(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Header::Unreadable;
  std::array<char, 16> head{};
  in.read(head.data(), head.size());
  if (in.gcount() != static_cast<std::streamsize>(head.size())) return Header::NotSqlite;
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  return std::memcmp(head.data(), kMagic, sizeof kMagic) == 0 ? Header::Sqlite : Header::NotSqlite;
}

// Makes the rename itself durable.
void sync_folder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  ::close(fd);
}

}  // namespace

void apply_pending_restore(const fs::path& data_dir) {
  const fs::path pending = data_dir / kPendingFile;
  const fs::path database = data_dir / kDatabaseFile;
  std::error_code ec;
  if (!fs::exists(fs::status(pending, ec))) return;

  switch (read_header(pending)) {
    case Header::Sqlite:
      break;
    case Header::Unreadable:
      diagnostic_line(fmt::format("[restore] pending dosyası okunamadı; uygulanmadı: {}", pending.string()));
      return;
    case Header::NotSqlite: {
      fs::path aside = pending;
      aside += kInvalidSuffix;
      fs::rename(pending, aside, ec);
      if (ec)
        diagnostic_line(fmt::format("[restore] pending dosyası SQLite veritabanı değil; uygulanmadı: {}",
                         pending.string()));
      else
        diagnostic_line(fmt::format("[restore] pending dosyası SQLite veritabanı değil; kenara alındı: {}",
                         aside.string()));
      return;
    }
  }

  fs::path wal = database, shm = database;
  wal += "-wal";
  shm += "-shm";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::remove(wal, ec);
    fs::remove(shm, ec);
    fs::rename(pending, database, ec);
    if (!ec) {
      sync_folder(data_dir);
      fs::remove(data_dir / kPendingTmpFile, ec);
      return;
    }
    diagnostic_line(fmt::format("[restore] rename denemesi {}: {}", attempt, ec.message()));
    std::this_thread::sleep_for(kPause);
  }
  diagnostic_line("[restore] pending uygulanamadı (kilit?); korunuyor, sonraki açılışta denenecek");
}

}  // namespace orv::db
