// Classrooms through the command table.
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

// The expected answer for one classroom, without updated_at. The order is text, so that it can be
// null for a classroom without a saved position.
std::string classroom(int id, const std::string& name, const std::string& code, const std::string& order = "null") {
  return "{\"id\":" + std::to_string(id) + ",\"name\":\"" + name + "\",\"code\":\"" + code +
         "\",\"sort_order\":" + order + "}";
}

// Builds the object form of the input. The bulk and update cases also send the array form, which
// is the name followed by the code.
std::string classroom_input(const std::string& name, const std::string& code) {
  return R"({"input":{"name":")" + name + R"(","code":")" + code + R"("}})";
}

// The count n is of copies, not of characters, and zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Classrooms, CreateAndItsRefusals) {
  // 25 copies of two letters make 50 characters but 100 bytes in UTF-8, so a limit counted in
  // bytes would refuse this name.
  const std::string name50 = repeat("Öğ", 25);
  // The name is checked before the code: with both empty the error names the name. Names are not
  // trimmed, so " Salon" can stand beside "Salon". Name and code are each unique on their own:
  // "Salon" with the new code S3 is refused, and so is the new name "Spor" with the used code S1.
  test::run_cases({
      {"the stored classroom", {ok("create_classroom", classroom_input("Fizik Lab", "FL"), classroom(1, "Fizik Lab", "FL")),
                                ok("get_classroom", R"({"id":1})", classroom(1, "Fizik Lab", "FL"))}},
      {"50 Turkish letters, then one more",
       {ok("create_classroom", classroom_input(name50, "A"), classroom(1, name50, "A")),
        fails("create_classroom", classroom_input(name50 + "ü", "B"), "FIELD_TOO_LONG", "name")}},
      {"a code of 12, then 13; a bad name hides a bad code",
       {ok("create_classroom", classroom_input("A", "ABCDEFGHIJKL")),
        fails("create_classroom", classroom_input("B", "ABCDEFGHIJKLM"), "FIELD_TOO_LONG", "code"),
        fails("create_classroom", classroom_input("B", ""), "FIELD_REQUIRED", "code"),
        fails("create_classroom", classroom_input("", ""), "FIELD_REQUIRED", "name")}},
      {"a leading space makes another name",
       {ok("create_classroom", classroom_input("Salon", "S1")), ok("create_classroom", classroom_input(" Salon", "S2"), classroom(2, " Salon", "S2")),
        fails("create_classroom", classroom_input("Salon", "S3"), "DUPLICATE"),
        fails("create_classroom", classroom_input("Spor", "S1"), "DUPLICATE")}},
  });
}

TEST(Classrooms, BulkCreate) {
  // In the last case the first entry repeats the stored name A, yet the answer is about the empty
  // name of the second. Every entry is therefore validated before an insert can run into the
  // duplicate.
  test::run_cases({
      {"three in input order, with consecutive ids",
       {ok("create_classrooms_bulk", R"({"inputs":[["C","C"],["A","A"],{"name":"B","code":"B"}]})",
           "[" + classroom(1, "C", "C") + "," + classroom(2, "A", "A") + "," + classroom(3, "B", "B") + "]")}},
      {"an empty list", {ok("create_classrooms_bulk", R"({"inputs":[]})", "[]")}},
      {"a second entry with an empty name stores neither",
       {fails("create_classrooms_bulk", R"({"inputs":[["A","A"],["","B"]]})", "FIELD_REQUIRED", "name"),
        ok("list_classrooms", "{}", "[]")}},
      {"two entries of one code store none",
       {fails("create_classrooms_bulk", R"({"inputs":[["A","K"],["B","K"]]})", "DUPLICATE"),
        ok("list_classrooms", "{}", "[]")}},
      {"every entry is validated before the first insert",
       {ok("create_classroom", classroom_input("A", "A")),
        fails("create_classrooms_bulk", R"({"inputs":[["A","X"],["","Y"]]})", "FIELD_REQUIRED", "name")}},
  });
}

