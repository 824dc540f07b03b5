#include "app/engine/engine_signature.h"

#include <sodium.h>

#include <cstdio>
#include <vector>

#include "app/package/signature.h"

namespace orv::engine {
namespace {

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
  auto key = package::decode_base64_exact(key_base64, crypto_sign_PUBLICKEYBYTES);
  if (!key) return refused();
  auto sig = package::decode_base64_exact(*signature, crypto_sign_BYTES);
  if (!sig) return refused();
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  if (!package::verify_ed25519(*key, std::span<const unsigned char>(bytes, message.size()), *sig)) return refused();
  return {};
}

Status verify_engine_signature(std::string_view message, const std::optional<std::string>& signature) {
  return verify_engine_signature_with(engine_public_key(), message, signature);
}

}  // namespace orv::engine
