#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

// One migration file as carried in the executable, from its name "NNN_description.sql".
struct EmbeddedMigration {
  std::int64_t version;
  std::string_view description;  // the file name's words after "NNN_", blanks for underscores
  std::string_view sql;          // the file's bytes, unchanged
  std::string_view checksum;     // SHA-384 of `sql`, 48 bytes, as databases store it
};

// Every embedded migration in ascending version order.
const std::vector<EmbeddedMigration>& embedded_migrations();

}  // namespace orv
