#pragma once
// The checks that decide whether a downloaded engine package may ever run: its digest as
// text, and the Ed25519 signature of that text against the key built into the program.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace orv::engine {

// The engine packages' public key as standard base64 (32 bytes, 44 characters), a
// setting of the build (ORVANTA_ENGINE_PUBLIC_KEY). Empty when the build names none: then
// every package is refused.
std::string_view engine_public_key();

// Two lower-case hexadecimal digits per byte, in order.
std::string hex_lower(std::span<const unsigned char> bytes);

// Strict Ed25519 (small-order keys and R points refused, S below the group order) of
// `signature` (standard base64 of 64 bytes) over the bytes of `message` with the built-in
// key. Every failure is ENGINE_VERIFICATION_FAILED after one line on standard error.
Status verify_engine_signature(std::string_view message, const std::optional<std::string>& signature);

// The same check against a given key text; verify_engine_signature uses the built-in one.
Status verify_engine_signature_with(std::string_view key_base64, std::string_view message,
                                    const std::optional<std::string>& signature);

}  // namespace orv::engine
