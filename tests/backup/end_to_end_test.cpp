// The real program over HTTP: make a backup, change the data, restore, restart, and find
// the old data back and the changed data in the automatic backup.
#include "backup/support.h"
#include "support/served_program.h"

namespace orv {
namespace {

using namespace test;
namespace fs = std::filesystem;

struct Program {
  explicit Program(const fs::path& xdg) : run(xdg, xdg / "errors.log") {
    auto e = run.endpoint();
    if (e) at = *e;
  }
  ServedProgram run;
  Endpoint at;
};

TEST(BackupEndToEnd, RestoreBringsTheOldDataBackAfterARestart) {
  TempDir xdg;
  const fs::path data = xdg.path() / "brenu-orvanta";
  const fs::path database = data / "brenu-orvanta.db";
  Program p(xdg.path());
  ASSERT_NE(p.at.port, 0);

  // The data of the school, written beside the running program (WAL lets both in).
  sql(database, "INSERT INTO teachers (name, code) VALUES ('Ayşe Yılmaz', 'AY')");
  Reply made = invoke(p.at, "create_backup", R"({"input":{"name":"Dönem başı"}})");
  ASSERT_EQ(made.status, 200) << made.body;
  const Json entry = Json::parse(made.body);
  EXPECT_EQ(entry["name"], "Dönem başı");
  EXPECT_EQ(entry["kind"], "manual");
  const std::string id = entry["id"];

  sql(database, "UPDATE teachers SET name = 'Fatma Kaya'; INSERT INTO subjects (name, code, weekly_hours) VALUES ('Matematik', 'MAT', 4)");
  Reply listed = invoke(p.at, "list_backups");
  EXPECT_EQ(listed.status, 200);
  EXPECT_EQ(listed.body, "[" + made.body + "]");

  Reply restored = invoke(p.at, "restore_backup", R"({"id":")" + id + R"("})");
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_EQ(restored.body, "null");
  // Staged only: the running program still has the changed data.
  EXPECT_EQ(teachers_of(database), std::vector<std::string>{"Fatma Kaya"});
  EXPECT_TRUE(fs::exists(data / "brenu-orvanta.db.pending"));

  EXPECT_EQ(invoke(p.at, "restart_app").status, 204);
  auto again = p.run.endpoint();
  ASSERT_TRUE(again);
  Reply after = invoke(*again, "list_backups");
  ASSERT_EQ(after.status, 200);
  const Json entries = Json::parse(after.body);
  ASSERT_EQ(entries.size(), 2u) << after.body;
  EXPECT_EQ(entries[0]["id"], "auto");  // the newest
  EXPECT_EQ(entries[0]["name"], "Otomatik Yedek");
  EXPECT_EQ(entries[0]["kind"], "auto");
  EXPECT_EQ(entries[1]["id"], id);

  int status = p.run.end_with(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(teachers_of(database), std::vector<std::string>{"Ayşe Yılmaz"});
  EXPECT_TRUE(column(database, "SELECT name FROM subjects").empty());
  EXPECT_EQ(integrity(database), "ok");
  EXPECT_EQ(teachers_of(data / "backups" / "auto.db"), std::vector<std::string>{"Fatma Kaya"});
  EXPECT_EQ(column(data / "backups" / "auto.db", "SELECT name FROM subjects"), std::vector<std::string>{"Matematik"});
  EXPECT_FALSE(fs::exists(data / "brenu-orvanta.db.pending"));
  EXPECT_FALSE(fs::exists(data / "brenu-orvanta.db.pending.tmp"));
}

TEST(BackupEndToEnd, RefusalsOverHttp) {
  TempDir xdg;
  Program p(xdg.path());
  ASSERT_NE(p.at.port, 0);
  write_file(xdg.path() / "brenu-orvanta" / "backups" / "text.db", "not a database");
  struct Case {
    std::string name, body;
    int status;
    std::string answer;
  };
  const Case cases[] = {
      {"list_backups", "{}", 200, "[]"},
      {"create_backup", R"({"input":{"name":""}})", 400, R"({"error_code":"FIELD_REQUIRED","field":"name"})"},
      {"create_backup", R"({"input":{}})", 400,
       R"("invalid args `input` for command `create_backup`: missing field `name`")"},
      {"create_backup", R"({"input":["a","b"]})", 400,
       R"("invalid args `input` for command `create_backup`: invalid length 2, expected fewer elements in array")"},
      {"create_backup", R"({"input":[]})", 400,
       R"("invalid args `input` for command `create_backup`: invalid length 0, expected struct BackupInput with 1 element")"},
      {"restore_backup", R"({"id":"../brenu-orvanta"})", 400, R"({"error_code":"BACKUP_NOT_FOUND"})"},
      {"restore_backup", R"({"id":"missing"})", 400, R"({"error_code":"BACKUP_NOT_FOUND"})"},
      {"restore_backup", R"({"id":"text"})", 400,
       R"({"details":{"reason":"not_sqlite"},"error_code":"VALIDATION_FAILED"})"},
      {"restore_backup", R"({"id":5})", 400,
       R"("invalid args `id` for command `restore_backup`: invalid type: integer `5`, expected a string")"},
      {"delete_backup", R"({"id":"a b"})", 400, R"({"error_code":"BACKUP_NOT_FOUND"})"},
      {"delete_backup", R"({"id":"text"})", 200, "null"},
  };
  for (const auto& c : cases) {
    Reply r = invoke(p.at, c.name, c.body);
    EXPECT_EQ(r.status, c.status) << c.name << " " << c.body;
    EXPECT_EQ(r.body, c.answer) << c.name << " " << c.body;
  }
  EXPECT_FALSE(fs::exists(xdg.path() / "brenu-orvanta" / "brenu-orvanta.db.pending"));
}

}  // namespace
}  // namespace orv
