#pragma once
// Engine packages for the install tests: a real ZIP made with libzip, its digest, and the
// Ed25519 signature of the digest text made by the real minisign tool with the tests' key
// (its legacy format is a plain Ed25519 signature, which the program verifies).
#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/engine_signature.h"
#include "core/json.h"
#include "support/app_fixture.h"

namespace orv::test {

struct Entry {
  std::string name;
  std::string content;
  unsigned mode = S_IFREG | 0644;  // the Unix type and permissions in the archive
  bool stored = false;              // kept uncompressed, so that a test can alter its bytes
};

// The fake engine's script that answers "--version" with `version`.
inline std::string fake_engine_script(const std::string& version) {
  return Json{{"version", {{"stdout", Json{{"engine_version", version}}.dump() + "\n"}}}}.dump();
}

inline std::vector<Entry> fake_engine_entries(const std::string& version) {
  // Read once: the engine weighs megabytes in a sanitizer build.
  static const std::string engine = read_file(FAKE_ENGINE_EXE);
  return {{"scheduler.exe", engine, S_IFREG | 0644},
          {"fake_engine.json", fake_engine_script(version)},
          {"docs/", "", S_IFDIR | 0755},
          {"docs/readme.txt", "an engine"}};
}

// A package of the same shape whose engine is a few bytes, for packages that are to be
// refused before anything runs: quick to make, to hash and to unpack in every build.
inline std::vector<Entry> stand_in_engine_entries() {
  return {{"scheduler.exe", "#!/bin/sh\n", S_IFREG | 0755},
          {"docs/", "", S_IFDIR | 0755},
          {"docs/readme.txt", "an engine"}};
}

// An unpacking limit far above the stand-in package and below one that adds a megabyte
// of zeros to it.
inline constexpr std::uint64_t kStandInUnpackLimit = 64 << 10;

inline void make_zip(const std::filesystem::path& file, const std::vector<Entry>& entries) {
  std::filesystem::remove(file);
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const Entry& e : entries) {
    zip_int64_t index;
    if (S_ISDIR(e.mode)) {
      index = zip_dir_add(z, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The entries outlive zip_close, which is when the bytes are read.
      zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
      index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
      // A refused name leaves the source with the caller.
      if (index < 0) {
        zip_source_free(src);
        continue;
      }
      if (e.stored) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(e.mode) << 16);
  }
  zip_close(z);
}

inline std::string sha256_hex(const std::string& bytes) {
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return engine::hex_lower(out);
}

inline std::string base64(const unsigned char* data, std::size_t n) {
  std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, n, sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

// The tests' key signs `message` through minisign; the answer is base64 of the 64 bytes.
inline std::string minisign_signature(const std::string& message) {
  TempDir tmp;
  write_file(tmp.path() / "message", message);
  std::string command = std::string(MINISIGN_EXE) + " -S -l -s '" + TEST_ENGINE_SECRET_KEY + "' -m '" +
                        (tmp.path() / "message").string() + "' -x '" + (tmp.path() / "sig").string() + "' >/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::string sig = read_file(tmp.path() / "sig");
  std::size_t a = sig.find('\n') + 1, b = sig.find('\n', a);
  std::string line = sig.substr(a, b - a);
  std::vector<unsigned char> raw(128);
  std::size_t len = 0;
  sodium_base642bin(raw.data(), raw.size(), line.data(), line.size(), nullptr, &len, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  // "Ed", the 8-byte key id, then the signature.
  if (len != 74) return "";
  return base64(raw.data() + 10, 64);
}

// The manifest that describes this package file truthfully and carries a good signature.
inline Json manifest_for(const std::filesystem::path& package, const std::string& version) {
  std::string bytes = read_file(package);
  std::string sha = sha256_hex(bytes);
  return {{"version", version}, {"filename", "engine.zip"}, {"sha256", sha},
          {"signature", minisign_signature(sha)}, {"size", bytes.size()}};
}

}  // namespace orv::test
