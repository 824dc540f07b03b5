// Cloud backups through the real dispatcher against the stand-in server over loopback:
// the round trip, the refusals that send nothing, the second attempt after a 401, and the
// downloads that must leave no file.
#include "app/bridge/cloud_backups.h"
#include "tests/backup/support.h"
#include "tests/bridge/cloud_support.h"

namespace orv::test {
namespace {

const std::string kHeader("SQLite format 3\0", 16);


TEST(CloudBackups, UploadListDownloadAndDelete) {
  SignedIn a;
  const std::string bytes = a.make_local_backup("2025-03-14_09-26-53", "Dönem Sonu & 1. yarı", "2025-03-14T09:26:53.123Z");

  Answer up = a.command("bridge_upload_backup", {{"id", "2025-03-14_09-26-53"}});
  ASSERT_EQ(up.kind, Answer::Resolved) << up.json;
  Json entry = Json::parse(up.json);
  EXPECT_EQ(entry["name"], "Dönem Sonu & 1. yarı");
  Json sent = a.fake.requests("/api/bridge/backups").at(0);
  EXPECT_EQ(sent["method"], "POST");
  EXPECT_EQ(sent["query"], "name=D%C3%B6nem+Sonu+%26+1.+yar%C4%B1&created_at=2025-03-14T09%3A26%3A53.123Z");
  EXPECT_EQ(sent["headers"]["content-type"], "application/octet-stream");
  EXPECT_EQ(sent["body_b64"], base64(bytes));

  // The server's extra keys are dropped; the order is the server's.
  EXPECT_EQ(a.command("bridge_list_backups").json, "[" + codec::to_compact(codec::read<BackupEntry>(entry).value()) + "]");

  const std::string cloud_id = entry["id"];
  Answer down = a.command("bridge_download_backup",
                          {{"id", cloud_id}, {"name", "  Bulut kopyası\t"}, {"createdAt", " 2025-03-14T09:26:53.123Z "}});
  EXPECT_EQ(down.json, R"({"id":")" + cloud_id + R"(","name":"Bulut kopyası","created_at":"2025-03-14T09:26:53.123Z","size_bytes":)" +
                           std::to_string(bytes.size()) + R"(,"kind":"manual"})");
  EXPECT_TRUE(read_file(a.backups() / (cloud_id + ".db")) == bytes);
  EXPECT_NE(a.command("list_backups").json.find("Bulut kopyası"), std::string::npos);

  // The same id again: the local backup stays as it is.
  const std::string meta = read_file(a.backups() / (cloud_id + ".json"));
  EXPECT_EQ(error_of(a.command("bridge_download_backup", {{"id", cloud_id}, {"name", "Başka"}, {"createdAt", "x"}})),
            "DUPLICATE");
  EXPECT_EQ(read_file(a.backups() / (cloud_id + ".json")), meta);

  EXPECT_EQ(a.command("bridge_delete_backup", {{"id", cloud_id}}).json, "null");
  EXPECT_EQ(a.command("bridge_list_backups").json, "[]");
  EXPECT_TRUE(fs::exists(a.backups() / (cloud_id + ".db")));  // the local copy is not touched
  EXPECT_EQ(error_of(a.command("bridge_delete_backup", {{"id", cloud_id}})), "BACKUP_NOT_FOUND");
}

TEST(CloudBackups, UploadRefusalsSendNothing) {
  SignedIn a;
  a.make_local_backup("auto", "Otomatik Yedek", "2025-01-01T00:00:00.000Z", "auto");
  a.make_local_backup("big-auto", "x", "2025-01-01T00:00:00.000Z", "Auto");
  EXPECT_EQ(error_of(a.command("bridge_upload_backup", {{"id", "nope"}})), "BACKUP_NOT_FOUND");
  EXPECT_EQ(error_of(a.command("bridge_upload_backup", {{"id", "auto"}})), "VALIDATION_FAILED");
  EXPECT_EQ(a.fake.requests("/api/bridge/backups").size(), 0u);
  // Only the exact word "auto" keeps a backup home.
  EXPECT_EQ(a.command("bridge_upload_backup", {{"id", "big-auto"}}).kind, Answer::Resolved);

  // Without a description the listing's defaults go as name and time.
  a.make_local_backup("2025-02-03_04-05-06", "", "", "");
  ASSERT_EQ(a.command("bridge_upload_backup", {{"id", "2025-02-03_04-05-06"}}).kind, Answer::Resolved);
  EXPECT_EQ(a.fake.requests("/api/bridge/backups").back()["query"],
            "name=2025-02-03_04-05-06&created_at=2025-02-03T04%3A05%3A06Z");

  a.command("bridge_logout");
  EXPECT_EQ(error_of(a.command("bridge_list_backups")), "BRIDGE_AUTH_REQUIRED");
}

TEST(CloudBackups, A401IsAnsweredAfterOneRefreshWithExactlyTwoRequests) {
  SignedIn a;
  a.fake.script({{"GET /api/bridge/backups", Json::array({{{"status", 401}}, {{"pass", true}}})}});
  EXPECT_EQ(a.command("bridge_list_backups").json, "[]");
  Json sent = a.fake.requests("/api/bridge/backups");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0]["headers"]["authorization"], sent[1]["headers"]["authorization"]);
  EXPECT_EQ(a.fake.requests("/api/v1/auth/refresh").size(), 1u);

