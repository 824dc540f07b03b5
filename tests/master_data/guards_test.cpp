// The checks that guard a write run inside its write transaction: a writer that commits
// while the command waits for the write lock is seen by the check.
#include <chrono>
#include <thread>

#include "school.h"

namespace orv {
namespace {

struct Interleaving {
  const char* name;
  const char* command;
  const char* args;
  // Committed by another writer while the command waits for the write lock.
  const char* meanwhile;
  const char* code;
  const char* field;
  // A query of one number and what it gives afterwards: nothing of the command was written.
  const char* check;
  std::int64_t expected;
};

TEST(Guards, SeeWhatAnotherWriterCommittedBeforeTheWrite) {
  const Interleaving cases[] = {
      {"a new class with an hour that leaves the week", "create_class", R"({"input":["9-B",[407]]})",
       "DELETE FROM school_hours WHERE hour = 407", "HOUR_NOT_IN_SCHOOL_HOURS", "hour",
       "SELECT COUNT(*) FROM classes", 1},
      {"new classes with an hour that leaves the week", "create_classes_bulk", R"({"inputs":[["9-B",[0]],["9-C",[407]]]})",
       "DELETE FROM school_hours WHERE hour = 407", "HOUR_NOT_IN_SCHOOL_HOURS", "hour",
       "SELECT COUNT(*) FROM classes", 1},
      {"a class updated with an hour that leaves the week", "update_class", R"({"id":1,"input":["9-A",[407]]})",
       "DELETE FROM school_hours WHERE hour = 407", "HOUR_NOT_IN_SCHOOL_HOURS", "hour",
       "SELECT COUNT(*) FROM class_hours WHERE hour = 0", 1},
      {"class hours with an hour that leaves the week", "set_class_hours", R"({"classId":1,"hours":[407]})",
       "DELETE FROM school_hours WHERE hour = 407", "HOUR_NOT_IN_SCHOOL_HOURS", "hour",
       "SELECT COUNT(*) FROM class_hours WHERE hour = 0", 1},
      {"a new teacher for a class that another teacher took", "create_teacher", R"({"input":["Ali","AL",1]})",
       "INSERT INTO teachers (name, code, homeroom_class_id) VALUES ('Can', 'CN', 1)",
       "CLASS_ALREADY_HAS_HOMEROOM_TEACHER", "homeroom_class_id", "SELECT COUNT(*) FROM teachers", 1},
      {"a teacher moved to a class that another teacher took", "update_teacher",
       R"({"id":1,"input":["Ayşe","AY",1]})",
       "INSERT INTO teachers (name, code, homeroom_class_id) VALUES ('Can', 'CN', 1)",
       "CLASS_ALREADY_HAS_HOMEROOM_TEACHER", "homeroom_class_id",
       "SELECT COUNT(*) FROM teachers WHERE homeroom_class_id IS NULL AND id = 1", 1},
      {"a homeroom class deleted meanwhile", "create_teacher", R"({"input":["Ali","AL",1]})",
       "DELETE FROM classes WHERE id = 1", "FK_VIOLATION", "homeroom_class_id",
       "SELECT COUNT(*) FROM teachers", 0},
  };
  for (const Interleaving& c : cases) {
    SCOPED_TRACE(c.name);
    test::School school;
    school.ok("create_class", R"({"input":["9-A",[0]]})");
    if (std::string_view(c.command) == "update_teacher") school.ok("create_teacher", R"({"input":["Ayşe","AY"]})");

    auto other = db::begin_immediate(school.pool());
    ASSERT_TRUE(other.ok());
    auto answer = school.start(c.command, c.args);
    // Once the command queues behind the other writer, its check can only run after that
    // writer's commit. Either way the check must see the other writer's rows.
    test::eventually([&] { return school.pool().waiting_writers() != 0; });
    ASSERT_TRUE(other->exec(c.meanwhile).ok());
    ASSERT_TRUE(other->commit().ok());

    test::Answer a = answer.get();
    EXPECT_EQ(a.kind, test::Answer::Rejected);
    EXPECT_EQ(a.json, std::string(R"({"error_code":")") + c.code + R"(","field":")" + c.field + "\"}");
    EXPECT_EQ(school.count(c.check), c.expected);
  }
}

}  // namespace
}  // namespace orv
