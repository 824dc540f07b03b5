// Teachers through the command table: create, bulk create, update, delete, order, and
// every refusal with its field.
#include <chrono>
#include <future>
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::Case;
using test::fails;
using test::ok;

// Escapes nothing, so a quote or backslash in the text would break the JSON that teacher and input
// build with it. It also makes the literal for an optional member that is set: q("Fizik") where an
// unset one is the bare word null.
std::string q(const std::string& text) { return "\"" + text + "\""; }

// A teacher's answer without its time stamps; the optional members as JSON literals.
std::string teacher(int id, const std::string& name, const std::string& code, const std::string& homeroom = "null",
                    const std::string& club = "null", const std::string& branch = "null",
                    const std::string& order = "null") {
  // The optional parts go in as they are, so a caller passes a finished literal: "null", "1" or
  // q("Satranç"). They are positional, and a teacher with only a position must spell out the three
  // before it: teacher(2, "B", "B", "null", "null", "null", "2").
  return "{\"id\":" + std::to_string(id) + ",\"name\":" + q(name) + ",\"code\":" + q(code) +
         ",\"homeroom_class_id\":" + homeroom + ",\"social_club\":" + club + ",\"branch\":" + branch +
         ",\"sort_order\":" + order + "}";
}

// rest is raw JSON placed right after the code, so it must bring its own leading comma. input("A",
// "A", R"(,"homeroom_class_id":1)") gives {"input":{"name":"A","code":"A","homeroom_class_id":1}};
// the two braces at the end close the input and the argument object.
std::string input(const std::string& name, const std::string& code, const std::string& rest = "") {
  return R"({"input":{"name":)" + q(name) + R"(,"code":)" + q(code) + rest + "}}";
}

// n counts copies, not bytes: 50 copies of "ş" are 50 letters but 100 bytes in UTF-8. An n of 0 or
// less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Several cases pin the order of the checks. With name and code both empty the error names the
// name, so the name is looked at first. A code may have 12 letters, and the 13 of ABCDEFGHIJKLM
// are too many. Club and branch are trimmed before they are measured: two blanks, 50 letters and
// one blank are 53 characters and pass, while 51 letters fail with or without blanks. A refused
// create uses up no id: after the second MAT is turned down, "mat" still becomes teacher 2.
TEST(Teachers, CreateAndItsRefusals) {
  // Exactly at the limit in letters and twice over it in UTF-8 bytes, so a limit that counted
  // bytes would refuse the name that the case below expects to be stored.
  const std::string ş50 = repeat("ş", 50);
  // The cases are independent: each expects its first teacher to get id 1, so none may lean on
  // rows of the one before. Within a case the steps build on each other, and a list_teachers or
  // get_teacher after a refusal shows that the refused call stored nothing.
  test::run_cases({
      {"absent optional fields are answered as null",
       {ok("create_teacher", input("Ayşe Yılmaz", "AY"), teacher(1, "Ayşe Yılmaz", "AY")),
        ok("get_teacher", R"({"id":1})", teacher(1, "Ayşe Yılmaz", "AY"))}},
      {"the array form takes two to five elements",
       {ok("create_teacher", R"({"input":["Ali","AL",null,"  Satranç  ","Matematik"]})",
           teacher(1, "Ali", "AL", "null", q("Satranç"), q("Matematik"))),
        ok("create_teacher", R"({"input":["Can","CN"]})", teacher(2, "Can", "CN"))}},
      {"a name of 50 Turkish letters is accepted, 51 are too long",
       {ok("create_teacher", input(ş50, "S"), teacher(1, ş50, "S")),
        fails("create_teacher", input(ş50 + "ş", "T"), "FIELD_TOO_LONG", "name")}},
      {"names and codes are stored untrimmed; a name of spaces is a name",
       {ok("create_teacher", input("   ", " X "), teacher(1, "   ", " X "))}},
      {"an empty name, then the code",
       {fails("create_teacher", input("", ""), "FIELD_REQUIRED", "name"),
        fails("create_teacher", input("A", ""), "FIELD_REQUIRED", "code"),
        fails("create_teacher", input("A", "ABCDEFGHIJKLM"), "FIELD_TOO_LONG", "code"),
        ok("create_teacher", input("A", "ABCDEFGHIJKL"), teacher(1, "A", "ABCDEFGHIJKL"))}},
      {"club and branch are trimmed, blank ones stored as null",
       {ok("create_teacher", input("A", "A", R"(,"social_club":"   ","branch":" Fizik ")"),
           teacher(1, "A", "A", "null", "null", q("Fizik"))),
        ok("create_teacher", input("B", "B", ",\"social_club\":\"  " + repeat("k", 50) + " \""),
           teacher(2, "B", "B", "null", q(repeat("k", 50)))),
        fails("create_teacher", input("C", "C", ",\"social_club\":\"" + repeat("k", 51) + "\""), "FIELD_TOO_LONG",
              "social_club"),
        fails("create_teacher", input("C", "C", ",\"branch\":\" " + repeat("b", 51) + "\""), "FIELD_TOO_LONG",
              "branch")}},
      {"a code is unique by exact text",
       {ok("create_teacher", input("A", "MAT")), fails("create_teacher", input("B", "MAT"), "DUPLICATE"),
        ok("create_teacher", input("B", "mat"), teacher(2, "B", "mat"))}},
      {"the homeroom class must exist and be free",
       {ok("create_class", R"({"input":{"name":"9-A","hours":[]}})"),
        fails("create_teacher", input("A", "A", R"(,"homeroom_class_id":7)"), "FK_VIOLATION", "homeroom_class_id"),
        ok("create_teacher", input("A", "A", R"(,"homeroom_class_id":1)"), teacher(1, "A", "A", "1")),
        fails("create_teacher", input("B", "B", R"(,"homeroom_class_id":1)"), "CLASS_ALREADY_HAS_HOMEROOM_TEACHER",
              "homeroom_class_id"),
        ok("list_teachers", "{}", "[" + teacher(1, "A", "A", "1") + "]")}},
      {"a missing input field is refused before the body runs",
       {{"create_teacher", R"({"input":{"name":"A"}})", test::Answer::Rejected,
         R"("invalid args `input` for command `create_teacher`: missing field `code`")"},
        {"create_teacher", R"({})", test::Answer::Rejected,
         R"("invalid args `input` for command `create_teacher`: command create_teacher missing required key input")"},
        ok("list_teachers", "{}", "[]")}},
  });
}

