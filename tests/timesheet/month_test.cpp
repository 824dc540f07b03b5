// The monthly timesheet through the command table: the kinds of the days, the cells and
// totals of absences, substitutions, duties and placed lessons, the week of a roster's
// cycle, the length of a month and the refused arguments.
#include <functional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "timesheet.h"

namespace orv {
namespace {

using test::cell_of;
using test::kMidMonth;
using test::TimesheetSchool;

std::string cell(const std::string& code, bool partial, int planned, int absent, int sub, int duty,
                 const std::string& absence_id = "null") {
  return "{\"code\":\"" + code + "\",\"partial\":" + (partial ? "true" : "false") +
         ",\"planned\":" + std::to_string(planned) + ",\"absent\":" + std::to_string(absent) +
         ",\"sub\":" + std::to_string(sub) + ",\"duty\":" + std::to_string(duty) + ",\"absence_id\":" + absence_id +
         "}";
}

TEST(TimesheetMonth, KindsOfDays) {
  TimesheetSchool school;
  // A calendar day on a Saturday and one after today, a past weekday without a version.
  school.sql("INSERT INTO calendar_days (date, name, kind) VALUES ('2026-09-19', 'Şenlik', 'school'),\n"
             "  ('2026-09-22', 'Gezi', 'school');");
  OJson m = school.month();
  struct Expect { std::string date, kind; };
  const std::vector<Expect> table = {
      {"2026-09-01", "school"},  {"2026-09-05", "off"},     {"2026-09-15", "school"},
      {"2026-09-16", "future"},  {"2026-09-19", "holiday"}, {"2026-09-22", "holiday"},
      {"2026-09-30", "future"},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.date);
    bool found = false;
    for (const OJson& d : m["days"])
      if (d["date"] == e.date) {
        found = true;
        EXPECT_EQ(d["kind"], e.kind);
        EXPECT_EQ(d["schedule_id"], 1);  // filled whatever the kind
      }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(m["days"][18]["holiday_name"], "Şenlik");
  EXPECT_TRUE(m["lock"].is_null());
  EXPECT_EQ(m["no_schedule_days"], 0);

  // August has no version in force: its past weekdays are "no_schedule" (21 of them, the
  // seeded 30 August being a Sunday), its weekend "off", and a teacher with nothing there
  // gets the empty code, not "-".
  OJson august = school.month("2026-08", kMidMonth);
  EXPECT_EQ(august["no_schedule_days"], 21);
  EXPECT_EQ(cell_of(august, 4, "2026-08-03"), cell("", false, 0, 0, 0, 0));
  EXPECT_EQ(august["days"][2]["kind"], "no_schedule");
  // The same month seen from before it: every weekday is in the future, nothing counts.
  OJson ahead = school.month("2026-08", "2026-07-31");
  EXPECT_EQ(ahead["no_schedule_days"], 0);
  EXPECT_EQ(ahead["days"][2]["kind"], "future");
}

TEST(TimesheetMonth, CellsAndTotals) {
  struct Case {
    std::string name;
    std::function<void(TimesheetSchool&)> setup;
    std::int64_t teacher;
    std::string date;
    std::string cell;
    std::string totals;  // of the teacher's month up to today; empty: not compared
  };
  const std::string day = kMidMonth;
  const std::vector<Case> cases = {
      {"no lesson, duty or substitution", [](TimesheetSchool&) {}, 4, day, cell("-", false, 0, 0, 0, 0),
       R"({"worked_days":0,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":0},"planned":0,"absent":0,"sub":0,"actual":0,"duties":0})"},
      {"only a substitution of two hours",
       [&](TimesheetSchool& s) { s.absence(1, 2, day, day); s.slot(1, day, 101, 2, 4); }, 4, day,
       cell("1", false, 0, 0, 2, 0),
       R"({"worked_days":1,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":0},"planned":0,"absent":0,"sub":2,"actual":2,"duties":0})"},
      {"a pending slot adds nothing",
       [&](TimesheetSchool& s) { s.absence(1, 2, day, day); s.slot(1, day, 101, 2, 4, "pending"); }, 4, day,
       cell("-", false, 0, 0, 0, 0), ""},
      {"a substitution on a holiday adds nothing",
       [&](TimesheetSchool& s) {
         s.absence(1, 2, day, day);
         s.slot(1, day, 101, 2, 4);
         s.sql("INSERT INTO calendar_days (date, name, kind) VALUES ('2026-09-15', 'Kar', 'school');");
       },
       4, day, cell("", false, 0, 0, 0, 0), ""},
      {"two lessons at one hour code are one hour",
       [](TimesheetSchool& s) { s.place(1, {101}); s.place(2, {101, 102}); }, 1, day, cell("1", false, 2, 0, 0, 0), ""},
      {"a co-taught lesson counts for each teacher",
       [](TimesheetSchool& s) {
         s.sql("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (5, 3);");
         s.place(3, {103});
       },
       5, day, cell("1", false, 1, 0, 0, 0), ""},
      {"a whole-day absence takes the lessons and cancels the duty",
       [&](TimesheetSchool& s) {
         s.roster();
         s.duty(1, 1, 1, 1);
         s.place(1, {101, 102, 103, 104, 105});
         s.absence(1, 1, day, day);
       },
       1, day, cell("R", false, 5, 5, 0, 0, "1"),
       // The lessons and the duty come back on the two Tuesdays before.
       R"({"worked_days":2,"absent_days":{"r":1,"m":0,"i":0,"g":0,"d":0},"planned":15,"absent":5,"sub":0,"actual":10,"duties":2})"},
      {"a partial absence keeps the duty and the worked day",
       [&](TimesheetSchool& s) {
         s.roster();
         s.duty(1, 1, 1, 1);
         s.place(1, {101, 102, 103, 104, 105, 106});
         s.absence(1, 1, day, day, "R", "4, 5");
       },
       1, day, cell("R", true, 6, 2, 0, 1, "1"),
       R"({"worked_days":3,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":0},"planned":18,"absent":2,"sub":0,"actual":16,"duties":3})"},
      {"two partial absences: the first gives code and id",
       [&](TimesheetSchool& s) {
         s.place(1, {101, 102, 103, 104, 105, 106});
         s.absence(7, 1, day, day, "M", "1, 2");
         s.absence(8, 1, day, day, "R", "5, 6");
       },
       1, day, cell("M", true, 6, 4, 0, 0, "7"), ""},
      {"overlapping ranges lose an hour once",
       [&](TimesheetSchool& s) {
         s.place(1, {101, 102, 103});
         s.absence(1, 1, day, day, "R", "1, 2");
         s.absence(2, 1, day, day, "R", "2, 3");
       },
       1, day, cell("R", true, 3, 3, 0, 0, "1"), ""},
      // The substitute of periods 1-2 reports absent later: the block was not given.
      {"a substitute away all day is given no hours for the block",
       [&](TimesheetSchool& s) {
         s.absence(1, 2, day, day);
         s.slot(1, day, 101, 2, 4);
         s.absence(2, 4, day, day, "M");
       },
       4, day, cell("M", false, 0, 0, 0, 0, "2"),
       R"({"worked_days":0,"absent_days":{"r":0,"m":1,"i":0,"g":0,"d":0},"planned":0,"absent":0,"sub":0,"actual":0,"duties":0})"},
      {"a substitute away at one hour of the block is given none of it, the other blocks stay",
       [&](TimesheetSchool& s) {
         s.absence(1, 2, day, day);
         s.slot(1, day, 101, 2, 4);
         s.slot(1, day, 105, 1, 4);
         s.absence(2, 4, day, day, "R", "2, 3");
       },
       4, day, cell("R", true, 0, 0, 1, 0, "2"), ""},
      {"a substitute away at other periods keeps the block",
       [&](TimesheetSchool& s) {
         s.absence(1, 2, day, day);
         s.slot(1, day, 101, 2, 4);
         s.absence(2, 4, day, day, "R", "3, 8");
       },
       4, day, cell("R", true, 0, 0, 2, 0, "2"), ""},
      {"a reason other than the four letters counts in d",
       [&](TimesheetSchool& s) { s.absence(1, 3, day, day, "X"); }, 3, day, cell("X", false, 0, 0, 0, 0, "1"),
       R"({"worked_days":0,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":1},"planned":0,"absent":0,"sub":0,"actual":0,"duties":0})"},
      {"an absence over a weekend names itself there and counts nothing",
       [](TimesheetSchool& s) { s.absence(1, 3, "2026-09-11", "2026-09-14", "D"); }, 3, "2026-09-12",
       cell("", false, 0, 0, 0, 0, "1"),
       R"({"worked_days":0,"absent_days":{"r":0,"m":0,"i":0,"g":0,"d":2},"planned":0,"absent":0,"sub":0,"actual":0,"duties":0})"},
      {"an absence on a future day counts nothing",
       [](TimesheetSchool& s) { s.absence(1, 3, "2026-09-16", "2026-09-16"); }, 3, "2026-09-16",
       cell("", false, 0, 0, 0, 0, "1"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimesheetSchool school;
    c.setup(school);
    OJson m = school.month();
    EXPECT_EQ(cell_of(m, c.teacher, c.date), c.cell);
    if (!c.totals.empty()) { EXPECT_EQ(codec::compact(test::teacher_row(m, c.teacher)["totals"]), c.totals); }
  }
}

