// Teacher absences through the command table: the input checks in their order, the runs
// of days left by excluded dates, overlapping absences, the slots an update prunes, and the
// list's window and order.
#include <string>

#include "fixture.h"

namespace orv {
namespace {

using test::fails;
using test::ok;
using test::q;

std::string input(const std::string& from, const std::string& to, const std::string& extra = "",
                  int teacher = 1, const std::string& reason = "R") {
  return "{\"teacher_id\":" + std::to_string(teacher) + ",\"start_date\":" + q(from) + ",\"end_date\":" + q(to) +
         ",\"reason\":" + q(reason) + extra + "}";
}
std::string create(const std::string& in) { return "{\"input\":" + in + "}"; }
std::string update(int id, const std::string& in) { return "{\"id\":" + std::to_string(id) + ",\"input\":" + in + "}"; }

std::string row(int id, const std::string& from, const std::string& to, const std::string& periods = "null,null",
                const std::string& note = "null", const std::string& teacher = "1", const std::string& label = "Ayşe") {
  const auto comma = periods.find(',');
  return "{\"id\":" + std::to_string(id) + ",\"teacher_id\":" + teacher +
         ",\"teacher_label\":" + q(label) + ",\"start_date\":" + q(from) + ",\"end_date\":" + q(to) +
         ",\"reason\":\"R\",\"from_period\":" + periods.substr(0, comma) + ",\"to_period\":" +
         periods.substr(comma + 1) + ",\"note\":" + note + "}";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TeacherAbsences, InputChecksComeFirstAndInTheirOrder) {
  test::run_cases<test::SubstitutionSchool>({
      {"dates must be real days in order",
       {fails("create_teacher_absence", create(input("2026-02-30", "2026-03-01")), "DATE_INVALID"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-01")), "DATE_INVALID"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-3-03")), "DATE_INVALID")}},
      {"a range is at most 366 days long, refused before the days are laid out",
       {ok("create_teacher_absence", create(input("2028-01-01", "2028-12-31"))),
        fails("create_teacher_absence", create(input("2030-01-01", "2031-01-02")), "FIELD_OUT_OF_RANGE", "end_date"),
        fails("create_teacher_absence", create(input("0001-01-01", "9999-12-31")), "FIELD_OUT_OF_RANGE",
              "end_date"),
        fails("update_teacher_absence", update(1, input("2028-01-01", "2029-01-01")), "FIELD_OUT_OF_RANGE",
              "end_date")}},
      {"reasons are the five upper-case letters exactly",
       {fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", "", 1, "r")), "VALIDATION_FAILED",
              "reason"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", "", 1, "R ")), "VALIDATION_FAILED",
              "reason"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", "", 1, "İ")), "VALIDATION_FAILED",
              "reason"),
        ok("create_teacher_absence", create(input("2026-03-02", "2026-03-02", "", 1, "G")))}},
      {"periods only both together and on a single day",
       {fails("create_teacher_absence", create(input("2026-03-02", "2026-03-03", ",\"from_period\":1,\"to_period\":2")),
              "VALIDATION_FAILED", "from_period"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"to_period\":2")),
              "VALIDATION_FAILED", "from_period"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"from_period\":5,\"to_period\":3")),
              "FIELD_OUT_OF_RANGE", "from_period"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"from_period\":0,\"to_period\":100")),
              "FIELD_OUT_OF_RANGE", "from_period"),
        ok("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"from_period\":0,\"to_period\":0")),
           "[" + row(1, "2026-03-02", "2026-03-02", "0,0") + "]"),
        ok("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"from_period\":99,\"to_period\":99")))}},
      {"an exclude date that is no day fails, on update too",
       {fails("create_teacher_absence", create(input("2026-03-02", "2026-03-03", ",\"exclude_dates\":[\"2026-02-30\"]")),
              "DATE_INVALID"),
        ok("create_teacher_absence", create(input("2026-03-02", "2026-03-03"))),
        fails("update_teacher_absence", update(1, input("2026-03-02", "2026-03-03", ",\"exclude_dates\":[\"2026-02-30\"]")),
              "DATE_INVALID")}},
      {"notes are trimmed and counted in characters",
       {ok("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"note\":\"   \"")),
           "[" + row(1, "2026-03-02", "2026-03-02") + "]"),
        fails("create_teacher_absence", create(input("2026-03-03", "2026-03-03", ",\"note\":" + q(repeat("a", 201)))),
              "FIELD_TOO_LONG", "note"),
        ok("create_teacher_absence", create(input("2026-03-03", "2026-03-03", ",\"note\":" + q(" " + repeat("ğ", 200) + " "))),
           "[" + row(2, "2026-03-03", "2026-03-03", "null,null", q(repeat("ğ", 200))) + "]")}},
      {"a missing teacher comes before a range left empty",
       {fails("create_teacher_absence",
              create(input("2026-03-02", "2026-03-02", ",\"exclude_dates\":[\"2026-03-02\"]", 99)), "NOT_FOUND"),
        fails("create_teacher_absence", create(input("2026-03-02", "2026-03-02", ",\"exclude_dates\":[\"2026-03-02\"]")),
              "DATE_INVALID"),
        ok("list_teacher_absences", "{}", "[]")}},
  });
}