  a.fake.script({{"GET /api/bridge/backups", {{"status", 401}}}});
  EXPECT_EQ(error_of(a.command("bridge_list_backups")), "BRIDGE_AUTH_REQUIRED");
  EXPECT_EQ(a.fake.requests("/api/bridge/backups").size(), 4u);
}

TEST(CloudBackups, AnswersThatDoNotDecodeAreInternalErrors) {
  const Json bodies[] = {
      R"([{"id":"a","name":"n","created_at":"c","kind":"manual"}])",
      R"([{"id":"a","name":"n","created_at":"c","size_bytes":1.5,"kind":"manual"}])",
      R"([{"id":"a","name":"n","created_at":"c","size_bytes":1,"kind":null}])",
      "not json",
  };
  SignedIn a;
  for (const auto& body : bodies) {
    a.fake.script({{"GET /api/bridge/backups", {{"body", body}}}});
    EXPECT_EQ(error_of(a.command("bridge_list_backups")), "INTERNAL_ERROR") << body;
  }
  // An answer past the cap is cut off as it arrives.
  a.fake.script({{"GET /api/bridge/backups", {{"body", "["}, {"fill_to", 1 << 20}, {"chunked", true}}}});
  EXPECT_EQ(error_of(a.command("bridge_list_backups")), "INTERNAL_ERROR");
}

TEST(CloudBackups, AFailedDownloadLeavesNoFile) {
  struct Case {
    Json answer;
    Json args;
    std::string error;
  } cases[] = {
      // Cut off midway: the stated length never arrives.
      {{{"body", kHeader}, {"fill_to", 200000}, {"cut_at", 70000}}, {}, "BRIDGE_UNREACHABLE"},
      // Larger than any backup may be, stated or streamed.
      {{{"body", kHeader}, {"fill_to", bridge::kDownloadCap + 1}}, {}, "INTERNAL_ERROR"},
      {{{"body", "SQLite format 3"}}, {}, "INTERNAL_ERROR"},
      {{{"body", "<html>not a database</html>"}, {"content_type", "text/html"}}, {}, "INTERNAL_ERROR"},
      {{{"status", 204}}, {}, "INTERNAL_ERROR"},
      // The error answer is read although a success would stream.
      {{{"status", 404}, {"body", R"({"error_code":"BACKUP_NOT_FOUND"})"}}, {}, "BACKUP_NOT_FOUND"},
      {{{"status", 413}, {"body", R"({"error_code":"BACKUP_QUOTA_EXCEEDED"})"}}, {}, "BACKUP_QUOTA_EXCEEDED"},
      // The local checks, after the transfer.
      {{{"body", kHeader + "rest"}}, {{"id", "a.b"}}, "VALIDATION_FAILED"},
      {{{"body", kHeader + "rest"}}, {{"name", std::string(101, 'n')}}, "FIELD_TOO_LONG/name"},
      {{{"body", kHeader + "rest"}}, {{"name", " \t "}}, "FIELD_REQUIRED/name"},
      {{{"body", kHeader + "rest"}}, {{"createdAt", std::string(41, '1')}}, "FIELD_TOO_LONG/created_at"},
      // An id that a local backup has.
      {{{"body", kHeader + "rest"}}, {{"id", "mine"}}, "DUPLICATE"},
  };
  SignedIn a;
  const std::string mine = a.make_local_backup("mine", "Benim", "2025-01-01T00:00:00.000Z");
  const auto before = names_in(a.backups());
  for (const auto& c : cases) {
    Json args = {{"id", "cloud-x"}, {"name", "Bulut"}, {"createdAt", "2025-01-01T00:00:00.000Z"}};
    if (c.args.is_object()) args.update(c.args);
    a.fake.script({{"GET /api/bridge/backups/" + args["id"].get<std::string>(), c.answer}});
    EXPECT_EQ(error_of(a.command("bridge_download_backup", args)), c.error) << c.answer.dump() << args.dump();
    EXPECT_EQ(names_in(a.backups()), before) << c.answer.dump();
  }
  EXPECT_TRUE(read_file(a.backups() / "mine.db") == mine);
  // The id goes into the path as one segment: the stand-in shows the path decoded, and
  // neither "?" nor ".." took effect as query or step.
  a.fake.script({{"GET /api/bridge/backups/*", {{"status", 404}}}});
  a.command("bridge_download_backup", {{"id", "a/../b?c"}, {"name", "n"}, {"createdAt", "c"}});
  a.command("bridge_delete_backup", {{"id", ".."}});
  Json sent = a.fake.requests();
  EXPECT_EQ(sent[sent.size() - 2]["path"], "/api/bridge/backups/a/../b?c");
  EXPECT_EQ(sent[sent.size() - 2]["query"], "");
  EXPECT_EQ(sent.back()["path"], "/api/bridge/backups/..");
}

}  // namespace
}  // namespace orv::test