// Deniz's substitute hours through the commands, on the day itself: a choice his absence
// had put on hold does not come back beside a second block at the same hour, and a lesson
// he had given when he was recorded absent stays paid.
TEST(TimesheetMonth, ASubstituteIsPaidForTheLessonsHeGave) {
  struct Case {
    std::string name;
    std::function<void(TimesheetSchool&)> setup;
    std::int64_t sub;
  };
  const std::string day = kMidMonth;
  const std::vector<Case> cases = {
      {"the choice on hold clashes when his absence goes",
       [&](TimesheetSchool& s) {
         s.place(1, {102, 103});
         s.place(4, {102});
         const std::int64_t ayse = s.absent(1, day, day), cem = s.absent(3, day, day);
         s.set(ayse, 102, "1", "assigned", ",\"substitute_teacher_id\":4");
         const std::int64_t deniz = s.absent(4, day, day, ",\"from_period\":3,\"to_period\":3");
         s.set(cem, 102, "4", "assigned", ",\"substitute_teacher_id\":4");
         s.ok("delete_teacher_absence", "{\"id\":" + std::to_string(deniz) + "}");
       },
       1},
      {"the lessons over when he was recorded absent",
       [&](TimesheetSchool& s) {
         s.place(1, {101, 102});
         const std::int64_t ayse = s.absent(1, day, day);
         s.set(ayse, 101, "1", "assigned", ",\"substitute_teacher_id\":4");
         s.absent(4, day, day, "", ",\"today\":\"" + day + "\",\"currentPeriod\":5");
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimesheetSchool school;
    c.setup(school);
    EXPECT_EQ(test::teacher_row(school.month(), 4)["totals"]["sub"], c.sub);
  }
}

TEST(TimesheetMonth, TheWeekOfATwoWeekRosterComesFromItsCycle) {
  TimesheetSchool school;
  school.roster();
  // From a Monday, two weeks; Deniz keeps duty on the Tuesday of week 1 only.
  school.sql("UPDATE duty_schedules SET effective_from = '2026-08-31', cycle_weeks = 2 WHERE id = 1;");
  school.duty(4, 1, 1, 1, 1);
  OJson m = school.month("2026-09", "2026-09-30");
  std::int64_t duties = 0;
  for (const std::string& date : dates_between("2026-09-01", "2026-09-30")) {
    if (*weekday_of_date(date) != 1) continue;
    SCOPED_TRACE(date);
    const bool week_one = cycle_week_index("2026-08-31", 2, date) == 1;
    EXPECT_EQ(cell_of(m, 4, date), week_one ? cell("1", false, 0, 0, 0, 1) : cell("-", false, 0, 0, 0, 0));
    duties += week_one;
  }
  EXPECT_EQ(duties, 2);  // 8 and 22 September
  EXPECT_EQ(test::teacher_row(m, 4)["totals"]["duties"], duties);
}

TEST(TimesheetMonth, LengthsOfMonthsAndRefusedArguments) {
  TimesheetSchool school;
  struct Length { std::string month; std::size_t days; };
  for (const Length& l : std::vector<Length>{{"2024-02", 29}, {"2026-02", 28}, {"2026-09", 30}, {"2026-12", 31}}) {
    SCOPED_TRACE(l.month);
    OJson m = school.month(l.month, "2026-05-10");
    EXPECT_EQ(m["days"].size(), l.days);
    EXPECT_EQ(m["teachers"].size(), 5u);
    for (const OJson& row : m["teachers"]) EXPECT_EQ(row["cells"].size(), l.days);
    EXPECT_EQ(m["days"].back()["date"], l.month + "-" + std::to_string(l.days));
  }
  test::run_cases<TimesheetSchool>({
      {"bad months and todays",
       {test::fails("get_puantaj_month", test::month_args("2026-9", kMidMonth), "DATE_INVALID"),
        test::fails("get_puantaj_month", test::month_args("2026-13", kMidMonth), "DATE_INVALID"),
        test::fails("get_puantaj_month", test::month_args("2026/09", kMidMonth), "DATE_INVALID"),
        test::fails("get_puantaj_month", test::month_args("2026-09", "2026-02-30"), "DATE_INVALID")}},
  });
}

// Deniz and Ece substitute for Ayşe all month while their own absences come and go: a
// block is lost only where one of its substitute's absences holds its date and takes one
// of its hours, whichever of the month's many absences begin before the month, span
// several days, share a date or belong to someone else. The month's counts of the
// substitution day leave out the same blocks.
TEST(TimesheetMonth, ASubstituteLosesOnlyTheBlocksOfHisOwnAbsentHours) {
  TimesheetSchool school;
  school.absence(1, 1, "2026-09-01", "2026-09-30");
  school.absence(2, 4, "2026-08-28", "2026-09-01");                // into the month
  school.absence(3, 5, "2026-09-02", "2026-09-02");                // Ece, on Deniz's day
  school.absence(4, 4, "2026-09-08", "2026-09-08", "R", "5, 6");   // after the block
  school.absence(5, 4, "2026-09-09", "2026-09-09", "R", "1, 1");   // three of one day,
  school.absence(6, 4, "2026-09-09", "2026-09-09", "R", "4, 4");   // the second takes
  school.absence(7, 4, "2026-09-09", "2026-09-09", "R", "7, 8");   // the block
  school.absence(8, 4, "2026-09-10", "2026-09-10", "R", "1, 1");   // two of one day,
  school.absence(9, 4, "2026-09-10", "2026-09-10", "R", "4, 8");   // neither takes it
  school.absence(10, 4, "2026-09-14", "2026-09-16", "M");          // over several days
  struct Slot {
    const char* date;
    int hour, hours, substitute;
    int sub;  // the hours the substitute is given for it
  };
  const std::vector<Slot> slots = {
      {"2026-09-01", 101, 1, 4, 0}, {"2026-09-01", 102, 1, 5, 1}, {"2026-09-02", 201, 2, 4, 2},
      {"2026-09-02", 203, 1, 5, 0}, {"2026-09-08", 103, 2, 4, 2}, {"2026-09-09", 203, 2, 4, 0},
      {"2026-09-10", 302, 2, 4, 2}, {"2026-09-11", 401, 1, 4, 1}, {"2026-09-14", 5, 1, 4, 0},
      {"2026-09-15", 106, 1, 4, 0}, {"2026-09-16", 201, 1, 5, 1}, {"2026-09-17", 301, 3, 4, 3},
  };
  for (const Slot& s : slots) school.slot(1, s.date, s.hour, s.hours, s.substitute);

  const OJson month = school.month("2026-09", "2026-09-30");
  int blocks_of_deniz = 0, blocks_of_ece = 0;
  for (const Slot& s : slots) {
    SCOPED_TRACE(std::string(s.date) + " " + std::to_string(s.hour));
    const OJson& days = month["days"];
    for (std::size_t i = 0; i < days.size(); ++i) {
      if (days[i]["date"] == s.date) { EXPECT_EQ(test::teacher_row(month, s.substitute)["cells"][i]["sub"], s.sub); }
    }
    if (s.sub > 0) ++(s.substitute == 4 ? blocks_of_deniz : blocks_of_ece);
  }
  EXPECT_EQ(school.day("2026-09-15", "2026-09-30")["month_counts"].dump(),
            R"([{"teacher_id":4,"count":)" + std::to_string(blocks_of_deniz) + R"(},{"teacher_id":5,"count":)" +
                std::to_string(blocks_of_ece) + "}]");
}

}  // namespace
}  // namespace orv
