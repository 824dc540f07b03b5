#pragma once
// A signed-in account with local backups to send, for the cloud-backup and feedback tests.
#include <sodium.h>
#include <sqlite3.h>

#include "tests/bridge/support.h"

namespace orv::test {

inline std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the closing NUL that sodium writes, so it is cut off here. One byte
  // "x" needs 5: the four characters "eA==" and the NUL.
  out.pop_back();
  return out;
}

class SignedIn : public Account {
 public:
  SignedIn() : web("ORVANTA_WEB_SERVER", fake.base()) {
    open_account("ayse@okul.tr", "parola123");
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(command("bridge_login", {{"email", "ayse@okul.tr"}, {"password", "parola123"}}).json,
              signed_in("ayse@okul.tr"));
  }

  std::filesystem::path backups() const { return dir.path() / "data" / "backups"; }

  // A real database file as backup `id`, with its description unless `kind` is empty.
  std::string make_local_backup(const std::string& id, const std::string& name, const std::string& created_at,
                                const std::string& kind = "manual") {
    std::filesystem::create_directories(backups());
    const auto file = backups() / (id + ".db");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, ("CREATE TABLE t (x); INSERT INTO t VALUES ('" + id + "');").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!kind.empty())
      write_file(backups() / (id + ".json"),
                 Json{{"name", name}, {"created_at", created_at}, {"kind", kind}}.dump());
    return read_file(file);
  }

  // Initialised after the Account base, which is why the constructor can already ask the server
  // for its address.
  ScopedEnv web;
};

}  // namespace orv::test
