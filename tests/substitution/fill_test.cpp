// The filling of a day: the ranking of candidates as a table of made-up rows, then the
// command on a real database: what it fills, the dates it refuses and in which order, and
// that a write failing half way leaves the day as it was.
#include <string>

#include "core/substitution/fill_plan.h"
#include "fixture.h"

namespace orv {
namespace {

using substitution::plan_fill;
using test::kDay;

SubstituteCandidate cand(std::int64_t id, const std::string& code, std::vector<std::string> badges = {},
                         std::int64_t day = 0, std::int64_t month = 0) {
  return SubstituteCandidate{id, "T" + std::to_string(id), code, std::move(badges), day, month};
}

SubstitutionDayRow row(std::int64_t hour, std::int64_t hours, std::vector<SubstituteCandidate> candidates,
                       const std::string& status = "pending", bool stale = false) {
  SubstitutionDayRow r;
  r.hour = hour;
  r.hours = hours;
  r.status = status;
  r.stale = stale;
  r.candidates = std::move(candidates);
  return r;
}

// "row:teacher" of each assignment in write order, then "+pending".
std::string outcome(const std::vector<SubstitutionDayRow>& rows) {
  const substitution::FillPlan plan = plan_fill(rows);
  std::string out;
  for (const auto& c : plan.assigned)
    out += std::to_string(c.row) + ":" + std::to_string(rows[c.row].candidates[c.candidate].teacher_id) + " ";
  return out + "+" + std::to_string(plan.pending);
}

TEST(FillPlan, RanksCandidatesAsTheDayIsFilled) {
  struct Case {
    const char* name;
    std::vector<SubstitutionDayRow> rows;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {"nothing pending", {row(101, 1, {cand(1, "A")}, "assigned"), row(102, 1, {cand(1, "A")}, "pending", true)}, "+0"},
      {"two rows at one hour, one teacher for both",
       {row(101, 1, {cand(1, "A")}), row(101, 1, {cand(1, "A")})}, "0:1 +1"},
      {"rows are taken by first hour, the day's order among equal hours",
       {row(103, 1, {cand(1, "A")}), row(101, 2, {cand(1, "A")}), row(102, 1, {cand(1, "A"), cand(2, "B")})},
       "1:1 2:2 0:1 +0"},
      {"continuing a block given in this run beats the same class and a lighter day",
       {row(102, 1, {cand(1, "A", {}, 4)}), row(103, 1, {cand(2, "B", {"same_class", "same_subject"}, 0), cand(1, "A", {}, 4)})},
       "0:1 1:1 +0"},
      {"a free day loses, a duty wins",
       {row(101, 1, {cand(1, "A", {"free_day"}), cand(2, "B")}), row(201, 1, {cand(3, "C"), cand(4, "D", {"duty"})})},
       "0:2 1:4 +0"},
      {"class match: class and group 0, class 1, subject 2, none 3",
       {row(101, 1, {cand(4, "D"), cand(3, "C", {"same_subject"}), cand(2, "B", {"same_class"}),
                     cand(1, "A", {"same_class", "same_group"})}),
        row(201, 1, {cand(4, "D"), cand(3, "C", {"same_subject"}), cand(2, "B", {"same_class"})}),
        row(301, 1, {cand(4, "D"), cand(3, "C", {"same_subject"})})},
       "0:1 1:2 2:3 +0"},
      {"hours given in this run weigh on the day and the month",
       // T1 has 3 lessons and gets 101-102: day load 5, month 0 + 2; T2 has 4 lessons.
       {row(101, 2, {cand(1, "A", {}, 3)}), row(301, 1, {cand(1, "A", {}, 3, 0), cand(2, "B", {}, 4, 1)})},
       "0:1 1:2 +0"},
      {"the month decides between equal days", {row(101, 1, {cand(1, "A", {}, 2, 3), cand(2, "B", {}, 2, 1)})},
       "0:2 +0"},
      {"the shorter code first on a common prefix, then the list order",
       {row(101, 1, {cand(1, "ABC"), cand(2, "AB")}), row(201, 1, {cand(3, "X"), cand(4, "X")})}, "0:2 1:3 +0"},
      {"codes compare by bytes, not in Turkish order", {row(101, 1, {cand(1, "Ç"), cand(2, "D")})}, "0:2 +0"},
      {"a candidate holding one hour of the block from another start is skipped",
       {row(101, 2, {cand(1, "A")}), row(102, 2, {cand(1, "A"), cand(2, "Z", {"free_day"})})}, "0:1 1:2 +0"},
      {"no candidate left stays pending", {row(101, 1, {}), row(102, 1, {cand(1, "A")})}, "1:1 +1"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.rows), c.expect) << c.name;
}

// Ayşe absent all Tuesday: 9-A mathematics at 101-102 and 9-B at 104.
struct FillSchool : test::SubstitutionSchool {
  FillSchool() {
    place(1, {101, 102});
    place(2, {104});
    place(3, {103});  // Bora teaches 9-A history at 103
    absent(1, kDay, kDay);
  }
};

TEST(FillSubstitutionDay, FillsEveryPendingSlotOnce) {
  FillSchool school;
  school.set(1, 104, "2", "no_sub");
  EXPECT_EQ(school.fill().json, R"({"assigned":1,"pending":0})");
  // Bora knows 9-A and is at school: he takes the block.
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE hour = 101 AND status = 'assigned' "
                         "AND substitute_teacher_id = 2 AND substitute_label = 'Bora'"),
            1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE hour = 104 AND status = 'no_sub'"), 1);
  EXPECT_EQ(school.fill().json, R"({"assigned":0,"pending":0})");
  // A stale slot that reads pending is left alone.
  school.sql("INSERT INTO substitutions (absence_id, date, hour, status) VALUES (1, '2026-09-15', 107, 'pending');");
  EXPECT_EQ(school.fill().json, R"({"assigned":0,"pending":0})");
}

// Deniz was given the 9-A block and then reported absent: the block waits again, and the
// filling gives it a substitute who is there.
TEST(FillSubstitutionDay, GivesABlockWhoseSubstituteIsAwayANewOne) {
  FillSchool school;
  ASSERT_EQ(school.set(1, 101, "1", "assigned", ",\"substitute_teacher_id\":4").kind, test::Answer::Resolved);
  school.set(1, 104, "2", "no_sub");
  school.absent(4, kDay, kDay);
  EXPECT_EQ(school.fill().json, R"({"assigned":1,"pending":0})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE hour = 101 AND status = 'assigned' "
                         "AND substitute_teacher_id = 2 AND substitute_label = 'Bora'"),
            1);
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE hour = 104 AND status = 'no_sub'"), 1);
  EXPECT_EQ(school.fill().json, R"({"assigned":0,"pending":0})");
}

