// Blocked hours of every scope and locked hours of classes, teachers and classrooms through
// the command table: a replacement touches its own owner's rows only.
#include <string>
#include <vector>

#include "versions.h"

namespace orv {
namespace {

using test::create_args;
using test::fails;
using test::ok;

// Two versions, two of each owner, and a group of each class.
void make_school(test::School& school) {
  school.ok("create_schedule", create_args("A"));
  school.ok("create_schedule", create_args("B"));
  for (const char* name : {"9-A", "9-B"}) school.ok("create_class", std::string(R"({"input":{"name":")") + name + R"(","hours":[]}})");
  school.ok("create_teacher", R"({"input":{"name":"Ayşe","code":"AY"}})");
  school.ok("create_teacher", R"({"input":{"name":"Can","code":"CN"}})");
  school.ok("create_subject", R"({"input":{"name":"Matematik","code":"MAT","weekly_hours":2,"pattern":[]}})");
  school.ok("create_subject", R"({"input":{"name":"Fizik","code":"FİZ","weekly_hours":2,"pattern":[]}})");
  school.ok("create_classroom", R"({"input":{"name":"Lab","code":"L"}})");
  school.ok("create_classroom", R"({"input":{"name":"Spor","code":"S"}})");
  // Group 1 belongs to class 1 and group 2 to class 2, which the refusal of group 1 for class 2
  // depends on.
  school.sql(
      "INSERT INTO class_divisions (class_id, name) VALUES (1, 'Dil'), (2, 'Dil');\n"
      "INSERT INTO class_groups (division_id, name) VALUES (1, 'A'), (2, 'A');");
}

// The blocked hours of the version as "scope:hour/kind" in list order.
std::string blocked(test::School& school, int schedule_id = 1) {
  Json rows = school.ok_json("list_schedule_blocked_hours", "{\"scheduleId\":" + std::to_string(schedule_id) + "}");
  std::string out;
  for (const Json& r : rows) {
    // A null id is written as a dash, so the scope can be read off the text: hour 10 of teacher 1
    // with kind 0 is "c-s-t1g-:10/0 ".
    auto id = [&](const char* key) { return r[key].is_null() ? std::string("-") : std::to_string(r[key].get<int>()); };
    out += "c" + id("class_id") + "s" + id("subject_id") + "t" + id("teacher_id") + "g" + id("group_id") + ":" +
           std::to_string(r["hour"].get<int>()) + "/" + std::to_string(r["kind"].get<int>()) + " ";
  }
  return out;
}

// One way to own blocked hours. The label must be what blocked() prints for the ids in args, since
// the test builds its expected text from it.
struct Scope {
  const char* name;
  // Starts with a comma because set_args puts it directly after the scheduleId value; the school
  // scope has no keys and is empty.
  const char* args;  // the owner's keys
  const char* label;
};

const std::vector<Scope> kScopes = {
    {"school", "", "c-s-t-g-"},
    {"class", R"(,"classId":1)", "c1s-t-g-"},
    {"subject", R"(,"subjectId":1)", "c-s1t-g-"},
    {"class and subject", R"(,"classId":1,"subjectId":1)", "c1s1t-g-"},
    {"group", R"(,"classId":1,"subjectId":1,"groupId":1)", "c1s1t-g1"},
    {"teacher", R"(,"teacherId":1)", "c-s-t1g-"},
};

// The class scope with "[20]", "[]" and version 2 gives
// {"scheduleId":2,"classId":1,"hours":[20],"softHours":[]}. When no soft hours are passed, a JSON
// null is sent.
std::string set_args(const Scope& s, const std::string& hours, const std::string& soft = "null", int schedule = 1) {
  return "{\"scheduleId\":" + std::to_string(schedule) + s.args + ",\"hours\":" + hours + ",\"softHours\":" + soft + "}";
}

TEST(BlockedHours, EachScopeIsReplacedAloneAndTheOthersStay) {
  for (const Scope& target : kScopes) {
    SCOPED_TRACE(target.name);
    test::School school;
    make_school(school);
    // All six scopes hold hour 10, several of them on class 1 or subject 1. A delete that matched
    // class 1 without asking for a null subject would also take the class-and-subject and group
    // rows, and the text comparison would show it.
    for (const Scope& s : kScopes) school.ok("bulk_set_schedule_blocked_hours", set_args(s, "[10]"));
    school.ok("bulk_set_schedule_blocked_hours", set_args(target, "[20]", "[]", 2));
    const std::string before = blocked(school);
    // Hour 3 is named twice as hard and once as soft: it is stored once, with kind 0. Hour 4 is
    // only soft and gets kind 1. The answer lists the owner's new rows alone, by hour: 3/0, 4/1,
    // 105/0.
    const std::string answer = school.ok("bulk_set_schedule_blocked_hours", set_args(target, "[105,3,3]", "[4,3]"));
    Json rows = Json::parse(answer);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["hour"], 3);
    EXPECT_EQ(rows[0]["kind"], 0);
    EXPECT_EQ(rows[1]["hour"], 4);
    EXPECT_EQ(rows[1]["kind"], 1);
    EXPECT_EQ(rows[2]["hour"], 105);
    // The list keeps an owner's rows together in hour order, so the expected text is the old one
    // with this owner's single row exchanged for three at the same place.
    std::string expected = before;
    const std::string old_row = std::string(target.label) + ":10/0 ";
    const auto at = expected.find(old_row);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, old_row.size(),
                     std::string(target.label) + ":3/0 " + target.label + ":4/1 " + target.label + ":105/0 ");
    EXPECT_EQ(blocked(school), expected);
    EXPECT_EQ(blocked(school, 2), std::string(target.label) + ":20/0 ");
    EXPECT_EQ(school.ok("bulk_set_schedule_blocked_hours", set_args(target, "[]")), "[]");
  }
}

TEST(BlockedHours, TheListOrderAndTheRefusals) {
  test::School school;
  make_school(school);
  // Set in the reverse of the expected order, and with hours that fall as the list goes on (200,
  // 100, 0), so neither the order of writing nor the hour alone could give this result. A null
  // owner sorts before a set one.
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"classId":1,"hours":[0]})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"teacherId":2,"hours":[100]})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"hours":[200]})");
  const std::string kept = "c-s-t-g-:200/0 c-s-t2g-:100/0 c1s-t-g-:0/0 ";
  EXPECT_EQ(blocked(school), kept);

  struct Refusal {
    const char* args;
    const char* error;
  };
  // The scope is judged before the hours: class and teacher together with hour 700 is a teacher_id
  // failure, and a bad scope is refused even with an empty list. A group needs both its class and
  // its subject and must belong to that class. Hours run from 0 to 699. A missing version or class
  // shows up as FK_VIOLATION, without a field.
  for (const Refusal& r : std::vector<Refusal>{
           {R"({"scheduleId":1,"classId":1,"teacherId":1,"hours":[700]})", "VALIDATION_FAILED/teacher_id"},
           {R"({"scheduleId":1,"subjectId":1,"teacherId":1,"groupId":1,"hours":[]})", "VALIDATION_FAILED/teacher_id"},
           {R"({"scheduleId":1,"teacherId":1,"groupId":1,"hours":[]})", "VALIDATION_FAILED/group_id"},
           {R"({"scheduleId":1,"classId":1,"groupId":1,"hours":[]})", "VALIDATION_FAILED/group_id"},
           {R"({"scheduleId":1,"subjectId":1,"groupId":1,"hours":[]})", "VALIDATION_FAILED/group_id"},
           {R"({"scheduleId":1,"classId":2,"subjectId":1,"groupId":1,"hours":[1]})", "VALIDATION_FAILED/group_id"},
           {R"({"scheduleId":1,"classId":1,"subjectId":1,"groupId":9,"hours":[1]})", "VALIDATION_FAILED/group_id"},
           {R"({"scheduleId":1,"classId":1,"hours":[1,700]})", "HOUR_OUT_OF_RANGE/hour"},
           {R"({"scheduleId":1,"classId":1,"hours":[1],"softHours":[-1]})", "HOUR_OUT_OF_RANGE/hour"},
           {R"({"scheduleId":9,"hours":[1]})", "FK_VIOLATION"},
           {R"({"scheduleId":1,"classId":9,"hours":[1]})", "FK_VIOLATION"},
       }) {
    test::Answer a = school.call("bulk_set_schedule_blocked_hours", r.args);
    Json j = Json::parse(a.json);
    std::string got = j.value("error_code", std::string("?")) + (j.contains("field") ? "/" + j["field"].get<std::string>() : "");
    EXPECT_EQ(got, r.error) << r.args;
  }
  EXPECT_EQ(blocked(school), kept);
  // No row is written for an empty list, so no foreign key is broken and a missing version is not
  // an error, unlike the same call with hour 1 above.
  EXPECT_EQ(school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":9,"hours":[]})"), "[]");

  // A deleted group takes its rows and leaves its class's class-and-subject rows.
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"classId":1,"subjectId":1,"hours":[5]})");
  school.ok("bulk_set_schedule_blocked_hours", R"({"scheduleId":1,"classId":1,"subjectId":1,"groupId":1,"hours":[6]})");
  // Were group_id set to null instead, hour 6 would turn into an hour of the whole class and
  // subject.
  school.sql("DELETE FROM class_groups WHERE id = 1");
  EXPECT_EQ(blocked(school), kept + "c1s1t-g-:5/0 ");
}

