// Divisions, groups and parallel links through the dispatcher: each command's refusals
// with code and field, and what a delete takes with it.
#include <gtest/gtest.h>

#include "lessons/fixture.h"

namespace orv::test {
namespace {

// Builds a name of n letters that each take two bytes in UTF-8. This tells a limit in characters
// from one in bytes: turkish(50) is 100 bytes and must pass as a division name, while turkish(51)
// must fail. For group names the same border lies between 30 and 31.
std::string turkish(std::size_t n) {
  std::string s;
  // The letter is appended as a string, because its two bytes do not fit in one char.
  for (std::size_t i = 0; i < n; ++i) s += "ş";
  return s;
}

// The steps of a case run in order on the same data, so a later step can check what an earlier one
// left: group 2 is deleted once, and the second delete finds nothing. Each case starts from the
// seeded school again, which is why several of them expect the first new division to be number 3.
// A refused create is followed by a list that must be "[]", proving that neither the division nor
// its earlier groups were stored.
TEST(ClassDivisions, CommandCases) {
  // Names are trimmed before they are checked and compared, so "A" and " A" collide, but case
  // counts, so "a" and "A" may stand together. A division name is unique within its class, a group
  // name within its division. The name is checked before the row is looked up: renaming division
  // 99 to "" gives FIELD_REQUIRED, to "X" NOT_FOUND. An update changes the name alone; another
  // class_id, division_id or group_names in the input has no effect.
  const std::vector<Case> cases = {
      {"create trims names and keeps the group order",
       {ok("create_class_division", R"({"input":{"class_id":2,"name":" \tDil\u00a0","group_names":["B "," A"]}})",
           R"({"id":3,"class_id":2,"name":"Dil","groups":[{"id":5,"division_id":3,"name":"B"},{"id":6,"division_id":3,"name":"A"}]})"),
        ok("list_class_divisions", R"({"classId":2})",
           R"([{"id":3,"class_id":2,"name":"Dil","groups":[{"id":5,"division_id":3,"name":"B"},{"id":6,"division_id":3,"name":"A"}]}])")}},
      {"create without groups",
       {ok("create_class_division", R"({"input":{"class_id":2,"name":"Seçmeli"}})",
           R"({"id":3,"class_id":2,"name":"Seçmeli","groups":[]})")}},
      {"names at their limits in Turkish letters",
       {ok("create_class_division",
           R"({"input":{"class_id":2,"name":")" + turkish(50) + R"(","group_names":[")" + turkish(30) + R"("]}})")}},
      {"division name too long",
       {fails("create_class_division", R"({"input":{"class_id":2,"name":")" + turkish(51) + R"("}})",
              "FIELD_TOO_LONG", "name")}},
      {"blank division name", {fails("create_class_division", R"({"input":{"class_id":2,"name":" "}})", "FIELD_REQUIRED", "name")}},
      {"a later group name too long stores nothing",
       {fails("create_class_division",
              R"({"input":{"class_id":2,"name":"Dil","group_names":["A","B",")" + turkish(31) + R"("]}})",
              "FIELD_TOO_LONG", "group_names"),
        ok("list_class_divisions", R"({"classId":2})", "[]")}},
      {"blank group name", {fails("create_class_division", R"({"input":{"class_id":2,"name":"Dil","group_names":[""]}})", "FIELD_REQUIRED", "group_names")}},
      {"group names equal after trimming",
       {fails("create_class_division", R"({"input":{"class_id":2,"name":"Dil","group_names":["A"," A"]}})", "DUPLICATE"),
        ok("list_class_divisions", R"({"classId":2})", "[]")}},
      {"names differing in case are different",
       {ok("create_class_division", R"({"input":{"class_id":1,"name":"dil","group_names":["a","A"]}})")}},
      {"division name taken in the class", {fails("create_class_division", R"({"input":{"class_id":1,"name":"Dil"}})", "DUPLICATE")}},
      {"no such class", {fails("create_class_division", R"({"input":{"class_id":99,"name":"Dil"}})", "FK_VIOLATION")}},
      {"rename only: class and groups stay",
       {ok("update_class_division", R"({"id":1,"input":{"class_id":2,"name":"Yabancı Dil","group_names":["X"]}})",
           R"({"id":1,"class_id":1,"name":"Yabancı Dil","groups":[{"id":1,"division_id":1,"name":"A"},{"id":2,"division_id":1,"name":"B"}]})")}},
      {"rename checks the name first",
       {fails("update_class_division", R"({"id":99,"input":{"class_id":1,"name":""}})", "FIELD_REQUIRED", "name"),
        fails("update_class_division", R"({"id":99,"input":{"class_id":1,"name":"X"}})", "NOT_FOUND"),
        fails("update_class_division", R"({"id":2,"input":{"class_id":1,"name":"Dil"}})", "DUPLICATE")}},
      {"get and delete of a missing division",
       {fails("get_class_division", R"({"id":99})", "NOT_FOUND"), fails("delete_class_division", R"({"id":99})", "NOT_FOUND")}},
      {"list of every class, by class then id",
       {ok("create_class_division", R"({"input":{"class_id":2,"name":"Z"}})"),
        ok("create_class_division", R"({"input":{"class_id":1,"name":"Y"}})"),
        ok("list_class_divisions", R"({"classId":null})",
           R"([{"id":1,"class_id":1,"name":"Dil","groups":[{"id":1,"division_id":1,"name":"A"},{"id":2,"division_id":1,"name":"B"}]},)"
           R"({"id":2,"class_id":1,"name":"Lab","groups":[{"id":3,"division_id":2,"name":"G"},{"id":4,"division_id":2,"name":"H"}]},)"
           R"({"id":4,"class_id":1,"name":"Y","groups":[]},{"id":3,"class_id":2,"name":"Z","groups":[]}])"),
        ok("list_class_divisions", R"({"classId":42})", "[]")}},
      {"group commands",
       {ok("create_class_group", R"({"input":{"division_id":1,"name":"  C  "}})", R"({"id":5,"division_id":1,"name":"C"})"),
        ok("create_class_group", R"({"input":{"division_id":2,"name":"C"}})"),
        ok("create_class_group", R"({"input":{"division_id":1,"name":"c"}})"),
        fails("create_class_group", R"({"input":{"division_id":1,"name":"C"}})", "DUPLICATE"),
        fails("create_class_group", R"({"input":{"division_id":99,"name":"C"}})", "FK_VIOLATION"),
        fails("create_class_group", R"({"input":{"division_id":1,"name":"\t"}})", "FIELD_REQUIRED", "name"),
        fails("create_class_group", R"({"input":{"division_id":1,"name":")" + turkish(31) + R"("}})", "FIELD_TOO_LONG", "name"),
        ok("update_class_group", R"({"id":1,"input":{"division_id":2,"name":"A1"}})", R"({"id":1,"division_id":1,"name":"A1"})"),
        fails("update_class_group", R"({"id":1,"input":{"division_id":1,"name":"B"}})", "DUPLICATE"),
        fails("update_class_group", R"({"id":99,"input":{"division_id":1,"name":""}})", "FIELD_REQUIRED", "name"),
        fails("update_class_group", R"({"id":99,"input":{"division_id":1,"name":"Q"}})", "NOT_FOUND"),
        ok("delete_class_group", R"({"id":2})", "null"),
        fails("delete_class_group", R"({"id":2})", "NOT_FOUND")}},
  };
  // The expected ids rest on the fixture's rows: class 1 holds divisions 1 and 2 with groups 1 to
  // 4, and class 2 has none. A further division or group seeded there would shift the numbers
  // expected for new ones, such as division 3 and group 5.
  run_cases<LessonSchool>(cases);
}

}  // namespace
}  // namespace orv::test