// The set-up at the end runs before each case and creates classroom 1 Lab and classroom 2 Atölye,
// both without a position.
TEST(Classrooms, UpdateDeleteAndOrder) {
  // The order [3,1,2] gives classroom 3 position 1, classroom 1 position 2 and classroom 2
  // position 3, so the next one gets 4. Ahır would come first by name, but its position puts it
  // last. Without positions Atölye precedes Lab although it was created later. Of the refused
  // orders, [1,1] and [1,5] have the right length, so comparing lengths alone would not catch
  // them.
  test::run_cases(
      {
          {"an update replaces name and code",
           {ok("update_classroom", R"({"id":1,"input":["Lab 2","L2"]})", classroom(1, "Lab 2", "L2"))}},
          {"another classroom's name",
           {fails("update_classroom", R"({"id":2,"input":["Lab","X"]})", "DUPLICATE"),
            ok("get_classroom", R"({"id":2})", classroom(2, "Atölye", "AT"))}},
          {"a missing id: the input's error first",
           {fails("update_classroom", R"({"id":9,"input":["","X"]})", "FIELD_REQUIRED", "name"),
            fails("update_classroom", R"({"id":9,"input":["X","X"]})", "NOT_FOUND"),
            fails("get_classroom", R"({"id":9})", "NOT_FOUND")}},
          {"deleting twice", {ok("delete_classroom", R"({"id":1})", "null"),
                              fails("delete_classroom", R"({"id":1})", "NOT_FOUND")}},
          {"an order [3,1,2], and the next classroom gets 4",
           {ok("create_classroom", classroom_input("Bahçe", "B")), ok("set_classroom_order", R"({"ids":[3,1,2]})", "null"),
            ok("create_classroom", classroom_input("Ahır", "AH"), classroom(4, "Ahır", "AH", "4")),
            ok("list_classrooms", "{}",
               "[" + classroom(3, "Bahçe", "B", "1") + "," + classroom(1, "Lab", "L", "2") + "," +
                   classroom(2, "Atölye", "AT", "3") + "," + classroom(4, "Ahır", "AH", "4") + "]")}},
          {"without positions, Turkish name order",
           {ok("list_classrooms", "{}", "[" + classroom(2, "Atölye", "AT") + "," + classroom(1, "Lab", "L") + "]")}},
          {"the ids must be every classroom's exactly once",
           {fails("set_classroom_order", R"({"ids":[1]})", "VALIDATION_FAILED", "ids"),
            fails("set_classroom_order", R"({"ids":[1,1]})", "VALIDATION_FAILED", "ids"),
            fails("set_classroom_order", R"({"ids":[1,5]})", "VALIDATION_FAILED", "ids"),
            ok("list_classrooms", "{}", "[" + classroom(2, "Atölye", "AT") + "," + classroom(1, "Lab", "L") + "]")}},
      },
      {ok("create_classroom", classroom_input("Lab", "L")), ok("create_classroom", classroom_input("Atölye", "AT"))});

  // Run without the set-up, since the empty order is accepted only while there are no classrooms.
  test::run_cases({{"no classrooms", {ok("list_classrooms", "{}", "[]"), ok("set_classroom_order", R"({"ids":[]})", "null")}}});
}

// An update that repeats the classroom's own name and code succeeds and renews updated_at.
TEST(Classrooms, AnUnchangedUpdateStillCounts) {
  test::School school;
  school.ok("create_classroom", classroom_input("Lab", "L"));
  // With the old stamp in place, the comparison below does not depend on how much time passes
  // between create and update.
  school.backdate("classrooms");
  // Read as JSON because the stamp itself is wanted here, and the text from classroom() does not
  // have it.
  Json updated = school.ok_json("update_classroom", R"({"id":1,"input":["Lab","L"]})");
  EXPECT_NE(updated["updated_at"], "2000-01-01T00:00:00.000Z");
  EXPECT_EQ(updated["name"], "Lab");
}

}  // namespace
}  // namespace orv