// One kind of lock with its commands. The owner goes in as owner_arg (classId) and comes back in
// the rows as owner_key (class_id).
struct LockKind {
  const char* name;
  const char* list;
  const char* set;
  const char* owner_arg;
  const char* owner_key;
};

const std::vector<LockKind> kLocks = {
    {"class", "list_schedule_class_locks", "bulk_set_schedule_class_locks", "classId", "class_id"},
    {"teacher", "list_schedule_teacher_locks", "bulk_set_schedule_teacher_locks", "teacherId", "teacher_id"},
    {"classroom", "list_schedule_classroom_locks", "bulk_set_schedule_classroom_locks", "classroomId", "classroom_id"},
};

std::string lock_args(const LockKind& k, int owner, const std::string& hours, int schedule = 1) {
  return "{\"scheduleId\":" + std::to_string(schedule) + ",\"" + k.owner_arg + "\":" + std::to_string(owner) +
         ",\"hours\":" + hours + "}";
}

// The version's locks of every kind as "kind owner:hour" in list order.
std::string locks(test::School& school, int schedule = 1) {
  std::string out;
  for (const LockKind& k : kLocks) {
    Json rows = school.ok_json(k.list, "{\"scheduleId\":" + std::to_string(schedule) + "}");
    for (const Json& r : rows)
      out += std::string(k.name) + " " + std::to_string(r[k.owner_key].get<int>()) + ":" +
             std::to_string(r["hour"].get<int>()) + " ";
  }
  return out;
}