TEST(TeacherAbsences, ExcludedDatesSplitTheRangeIntoRuns) {
  test::run_cases<test::SubstitutionSchool>({
      {"two school weeks without their weekend",
       {ok("create_teacher_absence",
           create(input("2026-03-02", "2026-03-13",
                        ",\"exclude_dates\":[\"2026-03-07\",\"2026-03-08\",\"2026-03-07\",\"2027-01-01\"]")),
           "[" + row(1, "2026-03-02", "2026-03-06") + "," + row(2, "2026-03-09", "2026-03-13") + "]")}},
  });
}

TEST(TeacherAbsences, OverlapsOfOneTeacherAreRefused) {
  const std::string day = "2026-03-02";
  auto periods = [](int a, int b) {
    return ",\"from_period\":" + std::to_string(a) + ",\"to_period\":" + std::to_string(b);
  };
  test::run_cases<test::SubstitutionSchool>({
      {"disjoint periods coexist, shared periods and whole days conflict",
       {ok("create_teacher_absence", create(input(day, day, periods(1, 3)))),
        ok("create_teacher_absence", create(input(day, day, periods(4, 6)))),
        fails("create_teacher_absence", create(input(day, day, periods(3, 5))), "ABSENCE_OVERLAP"),
        fails("create_teacher_absence", create(input("2026-03-01", "2026-03-04")), "ABSENCE_OVERLAP"),
        ok("create_teacher_absence", create(input(day, day, "", 2)))}},
      {"an update does not meet itself but meets the teacher's other absences",
       {ok("create_teacher_absence", create(input("2026-03-02", "2026-03-04"))),
        ok("create_teacher_absence", create(input("2026-03-09", "2026-03-10"))),
        ok("update_teacher_absence", update(1, input("2026-03-02", "2026-03-05")), row(1, "2026-03-02", "2026-03-05")),
        fails("update_teacher_absence", update(1, input("2026-03-02", "2026-03-09")), "ABSENCE_OVERLAP"),
        fails("update_teacher_absence", update(7, input("2026-04-02", "2026-04-09")), "NOT_FOUND"),
        fails("update_teacher_absence", update(1, input("2026-04-02", "2026-04-09", "", 99)), "NOT_FOUND")}},
  });
}

// Slots made by SQL on a single-day absence of periods 1..6, then the absence narrowed.
TEST(TeacherAbsences, AnUpdatePrunesTheSlotsThatNoLongerFit) {
  test::SubstitutionSchool school;
  const auto id = school.absent(1, test::kDay, test::kDay, ",\"from_period\":1,\"to_period\":6");
  school.sql(
      "INSERT INTO substitutions (absence_id, date, hour, hours, class_subject_id, status) VALUES\n"
      "  (1, '2026-09-15', 101, 1, 1, 'no_sub'), (1, '2026-09-15', 102, 2, 1, 'pending'),\n"
      "  (1, '2026-09-15', 104, 2, 2, 'pending'), (1, '2026-09-15', 104, 1, 1, 'pending');");
  const std::string narrowed = input(test::kDay, test::kDay, ",\"from_period\":2,\"to_period\":4");
  school.ok("update_teacher_absence", update(id, narrowed));
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":1}"), "2");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE hour IN (102, 104) AND hours <= 2 "
                         "AND NOT (hour = 104 AND hours = 2)"),
            2);

  // The same teacher keeps the slots inside the range; another teacher takes none.
  school.ok("update_teacher_absence", update(id, input(test::kDay, test::kDay)));
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":1}"), "2");
  school.ok("update_teacher_absence", update(id, input(test::kDay, test::kDay, "", 2)));
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":1}"), "0");

  // An absence whose teacher was deleted loses every slot on its next update.
  school.sql("INSERT INTO substitutions (absence_id, date, hour, status) VALUES (1, '2026-09-15', 101, 'pending');"
             "DELETE FROM teachers WHERE id = 2;");
  EXPECT_EQ(school.ok("list_teacher_absences", "{}"),
            "[" + row(1, test::kDay, test::kDay, "null,null", "null", "null", "Bora") + "]");
  school.ok("update_teacher_absence", update(id, input(test::kDay, test::kDay, "", 3)));
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":1}"), "0");
}

TEST(TeacherAbsences, ListWindowOrderAndDelete) {
  test::SubstitutionSchool school;
  school.absent(1, "2026-03-02", "2026-03-04");
  school.absent(2, "2026-03-02", "2026-03-02");
  school.absent(3, "2026-03-10", "2026-03-12");
  auto ids = [&](const std::string& args) {
    std::string out;
    for (const Json& r : school.ok_json("list_teacher_absences", args)) out += std::to_string(r["id"].get<int>());
    return out;
  };
  EXPECT_EQ(ids("{}"), "321");
  EXPECT_EQ(ids(R"({"from":"2026-03-03"})"), "31");
  EXPECT_EQ(ids(R"({"to":"2026-03-09"})"), "21");
  EXPECT_EQ(ids(R"({"from":"2026-03-05","to":"2026-03-09"})"), "");
  EXPECT_EQ(school.call("list_teacher_absences", R"({"from":"2026-02-30"})").json, R"({"error_code":"DATE_INVALID"})");

  school.sql("INSERT INTO substitutions (absence_id, date, hour, status) VALUES (3, '2026-03-10', 101, 'pending');");
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":3}"), "1");
  EXPECT_EQ(school.ok("delete_teacher_absence", "{\"id\":3}"), "null");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions"), 0);
  EXPECT_EQ(school.call("delete_teacher_absence", "{\"id\":3}").json, R"({"error_code":"NOT_FOUND"})");
  EXPECT_EQ(school.ok("count_substitutions_of_absence", "{\"id\":3}"), "0");
}

}  // namespace
}  // namespace orv
