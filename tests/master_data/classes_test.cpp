// Classes and their hours through the command table. The school week is the seeded one:
// days 0..4, periods 0..7 (hours 0..7, 100..107, ..., 400..407).
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

// The class as the commands should answer it. The defaults describe a class without hours and
// without a saved position. Hours and order are JSON text, so the order can be null or a number,
// and the hours must be written ascending, as the answer gives them. There is no updated_at here,
// though get_class does return one, which the last test reads through ok_json.
std::string school_class(int id, const std::string& name, const std::string& hours = "[]",
                         const std::string& order = "null") {
  // The parts are joined without escaping, so a name with a quote or a backslash would give broken
  // JSON.
  return "{\"id\":" + std::to_string(id) + ",\"name\":\"" + name + "\",\"hours\":" + hours +
         ",\"sort_order\":" + order + "}";
}

// The object form of the input. The hours are passed on as written, so a case can send them
// unsorted, repeated or out of range.
std::string input(const std::string& name, const std::string& hours = "[]") {
  return R"({"input":{"name":")" + name + R"(","hours":)" + hours + "}}";
}

// Each case starts with no classes, so the first one it creates has id 1.
TEST(Classes, CreateAndItsRefusals) {
  // The refusals fix the order of the checks: the name, then the range of every hour, then the
  // school week. For [699,700] the answer is the range error although 699 comes first and is not
  // in the week either. A repeated hour such as [5,5] gets the school week error even though 5 is
  // in the week. The twelve Turkish letters take 24 bytes in UTF-8, so the limit must count
  // characters. After the order [2,1] the largest position is 2, and the next class gets 3.
  test::run_cases({
      {"hours come back ascending",
       {ok("create_class", input("9-A", "[304,0,101]"), school_class(1, "9-A", "[0,101,304]")),
        ok("get_class", R"({"id":1})", school_class(1, "9-A", "[0,101,304]"))}},
      {"the array form", {ok("create_class", R"({"input":["9-B",[2]]})", school_class(1, "9-B", "[2]"))}},
      {"twelve Turkish letters are twelve characters",
       {ok("create_class", input("ÇĞİÖŞÜçğıöşü"), school_class(1, "ÇĞİÖŞÜçğıöşü")),
        fails("create_class", input("ÇĞİÖŞÜçğıöşüx"), "FIELD_TOO_LONG", "name"),
        fails("create_class", input(""), "FIELD_REQUIRED", "name")}},
      {"names are stored exactly and unique by exact text",
       {ok("create_class", input("   "), school_class(1, "   ")), ok("create_class", input("9-A")),
        ok("create_class", input("9-a"), school_class(3, "9-a")), fails("create_class", input("9-A"), "DUPLICATE")}},
      {"every hour's range is tested before the school week",
       {fails("create_class", input("9-A", "[700]"), "HOUR_OUT_OF_RANGE", "hour"),
        fails("create_class", input("9-A", "[-1]"), "HOUR_OUT_OF_RANGE", "hour"),
        fails("create_class", input("9-A", "[699,700]"), "HOUR_OUT_OF_RANGE", "hour"),
        fails("create_class", input("9-A", "[8]"), "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
        fails("create_class", input("9-A", "[5,5]"), "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
        fails("create_class", input("", "[700]"), "FIELD_REQUIRED", "name"),
        ok("list_classes", "{}", "[]")}},
      {"a new class takes no position until some class has one",
       {ok("create_class", input("B")), ok("create_class", input("A")),
        ok("set_class_order", R"({"ids":[2,1]})", "null"),
        ok("create_class", input("C"), school_class(3, "C", "[]", "3"))}},
      {"hours must be a list",
       {{"create_class", R"({"input":{"name":"A"}})", test::Answer::Rejected,
         R"("invalid args `input` for command `create_class`: missing field `hours`")"}}},
  });
}

// A bulk create stores all of its inputs or none, which the cases show by listing the classes
// after a refusal.
TEST(Classes, BulkCreate) {
  // Two cases tell the order of work. With ["A",[8]] before an empty name the hour error wins, so
  // one input is checked in full before the next. With class A already stored, the inputs A and B
  // at hour 700 give the range error and not DUPLICATE, so B is checked before A is inserted. When
  // one class has position 1, two new ones get 2 and 3.
  test::run_cases({
      {"the new classes in input order",
       {ok("create_classes_bulk", R"({"inputs":[["10-A",[1,0]],{"name":"9-A","hours":[]}]})",
           "[" + school_class(1, "10-A", "[0,1]") + "," + school_class(2, "9-A") + "]")}},
      {"an empty list", {ok("create_classes_bulk", R"({"inputs":[]})", "[]")}},
      {"a third input with an empty name stores none",
       {fails("create_classes_bulk", R"({"inputs":[["A",[0]],["B",[1]],["",[]]]})", "FIELD_REQUIRED", "name"),
        ok("list_classes", "{}", "[]")}},
      {"two inputs of one name store none",
       {fails("create_classes_bulk", R"({"inputs":[["A",[0]],["A",[1]]]})", "DUPLICATE"),
        ok("list_classes", "{}", "[]")}},
      {"the checks of one input come before those of the next",
       {fails("create_classes_bulk", R"({"inputs":[["A",[8]],["",[]]]})", "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
        fails("create_classes_bulk", R"({"inputs":[["A",[0]],["",[]]]})", "FIELD_REQUIRED", "name")}},
      {"every input is checked before the first insert",
       {ok("create_class", input("A")),
        fails("create_classes_bulk", R"({"inputs":[["A",[]],["B",[700]]]})", "HOUR_OUT_OF_RANGE", "hour")}},
      {"positions count on from the largest",
       {ok("create_class", input("A")), ok("set_class_order", R"({"ids":[1]})"),
        ok("create_classes_bulk", R"({"inputs":[["B",[]],["C",[]]]})",
           "[" + school_class(2, "B", "[]", "2") + "," + school_class(3, "C", "[]", "3") + "]")}},
  });
}

// The list after the cases is the set-up, run before each of them: class 1 is 9-A with hours 0 and
// 1, class 2 is 9-B with hour 1.
TEST(Classes, UpdateDeleteAndOrder) {
  // In the sorted case the new ids are 3 for 10-A, 4 for 11-A, 5 for Ç-1 and 6 for C-1. The list
  // puts 6 before 5 because C precedes Ç in the Turkish alphabet, and 9-A before 10-A because 9 is
  // less than 10. The three refused orders each break the rule differently: [1] leaves a class
  // out, [1,1] has the right length but repeats one, and [1,2,3] names a class that does not
  // exist. The null sort_order read afterwards shows that no position was written.
  test::run_cases(
      {
          {"a rename replaces the hours as a whole",
           {ok("update_class", R"({"id":1,"input":{"name":"9-C","hours":[400,2]}})", school_class(1, "9-C", "[2,400]"))}},
          {"renaming a class to its own name succeeds",
           {ok("update_class", R"({"id":1,"input":{"name":"9-A","hours":[]}})", school_class(1, "9-A"))}},
          {"another class's name: the class keeps its name and hours",
           {fails("update_class", R"({"id":2,"input":{"name":"9-A","hours":[5]}})", "DUPLICATE"),
            ok("get_class", R"({"id":2})", school_class(2, "9-B", "[1]"))}},
          {"a missing id: the input's error first, then NOT_FOUND",
           {fails("update_class", R"({"id":9,"input":{"name":"","hours":[]}})", "FIELD_REQUIRED", "name"),
            fails("update_class", R"({"id":9,"input":{"name":"X","hours":[9]}})", "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
            fails("update_class", R"({"id":9,"input":{"name":"X","hours":[]}})", "NOT_FOUND"),
            fails("get_class", R"({"id":9})", "NOT_FOUND"), fails("delete_class", R"({"id":9})", "NOT_FOUND")}},
          {"a deleted class is gone",
           {ok("delete_class", R"({"id":1})", "null"), fails("get_class", R"({"id":1})", "NOT_FOUND"),
            ok("list_classes", "{}", "[" + school_class(2, "9-B", "[1]") + "]")}},
          {"classes by number value: 9-A before 10-A",
           {ok("create_classes_bulk", R"({"inputs":[["10-A",[]],["11-A",[]],["Ç-1",[]],["C-1",[]]]})"),
            ok("list_classes", "{}",
               "[" + school_class(1, "9-A", "[0,1]") + "," + school_class(2, "9-B", "[1]") + "," +
                   school_class(3, "10-A") + "," + school_class(4, "11-A") + "," + school_class(6, "C-1") + "," +
                   school_class(5, "Ç-1") + "]")}},
          {"a saved order comes before the names",
           {ok("set_class_order", R"({"ids":[2,1]})", "null"),
            ok("list_classes", "{}",
               "[" + school_class(2, "9-B", "[1]", "1") + "," + school_class(1, "9-A", "[0,1]", "2") + "]")}},
          {"the ids must be every class's exactly once",
           {fails("set_class_order", R"({"ids":[1]})", "VALIDATION_FAILED", "ids"),
            fails("set_class_order", R"({"ids":[1,1]})", "VALIDATION_FAILED", "ids"),
            fails("set_class_order", R"({"ids":[1,2,3]})", "VALIDATION_FAILED", "ids"),
            ok("get_class", R"({"id":1})", school_class(1, "9-A", "[0,1]"))}},
      },
      {ok("create_class", input("9-A", "[1,0]")), ok("create_class", input("9-B", "[1]"))});

  // This stands apart because the set-up above would create two classes. With none stored, an
  // empty list does name every class exactly once.
  test::run_cases({{"no classes", {ok("list_classes", "{}", "[]"), ok("set_class_order", R"({"ids":[]})", "null")}}});
}

// Every case starts from class 1 with hours 0 and 1, so a refused call must leave [0,1] behind.
TEST(ClassHours, SetReplacesTheHoursOfOneClass) {
  // For the missing class 9 the errors come in turn: 700 fails the range, 8 fails the school week,
  // and only the valid hour 2 gets as far as NOT_FOUND. In the last case the class has 406 and 407
  // when the week becomes 0, 1, 406 and 408: 407 is removed, 406 stays, and 408 is not given to
  // the class until it is set.
  test::run_cases(
      {
          {"the answer is ascending",
           {ok("set_class_hours", R"({"classId":1,"hours":[203,1,100]})", "[1,100,203]"),
            ok("get_class", R"({"id":1})", school_class(1, "9-A", "[1,100,203]"))}},
          {"an empty list removes every hour",
           {ok("set_class_hours", R"({"classId":1,"hours":[]})", "[]"),
            ok("get_class", R"({"id":1})", school_class(1, "9-A"))}},
          {"a repeated hour changes nothing",
           {fails("set_class_hours", R"({"classId":1,"hours":[5,5]})", "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
            ok("get_class", R"({"id":1})", school_class(1, "9-A", "[0,1]"))}},
          {"the hours are tested before the class",
           {fails("set_class_hours", R"({"classId":9,"hours":[700]})", "HOUR_OUT_OF_RANGE", "hour"),
            fails("set_class_hours", R"({"classId":9,"hours":[8]})", "HOUR_NOT_IN_SCHOOL_HOURS", "hour"),
            fails("set_class_hours", R"({"classId":9,"hours":[2]})", "NOT_FOUND"),
            fails("set_class_hours", R"({"classId":1,"hours":[-1]})", "HOUR_OUT_OF_RANGE", "hour")}},
          {"the class id is sent as classId",
           {{"set_class_hours", R"({"class_id":1,"hours":[]})", test::Answer::Rejected,
             R"("invalid args `classId` for command `set_class_hours`: command set_class_hours missing required key classId")"}}},
          {"the school week removes hours that leave it and adds none",
           {ok("set_class_hours", R"({"classId":1,"hours":[406,407]})"),
            ok("update_school_hours", R"({"hours":[0,1,406,408]})", R"({"hours":[0,1,406,408]})"),
            ok("get_class", R"({"id":1})", school_class(1, "9-A", "[406]")),
            ok("set_class_hours", R"({"classId":1,"hours":[408]})", "[408]")}},
      },
      {ok("create_class", input("9-A", "[0,1]"))});
}

TEST(ClassHours, LeaveTheClassRowAlone) {
  test::School school;
  school.ok("create_class", input("9-A", "[0]"));
  // The stamp is moved to the year 2000, so any renewal shows at once and the test need not wait
  // for the clock to advance.
  school.backdate("classes");
  school.ok("set_class_hours", R"({"classId":1,"hours":[1,2]})");
  // The hours are kept in a table of their own, and setting them leaves the stamp of the class as
  // it was.
  EXPECT_EQ(school.ok_json("get_class", R"({"id":1})")["updated_at"], "2000-01-01T00:00:00.000Z");
  // The name is the one the class already has, so the new stamp does not depend on a rename.
  school.ok("update_class", R"({"id":1,"input":{"name":"9-A","hours":[]}})");
  EXPECT_NE(school.ok_json("get_class", R"({"id":1})")["updated_at"], "2000-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace orv
