#include "app/bridge/secret_store.h"

#include <cstdlib>

#include "app/net_part.h"

namespace orv::bridge {

// Checked before the network part is asked, so that a run without a desktop session never
// loads the store's libraries at all.
bool secret_store_reachable() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

bool store_secret(const std::filesystem::path& key, const std::string& secret) {
  return secret_store_reachable() && net_part().store_secret(key.c_str(), secret);
}

std::optional<std::string> lookup_secret(const std::filesystem::path& key) {
  if (!secret_store_reachable()) return std::nullopt;
  return net_part().lookup_secret(key.c_str());
}

void clear_secret(const std::filesystem::path& key) {
  if (secret_store_reachable()) net_part().clear_secret(key.c_str());
}

}  // namespace orv::bridge
