#include "app/package/signature.h"

#include <sodium.h>

#include <algorithm>

namespace orv::package {
namespace {

constexpr std::size_t kKeyBlob = 2 + 8 + crypto_sign_PUBLICKEYBYTES;
constexpr std::size_t kSignatureBlob = 2 + 8 + crypto_sign_BYTES;

// The lines of a text, "\r\n" taken as "\n".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The text of a file given as base64 of any length (small: a key or a signature file).
std::optional<std::string> decode_file_text(std::string_view base64) {
  if (base64.size() > 4096) return std::nullopt;
  std::string out(base64.size(), '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_init() < 0 ||
      sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), base64.data(), base64.size(),
                        "\r\n", &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64.data() + base64.size())
    return std::nullopt;
  out.resize(len);
  return out;
}

}  // namespace

std::optional<std::vector<unsigned char>> decode_base64_exact(std::string_view text, std::size_t want) {
  if (sodium_init() < 0) return std::nullopt;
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

bool verify_ed25519(std::span<const unsigned char> key, std::span<const unsigned char> message,
                    std::span<const unsigned char> signature) {
  if (sodium_init() < 0) return false;
  if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) return false;
  // A point of the main subgroup, not of small order: libsodium's verification refuses
  // small-order keys too, but a key that is no point at all is refused here first.
  if (crypto_core_ed25519_is_valid_point(key.data()) != 1) return false;
  // libsodium's verification is the strict one: it refuses an S not below the group
  // order and an R or key of small order.
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

std::optional<MinisignKey> parse_minisign_key_file(std::string_view file_base64) {
  auto text = decode_file_text(file_base64);
  if (!text) return std::nullopt;
  auto lines = lines_of(*text);
  if (lines.size() < 2 || lines[0].rfind("untrusted comment:", 0) != 0) return std::nullopt;
  auto blob = decode_base64_exact(lines[1], kKeyBlob);
  if (!blob || (*blob)[0] != 'E' || (*blob)[1] != 'd') return std::nullopt;
  MinisignKey key;
  std::copy_n(blob->begin() + 2, 8, key.key_id.begin());
  std::copy_n(blob->begin() + 10, 32, key.key.begin());
  return key;
}

bool verify_minisign_prehashed(const MinisignKey& key, std::string_view signature_file_base64,
                               std::span<const unsigned char, 64> digest, std::string& reason) {
  auto fail = [&](const char* why) {
    reason = why;
    return false;
  };
  auto text = decode_file_text(signature_file_base64);
  if (!text) return fail("the signature is not base64 of a signature file");
  auto lines = lines_of(*text);
  if (lines.size() < 4 || lines[0].rfind("untrusted comment:", 0) != 0) return fail("not a minisign signature file");
  auto blob = decode_base64_exact(lines[1], kSignatureBlob);
  if (!blob) return fail("the signature line is malformed");
  if ((*blob)[0] != 'E' || (*blob)[1] != 'D') return fail("not a prehashed signature");
  if (!std::equal(key.key_id.begin(), key.key_id.end(), blob->begin() + 2)) return fail("signed with another key");
  std::span<const unsigned char> signature(blob->data() + 10, crypto_sign_BYTES);
  if (!verify_ed25519(key.key, digest, signature)) return fail("the package's signature does not match");

  constexpr std::string_view kTrusted = "trusted comment: ";
  if (lines[2].rfind(kTrusted, 0) != 0) return fail("no trusted comment");
  std::string_view comment = lines[2].substr(kTrusted.size());
  auto global = decode_base64_exact(lines[3], crypto_sign_BYTES);
  if (!global) return fail("the global signature is malformed");
  std::vector<unsigned char> signed_text(signature.begin(), signature.end());
  signed_text.insert(signed_text.end(), comment.begin(), comment.end());
  if (!verify_ed25519(key.key, signed_text, *global)) return fail("the trusted comment's signature does not match");
  return true;
}

}  // namespace orv::package
