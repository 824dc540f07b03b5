#include "app/engine/engine_signature.h"

#include <sodium.h>

#include <cstdio>
#include <vector>

namespace orv::engine {
namespace {

// Standard base64 with padding, nothing else allowed (no white space, nothing after it),
// and exactly `want` bytes.
std::optional<std::vector<unsigned char>> decode_exact(std::string_view text, std::size_t want) {
  std::vector<unsigned char> out(want + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  if (end != text.data() + text.size() || len != want) return std::nullopt;
  out.resize(len);
  return out;
}

AppError refused() {
  std::fprintf(stderr, "[engine] motor imza doğrulaması BAŞARISIZ (A0) → motor reddedildi\n");
  return ErrorCode::EngineVerificationFailed;
}

}  // namespace

std::string hex_lower(std::span<const unsigned char> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0xF]);
  }
  return out;
}

Status verify_engine_signature_with(std::string_view key_base64, std::string_view message,
                                    const std::optional<std::string>& signature) {
  if (!signature) {
    std::fprintf(stderr, "[engine] manifest imzası yok (A0) → motor reddedildi\n");
    return ErrorCode::EngineVerificationFailed;
  }
  if (sodium_init() < 0) return refused();
  auto key = decode_exact(key_base64, crypto_sign_PUBLICKEYBYTES);
  // A point of the main subgroup, not of small order: libsodium's verification refuses
  // small-order keys too, but a key that is no point at all is refused here first.
  if (!key || crypto_core_ed25519_is_valid_point(key->data()) != 1) return refused();
  auto sig = decode_exact(*signature, crypto_sign_BYTES);
  if (!sig) return refused();
  // libsodium's verification is the strict one: it refuses an S not below the group
  // order and an R or key of small order.
  if (crypto_sign_verify_detached(sig->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size(), key->data()) != 0)
    return refused();
  return {};
}

Status verify_engine_signature(std::string_view message, const std::optional<std::string>& signature) {
  return verify_engine_signature_with(engine_public_key(), message, signature);
}

}  // namespace orv::engine