// The checks run in a fixed order that the case with id 9 walks through backwards: the fields
// first (an empty name wins over the missing row), then the homeroom class, and only then whether
// the teacher exists. The homeroom check must leave out the teacher being updated, or teacher 1
// could not be saved again with its own class 1. An update replaces the whole row, so a caller
// that leaves out the club erases it.
TEST(Teachers, Update) {
  // The second list, at the end of the call, is the start state of every case: class 1, and
  // teacher 1 with homeroom, club and branch set. That is why B becomes teacher 2 in two separate
  // cases, and why the first case can show that left-out fields turn to null.
  test::run_cases(
      {
          {"all five fields are replaced; left-out optionals are cleared",
           {ok("update_teacher", R"({"id":1,"input":{"name":"Ayşe K.","code":"AK"}})", teacher(1, "Ayşe K.", "AK")),
            ok("get_teacher", R"({"id":1})", teacher(1, "Ayşe K.", "AK"))}},
          {"a teacher keeps its own homeroom class",
           {ok("update_teacher", R"({"id":1,"input":{"name":"A","code":"A","homeroom_class_id":1}})",
               teacher(1, "A", "A", "1"))}},
          {"another teacher's class is refused, and nothing changes",
           {ok("create_teacher", input("B", "B")),
            fails("update_teacher", R"({"id":2,"input":{"name":"X","code":"X","homeroom_class_id":1}})",
                  "CLASS_ALREADY_HAS_HOMEROOM_TEACHER", "homeroom_class_id"),
            ok("get_teacher", R"({"id":2})", teacher(2, "B", "B"))}},
          {"a missing id: the homeroom check comes first",
           {fails("update_teacher", R"({"id":9,"input":{"name":"X","code":"X","homeroom_class_id":1}})",
                  "CLASS_ALREADY_HAS_HOMEROOM_TEACHER", "homeroom_class_id"),
            fails("update_teacher", R"({"id":9,"input":{"name":"X","code":"X","homeroom_class_id":5}})",
                  "FK_VIOLATION", "homeroom_class_id"),
            fails("update_teacher", R"({"id":9,"input":{"name":"X","code":"X"}})", "NOT_FOUND"),
            fails("update_teacher", R"({"id":9,"input":{"name":"","code":"X"}})", "FIELD_REQUIRED", "name")}},
          {"a code that another teacher has",
           {ok("create_teacher", input("B", "B")),
            fails("update_teacher", R"({"id":2,"input":{"name":"B","code":"A"}})", "DUPLICATE"),
            ok("get_teacher", R"({"id":2})", teacher(2, "B", "B"))}},
      },
      {ok("create_class", R"({"input":{"name":"9-A","hours":[]}})"),
       ok("create_teacher", input("A", "A", R"(,"homeroom_class_id":1,"social_club":"Satranç","branch":"Fizik")"))});
}

