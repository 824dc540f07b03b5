#include "app/bridge/secret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace orv::bridge {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {
      "org.brenu_orvanta.WebAccount",
      SECRET_SCHEMA_NONE,
      {{"file", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// The store's messages can carry nothing secret, but they are of no use to the user
// either: a failure simply means the session file keeps the token.
void drop(GError* error) {
  if (error) g_error_free(error);
}

}  // namespace

bool secret_store_reachable() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

bool store_secret(const std::filesystem::path& key, const std::string& secret) {
  if (!secret_store_reachable()) return false;
  GError* error = nullptr;
  gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Brenu Orvanta web account",
                                           secret.c_str(), nullptr, &error, "file", key.c_str(), nullptr);
  drop(error);
  return ok;
}

std::optional<std::string> lookup_secret(const std::filesystem::path& key) {
  if (!secret_store_reachable()) return std::nullopt;
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "file", key.c_str(), nullptr);
  drop(error);
  if (!found) return std::nullopt;
  std::string secret(found);
  secret_password_free(found);
  return secret;
}

void clear_secret(const std::filesystem::path& key) {
  if (!secret_store_reachable()) return;
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "file", key.c_str(), nullptr);
  drop(error);
}

}  // namespace orv::bridge
