// Subjects through the command table.
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

std::string subject(int id, const std::string& name, const std::string& code, int weekly_hours,
                    const std::string& pattern = "[]", const std::string& group = "null",
                    const std::string& order = "null") {
  return "{\"id\":" + std::to_string(id) + ",\"name\":\"" + name + "\",\"code\":\"" + code +
         "\",\"weekly_hours\":" + std::to_string(weekly_hours) + ",\"pattern\":" + pattern +
         ",\"group_name\":" + group + ",\"sort_order\":" + order + "}";
}

std::string input(const std::string& name, const std::string& code, int weekly_hours,
                  const std::string& pattern = "[]", const std::string& rest = "") {
  return R"({"input":{"name":")" + name + R"(","code":")" + code + R"(","weekly_hours":)" +
         std::to_string(weekly_hours) + R"(,"pattern":)" + pattern + rest + "}}";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Subjects, CreateAndItsRefusals) {
  const std::string name50 = repeat("ç", 10) + repeat("ğ", 10) + repeat("ı", 10) + repeat("İ", 10) + repeat("ö", 10);
  test::run_cases({
      {"the pattern is stored as compact text and answered as a list",
       {ok("create_subject", input("Matematik", "MAT", 5, "[2, 2, 1]"), subject(1, "Matematik", "MAT", 5, "[2,2,1]")),
        ok("get_subject", R"({"id":1})", subject(1, "Matematik", "MAT", 5, "[2,2,1]"))}},
      {"an empty pattern goes with any weekly hours",
       {ok("create_subject", input("Fizik", "FİZ", 3), subject(1, "Fizik", "FİZ", 3))}},
      {"the blocks: positive first, then their sum",
       {fails("create_subject", input("A", "A", 5, "[2,2]"), "PATTERN_SUM_MISMATCH", "pattern"),
        fails("create_subject", input("A", "A", 5, "[3,0,2]"), "PATTERN_INVALID", "pattern"),
        fails("create_subject", input("A", "A", 5, "[6,-1]"), "PATTERN_INVALID", "pattern"),
        ok("create_subject", input("A", "A", 5, "[5]"), subject(1, "A", "A", 5, "[5]"))}},
      {"weekly hours 1..700, tested before the pattern",
       {fails("create_subject", input("A", "A", 0, "[0]"), "FIELD_OUT_OF_RANGE", "weekly_hours"),
        fails("create_subject", input("A", "A", 701), "FIELD_OUT_OF_RANGE", "weekly_hours"),
        fails("create_subject", input("A", "A", -3), "FIELD_OUT_OF_RANGE", "weekly_hours"),
        ok("create_subject", input("A", "A", 700)), ok("create_subject", input("B", "B", 1))}},
      {"only the first failure: the name before the code",
       {fails("create_subject", input("", "ABCDEFGHIJKLM", 1), "FIELD_REQUIRED", "name"),
        fails("create_subject", input("A", "", 1), "FIELD_REQUIRED", "code"),
        fails("create_subject", input("A", "ABCDEFGHIJKLM", 1), "FIELD_TOO_LONG", "code")}},
      {"50 accented letters are a name, 51 are too long",
       {ok("create_subject", input(name50, "A", 1), subject(1, name50, "A", 1)),
        fails("create_subject", input(name50 + "ş", "B", 1), "FIELD_TOO_LONG", "name")}},
      {"names untrimmed; group names trimmed, blank ones null",
       {ok("create_subject", input("   ", "A", 1, "[]", R"(,"group_name":"   ")"), subject(1, "   ", "A", 1)),
        ok("create_subject", input("B", "B", 1, "[]", ",\"group_name\":\"  " + repeat("g", 30) + "  \""),
           subject(2, "B", "B", 1, "[]", "\"" + repeat("g", 30) + "\"")),
        fails("create_subject", input("C", "C", 1, "[]", ",\"group_name\":\"" + repeat("g", 31) + "\""),
              "FIELD_TOO_LONG", "group_name")}},
      {"a name or code is unique by exact text",
       {ok("create_subject", input("Kimya", "KİM", 2)), fails("create_subject", input("Biyoloji", "KİM", 2), "DUPLICATE"),
        fails("create_subject", input("Kimya", "K2", 2), "DUPLICATE"),
        ok("create_subject", input("Biyoloji", "kİm", 2), subject(2, "Biyoloji", "kİm", 2))}},
      {"shapes the reader refuses",
       {{"create_subject", R"({"input":{"name":"A","code":"A","weekly_hours":4.0,"pattern":[]}})",
         test::Answer::Rejected,
         R"("invalid args `input` for command `create_subject`: invalid type: floating point `4.0`, expected i64")"},
        {"create_subject", R"({"input":{"name":"A","code":"A","weekly_hours":4,"pattern":null}})",
         test::Answer::Rejected,
         R"("invalid args `input` for command `create_subject`: invalid type: null, expected a sequence")"},
        ok("list_subjects", "{}", "[]")}},
  });
}