TEST(FillSubstitutionDay, RefusesInOrderBeforeWriting) {
  FillSchool school;
  school.sql("INSERT INTO calendar_days (date, name, kind) VALUES ('2026-08-25', 'Yaz', 'school'),"
             " ('2026-09-22', 'Kar', 'school');");
  school.absent(2, "2026-08-25", "2026-08-25");
  struct Case {
    const char* date;
    const char* today;
    const char* error;
  };
  for (const Case& c : {Case{"2026-09-31", "2026-09-01", "DATE_INVALID"}, Case{kDay, "2026-9-01", "DATE_INVALID"},
                        Case{"2026-08-25", "2026-09-01", "DATE_INVALID"}, Case{"2026-08-25", "2026-08-01", "DATE_HOLIDAY"},
                        Case{"2026-08-26", "2026-08-01", "NO_SCHEDULE_IN_FORCE"},
                        Case{"2026-09-22", "2026-09-01", "DATE_HOLIDAY"}})
    EXPECT_EQ(school.fill(c.date, c.today).json, std::string(R"({"error_code":")") + c.error + "\"}") << c.date;
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions"), 0);
}

TEST(FillSubstitutionDay, AWriteFailingHalfWayLeavesTheDayAsItWas) {
  FillSchool school;
  // The second assignment of the run fails inside the database.
  school.sql("CREATE TRIGGER fail_second BEFORE UPDATE ON substitutions\n"
             "WHEN NEW.status = 'assigned' AND NEW.hour = 104\n"
             "BEGIN SELECT RAISE(ABORT, 'injected'); END;");
  const test::Answer a = school.fill();
  EXPECT_EQ(a.json, R"({"error_code":"INTERNAL_ERROR"})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions"), 0);
  school.sql("DROP TRIGGER fail_second;");
  EXPECT_EQ(school.fill().json, R"({"assigned":2,"pending":0})");
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM substitutions WHERE status = 'assigned'"), 2);
}

}  // namespace
}  // namespace orv
