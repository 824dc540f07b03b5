/*
 * Turns the system's identity text into a fixed-length hash, so callers of read_machine_id get the
 * hash and not the text itself.
 */
#include "app/telemetry/machine_id.h"

#include <sodium.h>

#include "app/app.h"
#include "app/platform/system.h"

namespace orv::telemetry {

std::optional<std::string> hash_machine_identity(std::string_view identity) {
  while (!identity.empty() && identity.back() == '\0') identity.remove_suffix(1);
  // Hashing an empty text would give the same identifier on every machine without an identity.
  if (identity.empty()) return std::nullopt;
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(identity.data()),
                     identity.size(), nullptr, 0);
  // Two digits per byte and the closing NUL: 2 * 16 + 1 = 33.
  char hex[2 * sizeof digest + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string(hex);
}

std::optional<std::string> read_machine_id(const App& app) {
  auto identity = platform::read_machine_identity(app.machine_id_files());
  if (!identity) return std::nullopt;
  return hash_machine_identity(*identity);
}

}  // namespace orv::telemetry
