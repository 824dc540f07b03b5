// Many clients writing at once through the real dispatcher: every write gets its turn and
// none is refused for a lock held by the program's own writers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"

namespace orv::test {
namespace {

constexpr int kClients = 32;
constexpr int kRounds = 15;
constexpr int kPlacedHours = 10;

// Each client works on a class of its own (ids 101 on), with room for its lessons, so
// that no write of one client can be refused because of another's. Each class has four
// placed lessons, so that a copy of the version writes a few thousand rows while the
// short writes of the others wait.
std::string own_classes() {
  std::string sql;
  for (int c = 0; c < kClients; ++c) {
    const std::string id = std::to_string(101 + c);
    sql += "INSERT INTO classes (id, name) VALUES (" + id + ", 'K" + id + "');\n";
    sql += "INSERT INTO class_hours (class_id, hour) SELECT " + id + ", hour FROM class_hours WHERE class_id = 1;\n";
    sql += "INSERT INTO class_subjects (class_id, subject_id) VALUES (" + id + ", 1), (" + id + ", 2), (" + id +
           ", 3), (" + id + ", 4);\n";
  }
  sql +=
      "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour)\n"
      "  WITH RECURSIVE h(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM h WHERE x < " + std::to_string(kPlacedHours - 1) +
      ")\n"
      "  SELECT 1, cs.id, x FROM h, class_subjects cs WHERE cs.class_id > 100;\n";
  return sql;
}

// A short busy timeout stands in for the 5 s one, set on every connection the pool will
// lend (it opens no more than these): a writer that had to wait at SQLite's lock for a
// writer of this same program would then fail with "database is locked".
void shorten_busy_timeout(db::DbPool& pool) {
  std::vector<db::PooledConn> all;
  for (std::size_t i = 0; i < db::DbPool::Options{}.max_connections; ++i) {
    auto conn = pool.acquire();
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->exec("PRAGMA busy_timeout = 20").ok());
    all.push_back(std::move(*conn));
  }
}

class Client {
 public:
  Client(LessonSchool& school, int index) : school_(school), index_(index), class_id_(std::to_string(101 + index)) {}

  // One round of the writes the screens make: a lesson created, saved and deleted; a
  // class group created and renamed (one statement each, in autocommit) and deleted; a
  // version's locks set; and a version copied with everything and deleted again.
  void round(int r) {
    const std::string tag = std::to_string(index_) + "-" + std::to_string(r);
    if (auto lesson = id_of("create_class_subject", R"({"input":{"class_id":)" + class_id_ + R"(,"subject_id":5}})")) {
      write("save_lesson", R"({"input":{"id":)" + *lesson + R"(,"class_id":)" + class_id_ +
                               R"(,"subject_id":5,"teacher_ids":[)" + std::to_string(1 + index_ % 3) + "]}}");
      write("delete_class_subject", R"({"id":)" + *lesson + "}");
    }
    if (auto group = id_of("create_class_group", R"({"input":{"division_id":1,"name":"G)" + tag + "\"}}")) {
      write("update_class_group", R"({"id":)" + *group + R"(,"input":{"division_id":1,"name":"H)" + tag + "\"}}");
      write("delete_class_group", R"({"id":)" + *group + "}");
    }
    write("bulk_set_schedule_class_locks",
          R"({"scheduleId":1,"classId":)" + class_id_ + R"(,"hours":[)" + std::to_string(r % 30) + "]}");
    const std::string copy_args =
        R"({"id":1,"input":{"name":"V)" + tag + R"(","copy_assignments":true,"copy_locks":true,"copy_configs":true}})";
    if (auto copy = id_of("copy_schedule", copy_args)) write("delete_schedule", R"({"id":)" + *copy + "}");
  }

  const std::vector<std::string>& refusals() const { return refusals_; }
  int writes() const { return writes_; }

 private:
  Answer write(const std::string& command, const std::string& args) {
    Answer a = school_.call(command, args);
    ++writes_;
    if (a.kind != Answer::Resolved) refusals_.push_back(command + " " + args + " -> " + a.json);
    return a;
  }

  std::optional<std::string> id_of(const std::string& command, const std::string& args) {
    Answer a = write(command, args);
    if (a.kind != Answer::Resolved) return std::nullopt;
    return std::to_string(Json::parse(a.json).value("id", std::int64_t{-1}));
  }

  LessonSchool& school_;
  int index_;
  std::string class_id_;
  std::vector<std::string> refusals_;
  int writes_ = 0;
};

TEST(ConcurrentWrites, ThirtyTwoClientsWritingAtOnceAreAllServed) {
  LessonSchool school(kClients);
  school.ok("create_schedule", R"({"input":{"name":"Ana","effective_from":null,"effective_to":null}})");
  school.sql(own_classes());
  shorten_busy_timeout(school.pool());

  std::vector<Client> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) clients.emplace_back(school, c);
  std::vector<std::thread> threads;
  for (Client& client : clients)
    threads.emplace_back([&client] {
      for (int r = 0; r < kRounds; ++r) client.round(r);
    });
  for (std::thread& t : threads) t.join();

  int writes = 0;
  std::vector<std::string> refusals;
  for (const Client& client : clients) {
    writes += client.writes();
    refusals.insert(refusals.end(), client.refusals().begin(), client.refusals().end());
  }
  EXPECT_EQ(writes, kClients * kRounds * 9);
  EXPECT_EQ(refusals.size(), 0u) << "of " << writes << " writes, the first refused: "
                                << (refusals.empty() ? "" : refusals.front());
  // Every client's own rows are gone again and its lock is the last one it set.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM class_subjects WHERE class_id > 100"), kClients * 4);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedules"), 1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM schedule_class_locks WHERE schedule_id = 1 AND class_id > 100"),
            kClients);
}

}  // namespace
}  // namespace orv::test
