#pragma once
// "bridge.json", the stored web-account session: the account's e-mail and its refresh
// token, so that a sign-in survives a restart. The access token is never stored.
//
// Where the refresh token goes:
//  - When the desktop's secret store takes it (app/bridge/secret_store.h), the store
//    holds it, keyed by this file's path, and the file's "refresh_token" holds only the
//    marker kTokenInSecretStore.
//  - Otherwise (no desktop session: CI, the tests, a server without a keyring) the file
//    holds the token itself, and is kept from other users: the file has mode 0600 from
//    before its first byte, and its folder mode 0700.
// Either way the file is replaced as a whole (written beside itself, flushed, renamed
// over), so a crash leaves the old session or the new one, never a torn file. A file
// whose "refresh_token" is not the marker is taken as a plain token, so a session
// written without a secret store moves into one at its next write.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "core/codec/codec.h"

namespace orv::bridge {

inline constexpr std::string_view kBridgeFileName = "bridge.json";
inline constexpr std::string_view kTokenInSecretStore = "secret-service";

struct BridgeFile {
  std::string email;
  std::string refresh_token;  // the token itself, once read
};

// "bridge.json" in the local data folder; none when that folder cannot be resolved.
std::optional<std::filesystem::path> bridge_file_path(const App& app);

// The stored session; none when there is no path, the file is missing, unreadable or
// does not decode, or its token is in the secret store and the store does not give it.
std::optional<BridgeFile> read_bridge_file(const App& app);

// With a session: stores it (the token in the secret store when it takes it). Without:
// deletes the file and the token in the store. Failures are ignored: the session in
// memory still holds for the rest of the run.
void write_bridge_file(const App& app, const std::optional<BridgeFile>& file);

}  // namespace orv::bridge

namespace orv {
ORV_RECORD(bridge::BridgeFile, ORV_FIELD(email), ORV_FIELD(refresh_token));
}  // namespace orv
