#include "app/net/secret_service.h"

#include <libsecret/secret.h>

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

bool secret_service_store(const char* key, const std::string& secret) {
  GError* error = nullptr;
  gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Brenu Orvanta web account",
                                           secret.c_str(), nullptr, &error, "file", key, nullptr);
  drop(error);
  return ok;
}

std::optional<std::string> secret_service_lookup(const char* key) {
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "file", key, nullptr);
  drop(error);
  if (!found) return std::nullopt;
  std::string secret(found);
  secret_password_free(found);
  return secret;
}

void secret_service_clear(const char* key) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "file", key, nullptr);
  drop(error);
}

}  // namespace orv::bridge
