// The signature check on its own, with keys and signatures made by libsodium: what a
// lax Ed25519 verification would let through is refused here.
#include <gtest/gtest.h>
#include <sodium.h>

#include "app/engine/engine_signature.h"
#include "package.h"
#include "support/coded.h"

namespace orv::test {
namespace {

using engine::verify_engine_signature_with;

struct Signer {
  Signer() {
    EXPECT_EQ(sodium_init() >= 0, true);
    crypto_sign_keypair(pk, sk);
  }
  std::string key() const { return base64(pk, sizeof pk); }
  std::vector<unsigned char> sign(const std::string& m) const {
    std::vector<unsigned char> sig(crypto_sign_BYTES);
    crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(m.data()), m.size(), sk);
    return sig;
  }
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
};

std::string b64(const std::vector<unsigned char>& v) { return base64(v.data(), v.size()); }

// S + L, the same scalar modulo the group order but not below it.
std::vector<unsigned char> with_s_plus_order(std::vector<unsigned char> sig) {
  static const unsigned char order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                          0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                          0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
  unsigned carry = 0;
  for (int i = 0; i < 32; ++i) {
    unsigned sum = sig[32 + i] + order[i] + carry;
    sig[32 + i] = static_cast<unsigned char>(sum);
    carry = sum >> 8;
  }
  return sig;
}

TEST(EngineSignature, OnlyAStrictlyValidSignatureWithAGoodKeyPasses) {
  Signer s;
  // The key is new on every run; a message whose signature has a '+' or '/' makes the
  // URL-safe case differ from the good one (about one run in fifteen it would not).
  std::string message = std::string(64, 'c');
  for (int i = 0; b64(s.sign(message)).find_first_of("+/") == std::string::npos; ++i)
    message = std::string(64, 'c') + std::to_string(i);
  std::vector<unsigned char> identity(32, 0);
  identity[0] = 1;  // the neutral point: a key of small order
  std::vector<unsigned char> not_a_point(32, 0xff);
  struct Case {
    const char* name;
    std::string key;
    std::optional<std::string> signature;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"good", s.key(), b64(s.sign(message)), true},
      {"another message", s.key(), b64(s.sign(message + "x")), false},
      {"S not below the group order", s.key(), b64(with_s_plus_order(s.sign(message))), false},
      {"a key of small order", b64(identity), b64(s.sign(message)), false},
      {"a key that is no point", b64(not_a_point), b64(s.sign(message)), false},
      {"a key without its padding", s.key().substr(0, 43), b64(s.sign(message)), false},
      {"no key at all", "", b64(s.sign(message)), false},
      {"a signature in URL-safe base64", s.key(), [&] {
         std::string t = b64(s.sign(message));
         for (char& c : t) c = c == '+' ? '-' : c == '/' ? '_' : c;
         return t;
       }(), false},
      {"no signature", s.key(), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    auto r = verify_engine_signature_with(c.key, message, c.signature);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), c.passes ? "ok" : "ENGINE_VERIFICATION_FAILED");
    EXPECT_EQ(err.empty(), c.passes) << err;
  }
}

TEST(EngineSignature, TheBuiltInKeyIsTheTestsOwn) {
  EXPECT_EQ(engine::engine_public_key().size(), 44u);
  const std::string message(64, 'd');
  EXPECT_EQ(coded(engine::verify_engine_signature(message, minisign_signature(message))), "ok");
}

}  // namespace
}  // namespace orv::test
