#pragma once
// The desktop's secret store (the Secret Service of GNOME Keyring, KWallet and the like,
// reached through libsecret), where the web account's refresh token is kept when one runs.
//
// Each item is keyed by the path of the session file it belongs to, so that two data
// folders (two users' profiles, or the tests' folders) never share a token. Every
// operation answers at once with a failure when no session bus is known: without one,
// libsecret would try to start a bus of its own, which on a machine without a desktop
// (CI, the headless mode) can only fail, and slowly.
#include <filesystem>
#include <optional>
#include <string>

namespace orv::bridge {

// Whether a session bus is known to this process; the store is not tried otherwise.
bool secret_store_reachable();

// True when the store took the secret.
bool store_secret(const std::filesystem::path& key, const std::string& secret);
// The stored secret; none when there is none or the store cannot be reached.
std::optional<std::string> lookup_secret(const std::filesystem::path& key);
// Removes the secret; a missing one or an unreachable store is no failure.
void clear_secret(const std::filesystem::path& key);

}  // namespace orv::bridge