// One call may mix the object and the array form. Its inputs are also checked against each other:
// two that claim class 1, or two with code K, clash although the table was empty before the call,
// and the list afterwards is empty because the first of the two is undone as well. In the
// validation case the first input names the unknown class 99 and the second has an empty code; the
// answer is about the code, so no homeroom is looked up until all inputs have valid fields.
TEST(Teachers, BulkCreateStoresAllOrNothing) {
  test::run_cases({
      {"the new teachers in input order",
       {ok("create_teachers_bulk", R"({"inputs":[{"name":"Zeki","code":"Z"},["Ali","A"],{"name":"Can","code":"C"}]})",
           "[" + teacher(1, "Zeki", "Z") + "," + teacher(2, "Ali", "A") + "," + teacher(3, "Can", "C") + "]")}},
      {"an empty list",
       {ok("create_teachers_bulk", R"({"inputs":[]})", "[]")}},
      {"an invalid second input",
       {fails("create_teachers_bulk", R"({"inputs":[{"name":"A","code":"A"},{"name":"","code":"B"}]})",
              "FIELD_REQUIRED", "name"),
        ok("list_teachers", "{}", "[]")}},
      {"validation of every input comes before any homeroom check",
       {fails("create_teachers_bulk",
              R"({"inputs":[{"name":"A","code":"A","homeroom_class_id":99},{"name":"B","code":""}]})",
              "FIELD_REQUIRED", "code")}},
      {"two inputs with one homeroom class",
       {ok("create_class", R"({"input":{"name":"9-A","hours":[]}})"),
        fails("create_teachers_bulk",
              R"({"inputs":[{"name":"A","code":"A","homeroom_class_id":1},{"name":"B","code":"B","homeroom_class_id":1}]})",
              "CLASS_ALREADY_HAS_HOMEROOM_TEACHER", "homeroom_class_id"),
        ok("list_teachers", "{}", "[]")}},
      {"two inputs with one code",
       {fails("create_teachers_bulk", R"({"inputs":[{"name":"A","code":"K"},{"name":"B","code":"K"}]})",
              "DUPLICATE"),
        ok("list_teachers", "{}", "[]")}},
      {"positions count up one by one while an order exists",
       {ok("create_teacher", input("A", "A")), ok("set_teacher_order", R"({"ids":[1]})", "null"),
        ok("create_teachers_bulk", R"({"inputs":[["B","B"],["C","C"]]})",
           "[" + teacher(2, "B", "B", "null", "null", "null", "2") + "," +
               teacher(3, "C", "C", "null", "null", "null", "3") + "]")}},
  });
}

// Ids are not used again: after teacher 1 is deleted the table is empty, yet the next teacher gets
// id 2. An old id held elsewhere can therefore not come to mean a new person. Codes are the
// opposite and can be taken again at once. A second delete of the same id answers NOT_FOUND
// instead of passing silently.
TEST(Teachers, DeleteAndMissingRows) {
  test::run_cases({
      {"a deleted teacher is gone",
       {ok("create_teacher", input("A", "A")), ok("delete_teacher", R"({"id":1})", "null"),
        fails("get_teacher", R"({"id":1})", "NOT_FOUND"), fails("delete_teacher", R"({"id":1})", "NOT_FOUND")}},
      {"a missing id", {fails("get_teacher", R"({"id":3})", "NOT_FOUND"),
                        fails("delete_teacher", R"({"id":3})", "NOT_FOUND")}},
      {"a code is free again after the delete",
       {ok("create_teacher", input("A", "A")), ok("delete_teacher", R"({"id":1})"),
        ok("create_teacher", input("A", "A"), teacher(2, "A", "A"))}},
  });
}

