#pragma once
// The signature checks behind every package the program runs: a strict Ed25519 check
// (libsodium) and the minisign file formats built on it.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::package {

// Standard base64 with padding and nothing else (no white space, nothing after it) that
// decodes to exactly `want` bytes; none otherwise.
std::optional<std::vector<unsigned char>> decode_base64_exact(std::string_view text, std::size_t want);

// Strict Ed25519: the key must be a valid point (small-order keys and R points refused,
// S below the group order). False for any failure, a library that cannot start included.
bool verify_ed25519(std::span<const unsigned char> key, std::span<const unsigned char> message,
                    std::span<const unsigned char> signature);

// A minisign public key: the key id and the 32-byte Ed25519 key.
struct MinisignKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

// A minisign public-key file given as the base64 of its whole text (its first line a
// comment, its second the base64 of "Ed", the key id and the key); none when malformed.
std::optional<MinisignKey> parse_minisign_key_file(std::string_view file_base64);

// Checks a minisign signature file (given, like the key, as the base64 of its text) of a
// file whose BLAKE2b-512 digest is `digest` (the prehashed "ED" form, which minisign
// makes by default). Both signatures are checked: the one of the file and the global
// one over it and its trusted comment, so that the comment cannot be altered either. A
// signature made with another key id, or in the legacy form that signs the raw file
// instead of its digest, is refused. False, with the reason in `reason`, on any failure.
bool verify_minisign_prehashed(const MinisignKey& key, std::string_view signature_file_base64,
                               std::span<const unsigned char, 64> digest, std::string& reason);

}  // namespace orv::package