TEST(LockedHours, EachOwnerIsReplacedAloneAndTheOthersStay) {
  for (const LockKind& target : kLocks) {
    SCOPED_TRACE(target.name);
    test::School school;
    make_school(school);
    // Owner 2 and version 2 are there to be left alone. Hours 300 and 5 are sent in falling order,
    // while the text searched for below has 5 before 300.
    for (const LockKind& k : kLocks) {
      school.ok(k.set, lock_args(k, 2, "[101]"));
      school.ok(k.set, lock_args(k, 1, "[300,5]"));
      school.ok(k.set, lock_args(k, 1, "[7]", 2));
    }
    const std::string others = locks(school);
    Json rows = school.ok_json(target.set, lock_args(target, 1, "[105,3,3,699]"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["hour"], 3);
    EXPECT_EQ(rows[2]["hour"], 699);
    EXPECT_LT(rows[1]["id"].get<int>(), rows[0]["id"].get<int>());  // 105 was named first
    std::string expected = others;
    const std::string old_rows = std::string(target.name) + " 1:5 " + target.name + " 1:300 ";
    expected.replace(expected.find(old_rows), old_rows.size(),
                     std::string(target.name) + " 1:3 " + target.name + " 1:105 " + target.name + " 1:699 ");
    EXPECT_EQ(locks(school), expected);
    EXPECT_EQ(locks(school, 2), "class 1:7 teacher 1:7 classroom 1:7 ");

    // Refusals change nothing; an empty list removes the owner's locks.
    EXPECT_EQ(school.call(target.set, lock_args(target, 1, "[3,700]")).json,
              R"({"error_code":"HOUR_OUT_OF_RANGE","field":"hour"})");
    EXPECT_EQ(school.call(target.set, lock_args(target, 1, "[-1]")).json,
              R"({"error_code":"HOUR_OUT_OF_RANGE","field":"hour"})");
    // Owner 9 and version 9 do not exist; with an hour to write that breaks a foreign key, while
    // the empty list further down writes nothing and answers [].
    EXPECT_EQ(school.call(target.set, lock_args(target, 9, "[1]")).json, R"({"error_code":"FK_VIOLATION"})");
    EXPECT_EQ(school.call(target.set, lock_args(target, 1, "[1]", 9)).json, R"({"error_code":"FK_VIOLATION"})");
    EXPECT_EQ(locks(school), expected);
    EXPECT_EQ(school.ok(target.set, lock_args(target, 9, "[]", 9)), "[]");
    EXPECT_EQ(school.ok(target.set, lock_args(target, 1, "[]")), "[]");
    EXPECT_EQ(school.ok(target.list, R"({"scheduleId":9})"), "[]");
  }
}

TEST(LockedHours, ASecondSetWritesNewRows) {
  test::School school;
  make_school(school);
  Json first = school.ok_json("bulk_set_schedule_teacher_locks", R"({"scheduleId":1,"teacherId":1,"hours":[3,4]})");
  Json second = school.ok_json("bulk_set_schedule_teacher_locks", R"({"scheduleId":1,"teacherId":1,"hours":[3,4]})");
  EXPECT_EQ(second[0]["hour"], 3);
  // Compares the new row of hour 3 with the old row of hour 4: even for equal hours a set deletes
  // the rows and writes new ones, so a lock's id does not outlast the next set of its owner.
  EXPECT_GT(second[0]["id"].get<int>(), first[1]["id"].get<int>());
  school.sql("DELETE FROM teachers WHERE id = 1");
  EXPECT_EQ(school.ok("list_schedule_teacher_locks", R"({"scheduleId":1})"), "[]");
}

}  // namespace
}  // namespace orv