TEST(Teachers, ListOrder) {
  // Ids follow the input, so Zeynep is 1, Çağrı 2, İnci 3, Irmak 4 and Cem 5. Neither id order nor
  // byte order matches the Turkish one: by UTF-8 bytes Çağrı and İnci would come after Zeynep, so
  // a plain text sort fails the first case.
  const std::vector<test::Step> five = {
      ok("create_teachers_bulk",
         R"({"inputs":[["Zeynep","Z"],["Çağrı","Ç"],["İnci","İ"],["Irmak","I"],["Cem","C"]]})"),
  };
  // A new position is the highest one plus 1, not the number of teachers plus 1: with 1, 2 and 4
  // left, the next is 5 and not 4. Saving the ids 5,4,3,2,1 puts teacher 1 at position 5; once it
  // is deleted the highest is 4, so a bulk create of two gets 5 and 6. Without any position there
  // is nothing to count from, and new teachers get null. The refused id lists include two of the
  // right length, one with 4 twice and one with the unknown 9, so comparing lengths is not enough.
  test::run_cases(
      {
          {"without positions, Turkish name order: Cem, Çağrı, Irmak (ı), İnci (i), Zeynep",
           {ok("list_teachers", "{}",
               "[" + teacher(5, "Cem", "C") + "," + teacher(2, "Çağrı", "Ç") + "," + teacher(4, "Irmak", "I") + "," +
                   teacher(3, "İnci", "İ") + "," + teacher(1, "Zeynep", "Z") + "]")}},
          {"a saved order writes 1..n and wins over names; the next teacher goes last",
           {ok("set_teacher_order", R"({"ids":[3,1,5,2,4]})", "null"),
            ok("create_teacher", input("Ahmet", "AH"), teacher(6, "Ahmet", "AH", "null", "null", "null", "6")),
            ok("list_teachers", "{}",
               "[" + teacher(3, "İnci", "İ", "null", "null", "null", "1") + "," +
                   teacher(1, "Zeynep", "Z", "null", "null", "null", "2") + "," +
                   teacher(5, "Cem", "C", "null", "null", "null", "3") + "," +
                   teacher(2, "Çağrı", "Ç", "null", "null", "null", "4") + "," +
                   teacher(4, "Irmak", "I", "null", "null", "null", "5") + "," +
                   teacher(6, "Ahmet", "AH", "null", "null", "null", "6") + "]")}},
          {"gaps are kept: positions 1, 2 and 4 give the next teacher 5",
           {ok("set_teacher_order", R"({"ids":[1,2,3,4,5]})"), ok("delete_teacher", R"({"id":3})"),
            ok("delete_teacher", R"({"id":5})"),
            ok("create_teacher", input("N", "N"), teacher(6, "N", "N", "null", "null", "null", "5"))}},
          {"a bulk create after a saved order counts up from the highest position",
           {ok("set_teacher_order", R"({"ids":[5,4,3,2,1]})"), ok("delete_teacher", R"({"id":1})"),
            ok("create_teachers_bulk", R"({"inputs":[["X","X"],["Y","Y"]]})",
               "[" + teacher(6, "X", "X", "null", "null", "null", "5") + "," +
                   teacher(7, "Y", "Y", "null", "null", "null", "6") + "]")}},
          {"a bulk create without any saved order gives no positions",
           {ok("create_teachers_bulk", R"({"inputs":[["X","X"],["Y","Y"]]})",
               "[" + teacher(6, "X", "X") + "," + teacher(7, "Y", "Y") + "]")}},
          {"once no teacher has a position, new ones get none",
           {ok("set_teacher_order", R"({"ids":[1,2,3,4,5]})"),
            ok("create_teacher", input("N", "N"), teacher(6, "N", "N", "null", "null", "null", "6")),
            ok("delete_teacher", R"({"id":1})"), ok("delete_teacher", R"({"id":2})"),
            ok("delete_teacher", R"({"id":3})"), ok("delete_teacher", R"({"id":4})"),
            ok("delete_teacher", R"({"id":5})"), ok("delete_teacher", R"({"id":6})"),
            ok("create_teacher", input("M", "M"), teacher(7, "M", "M"))}},
          {"the ids must be every teacher's exactly once",
           {fails("set_teacher_order", R"({"ids":[1,2,3,4]})", "VALIDATION_FAILED", "ids"),
            fails("set_teacher_order", R"({"ids":[1,2,3,4,5,6]})", "VALIDATION_FAILED", "ids"),
            fails("set_teacher_order", R"({"ids":[1,2,3,4,4]})", "VALIDATION_FAILED", "ids"),
            fails("set_teacher_order", R"({"ids":[1,2,3,4,9]})", "VALIDATION_FAILED", "ids"),
            ok("get_teacher", R"({"id":1})", teacher(1, "Zeynep", "Z"))}},
      },
      five);

  // Stands apart because the call above puts five teachers into every case. With no teachers, the
  // empty list does name each of them exactly once and is accepted.
  test::run_cases({{"an empty register", {ok("list_teachers", "{}", "[]"), ok("set_teacher_order", R"({"ids":[]})", "null")}}});
}