TEST(Subjects, BulkCreate) {
  test::run_cases({
      {"the new subjects in input order",
       {ok("create_subjects_bulk", R"({"inputs":[["Tarih","TAR",2,[]],["Coğrafya","COĞ",2,[1,1],"Sosyal"]]})",
           "[" + subject(1, "Tarih", "TAR", 2) + "," + subject(2, "Coğrafya", "COĞ", 2, "[1,1]", "\"Sosyal\"") + "]")}},
      {"an empty list", {ok("create_subjects_bulk", R"({"inputs":[]})", "[]")}},
      {"an invalid second input stores none",
       {fails("create_subjects_bulk", R"({"inputs":[["A","A",1,[]],["B","B",0,[]],["C","C",1,[]]]})",
              "FIELD_OUT_OF_RANGE", "weekly_hours"),
        ok("list_subjects", "{}", "[]")}},
      {"two inputs of one code store none",
       {fails("create_subjects_bulk", R"({"inputs":[["A","K",1,[]],["B","K",1,[]]]})", "DUPLICATE"),
        ok("list_subjects", "{}", "[]")}},
      {"each input is checked just before its insert; later ones are not looked at",
       {ok("create_subject", input("A", "A", 1)),
        fails("create_subjects_bulk", R"({"inputs":[["A","X",1,[]],["","Y",1,[]]]})", "DUPLICATE"),
        ok("list_subjects", "{}", "[" + subject(1, "A", "A", 1) + "]")}},
  });
}

TEST(Subjects, UpdateDeleteAndOrder) {
  test::run_cases(
      {
          {"an update replaces all five values",
           {ok("update_subject", R"({"id":1,"input":["Matematik II","MAT2",4,[2,2]]})",
               subject(1, "Matematik II", "MAT2", 4, "[2,2]"))}},
          {"a missing id: the input's error first",
           {fails("update_subject", R"({"id":9,"input":["","X",1,[]]})", "FIELD_REQUIRED", "name"),
            fails("update_subject", R"({"id":9,"input":["X","X",1,[]]})", "NOT_FOUND"),
            fails("get_subject", R"({"id":9})", "NOT_FOUND"), fails("delete_subject", R"({"id":9})", "NOT_FOUND")}},
          {"the other subject's code",
           {fails("update_subject", R"({"id":2,"input":["Fizik","MAT",2,[]]})", "DUPLICATE"),
            ok("get_subject", R"({"id":2})", subject(2, "Fizik", "FİZ", 2))}},
          {"without positions, Turkish name order",
           {ok("create_subjects_bulk", R"({"inputs":[["İngilizce","İNG",1,[]],["Çince","ÇİN",1,[]],["Coğrafya","C",1,[]]]})"),
            ok("list_subjects", "{}",
               "[" + subject(5, "Coğrafya", "C", 1) + "," + subject(4, "Çince", "ÇİN", 1) + "," +
                   subject(2, "Fizik", "FİZ", 2) + "," + subject(3, "İngilizce", "İNG", 1) + "," +
                   subject(1, "Matematik", "MAT", 5, "[2,2,1]", "\"Sayısal\"") + "]")}},
          {"after an order over all, the next subject goes last",
           {ok("set_subject_order", R"({"ids":[2,1]})", "null"),
            ok("create_subject", input("Almanca", "ALM", 1), subject(3, "Almanca", "ALM", 1, "[]", "null", "3")),
            ok("list_subjects", "{}",
               "[" + subject(2, "Fizik", "FİZ", 2, "[]", "null", "1") + "," +
                   subject(1, "Matematik", "MAT", 5, "[2,2,1]", "\"Sayısal\"", "2") + "," +
                   subject(3, "Almanca", "ALM", 1, "[]", "null", "3") + "]")}},
          {"the ids must be every subject's exactly once",
           {fails("set_subject_order", R"({"ids":[2]})", "VALIDATION_FAILED", "ids"),
            fails("set_subject_order", R"({"ids":[2,2]})", "VALIDATION_FAILED", "ids"),
            fails("set_subject_order", R"({"ids":[1,2,7]})", "VALIDATION_FAILED", "ids"),
            ok("get_subject", R"({"id":2})", subject(2, "Fizik", "FİZ", 2))}},
          {"a deleted subject is gone",
           {ok("delete_subject", R"({"id":1})", "null"), fails("get_subject", R"({"id":1})", "NOT_FOUND")}},
      },
      {ok("create_subject", input("Matematik", "MAT", 5, "[2,2,1]", R"(,"group_name":"Sayısal")")),
       ok("create_subject", input("Fizik", "FİZ", 2))});

  test::run_cases({{"no subjects", {ok("list_subjects", "{}", "[]"), ok("set_subject_order", R"({"ids":[]})", "null")}}});
}

// A pattern text edited in the file to something that is no list of integers is read as
// an empty pattern, without an error.
TEST(Subjects, AStoredPatternThatIsNoListReadsAsEmpty) {
  test::School school;
  school.ok("create_subjects_bulk", R"({"inputs":[["A","A",2,[1,1]],["B","B",2,[2]]]})");
  school.sql(R"(UPDATE subjects SET pattern = '{"a":1}' WHERE id = 1; UPDATE subjects SET pattern = '[1,"x"]' WHERE id = 2;)");
  EXPECT_EQ(school.ok("get_subject", R"({"id":1})"), subject(1, "A", "A", 2));
  EXPECT_EQ(school.ok("list_subjects"), "[" + subject(1, "A", "A", 2) + "," + subject(2, "B", "B", 2) + "]");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM subjects WHERE pattern = '{\"a\":1}'"), 1);
}

TEST(Subjects, StoredPatternText) {
  test::School school;
  school.ok("create_subject", input("A", "A", 5, "[ 2 , 2 , 1 ]"));
  school.ok("create_subject", input("B", "B", 5));
  auto texts = school.pool().query_all<std::string>("SELECT pattern FROM subjects ORDER BY id");
  ASSERT_TRUE(texts.ok());
  EXPECT_EQ(*texts, (std::vector<std::string>{"[2,2,1]", "[]"}));
}

}  // namespace
}  // namespace orv
