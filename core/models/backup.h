#pragma once
// Records of local and cloud backups.
#include <cstdint>
#include <string>

#include "core/codec/codec.h"

namespace orv {

struct BackupInput {
  std::string name;
};
ORV_RECORD(BackupInput, ORV_FIELD(name));

// One backup, local or in the cloud; also read from the web server's answers, so every
// key is required. `kind`: "manual" or "auto" (taken before a restore).
struct BackupEntry {
  std::string id;
  std::string name;
  std::string created_at;
  std::int64_t size_bytes = 0;
  std::string kind;
};
ORV_RECORD(BackupEntry,
           ORV_FIELD(id),
           ORV_FIELD(name),
           ORV_FIELD(created_at),
           ORV_FIELD(size_bytes),
           ORV_FIELD(kind));

// The description file "{id}.json" beside each "{id}.db", written with codec::to_pretty.
struct BackupMeta {
  std::string name;
  std::string created_at;
  std::string kind;
};
ORV_RECORD(BackupMeta, ORV_FIELD(name), ORV_FIELD(created_at), ORV_FIELD(kind));

}  // namespace orv