// A large import holds the write lock only briefly, whatever the size of the table: the
// single creates beside it wait for the lock and all get through.
TEST(Teachers, ALargeBulkCreateLetsConcurrentCreatesThrough) {
  test::School school;
  // Fills the table directly, without the commands, with positions 1 to 50000. The codes T1, T2
  // and so on keep clear of the B and S codes used below, so no create can fail as a duplicate.
  school.sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)\n"
      "INSERT INTO teachers (name, code, sort_order) SELECT 'T' || i, 'T' || i, i FROM n");
  std::string rows;
  // Builds the array form, ["B1","B1"],["B2","B2"] and so on, with the comma in front of every row
  // but the first. The brackets around the choice are needed, since + binds tighter than ?:.
  for (int i = 1; i <= 10000; ++i) rows += (i > 1 ? ",[\"B" : "[\"B") + std::to_string(i) + "\",\"B" + std::to_string(i) + "\"]";
  auto bulk = school.start("create_teachers_bulk", R"({"inputs":[)" + rows + "]}");

  int singles = 0;
  // Asks with a wait of zero, so the loop never blocks on the import and keeps creating teachers
  // for as long as it runs. The lower bound of five keeps the test meaningful when the import ends
  // before the first look.
  while (singles < 5 || bulk.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    ++singles;
    test::Answer a = school.call("create_teacher", input("S" + std::to_string(singles), "S" + std::to_string(singles)));
    // Stops at the first single create that is not accepted, for example one that gave up waiting
    // for the lock, and reports which one it was.
    ASSERT_EQ(a.kind, test::Answer::Resolved) << "single create " << singles << ": " << a.json;
  }
  // Waits if need be and takes the answer out of the future, which can be done only once; the
  // polling above leaves it in place.
  test::Answer done = bulk.get();
  ASSERT_EQ(done.kind, test::Answer::Resolved) << done.json.substr(0, 200);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM teachers WHERE code LIKE 'B%'"), 10000);
  // The positions counted up within the import, after those taken before it.
  EXPECT_EQ(school.count("SELECT COUNT(DISTINCT sort_order) FROM teachers"), 50000 + 10000 + singles);
  // 10000 rows with distinct positions and a span of 9999 leave no gap, so no single create took a
  // position in the middle of the import. The span alone would not prove it; it needs the distinct
  // count above, which also drops if a row has no position, because COUNT(DISTINCT) skips NULL.
  EXPECT_EQ(school.count("SELECT MAX(sort_order) - MIN(sort_order) FROM teachers WHERE code LIKE 'B%'"), 9999);
}

// Every update, a new position included, renews updated_at; created_at never changes.
TEST(Teachers, TimeStamps) {
  test::School school;
  Json created = school.ok_json("create_teacher", input("A", "A"));
  // Without an old stamp in the row, the create and the update could fall into the same
  // millisecond and look alike. The check below therefore compares with a fixed old time and not
  // with the stamp of the create.
  school.backdate("teachers");
  Json updated = school.ok_json("update_teacher", R"({"id":1,"input":{"name":"B","code":"A"}})");
  EXPECT_EQ(updated["created_at"], created["created_at"]);
  EXPECT_NE(updated["updated_at"], "2000-01-01T00:00:00.000Z");
  // Needed a second time because the update has just renewed the stamp; otherwise the last check
  // would pass even if setting the order left updated_at alone.
  school.backdate("teachers");
  school.ok("set_teacher_order", R"({"ids":[1]})");
  // The row is read again because set_teacher_order answers null and shows no stamp itself.
  EXPECT_NE(school.ok_json("get_teacher", R"({"id":1})")["updated_at"], "2000-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace orv
