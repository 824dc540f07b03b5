// A folder that the program before the absences' own words left behind reads the same
// after the upgrade: every row of the day, its candidates, the month's counts and the
// timesheet. The rows are those that program wrote for each sequence (dumped from it),
// and each digest is what it answered on them.
#include <algorithm>
#include <string>
#include <vector>

#include "timesheet/timesheet.h"

namespace orv {
namespace {

using test::kMidMonth;
using test::TimesheetSchool;

constexpr const char* kNextDay = "2026-09-16";

// The day of 15 September as the timetable shows it and as a frozen day, and the month.
std::string digest(TimesheetSchool& school) {
  std::string out;
  for (const char* today : {test::kToday, kNextDay}) {
    const OJson shown = school.day(kMidMonth, today);
    out += std::string("day ") + today + ":";
    for (const OJson& row : shown["rows"]) {
      out += " " + row["hour"].dump() + "/" + row["class_subject_id"].dump() + " " + row["status"].get<std::string>() +
             " " + row["substitute_teacher_id"].dump() + " [";
      for (const OJson& c : row["candidates"]) out += c["teacher_id"].dump() + ",";
      out += "]";
    }
    out += " counts";
    std::vector<std::string> counts;
    for (const OJson& c : shown["month_counts"]) counts.push_back(c["teacher_id"].dump() + ":" + c["count"].dump());
    std::sort(counts.begin(), counts.end());
    for (const std::string& c : counts) out += " " + c;
    out += "\n";
  }
  const OJson month = school.month(test::kMonth, kNextDay);
  out += "month:";
  for (const OJson& row : month["teachers"]) {
    const std::int64_t t = row["teacher_id"].get<std::int64_t>();
    out += " " + std::to_string(t) + ":" + row["totals"]["sub"].dump() + "/" +
           OJson::parse(test::cell_of(month, t, kMidMonth))["sub"].dump();
  }
  return out + "\n";
}

// Ayşe's 9-A mathematics at periods 2-3 and Cem's 9-B physics at period 2 of Tuesday 15
// September; Ayşe absent that day, Deniz chosen for her lesson.
const std::string kLessons =
    "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 102), (1, 1, 103), "
    "(1, 4, 102);\n";

std::string absences(const std::string& rows) {
  return "INSERT INTO teacher_absences (id, teacher_id, teacher_label, start_date, end_date, reason, from_period, "
         "to_period, recorded_on, recorded_period, created_at, updated_at) VALUES " +
         rows + ";\n";
}
std::string slots(const std::string& rows) {
  return "INSERT INTO substitutions (id, absence_id, date, hour, hours, class_subject_id, schedule_id, "
         "substitute_teacher_id, status, class_label, subject_label, absent_label, substitute_label, created_at, "
         "updated_at) VALUES " +
         rows + ";\n";
}
// When the program before wrote them: before any upgrade.
const std::string kThen = "'2026-09-15 08:00:00', '2026-09-15 08:00:00'";
const std::string kAyse = "(1, 1, 'Ayşe', '2026-09-15', '2026-09-15', 'R', NULL, NULL, NULL, NULL, " + kThen + ")";
const std::string kAyseSlot =
    "(1, 1, '2026-09-15', 102, 2, 1, 1, 4, 'assigned', '9-A', 'Matematik', 'Ayşe', 'Deniz', " + kThen + ")";
const std::string kCem = "(3, 3, 'Cem', '2026-09-15', '2026-09-15', 'R', NULL, NULL, NULL, NULL, " + kThen + ")";
const std::string kCemSlot =
    "(2, 3, '2026-09-15', 102, 1, 4, 1, 4, 'assigned', '9-B', 'Fizik', 'Cem', 'Deniz', " + kThen + ")";
// Written by a clock that was ahead of every upgrade's, and set right since.
const std::string kClockAhead = "'2099-09-16 07:00:00', '2099-09-16 07:00:00'";
std::string deniz(int id, const std::string& periods, const std::string& recorded,
                  const std::string& written = kThen) {
  return "(" + std::to_string(id) + ", 4, 'Deniz', '2026-09-15', '2026-09-15', 'R', " + periods + ", " + recorded +
         ", " + written + ")";
}

TEST(OldFolders, ReadTheSameAfterTheUpgrade) {
  struct Case {
    const char* name;
    std::string rows;
    std::string digest;
  };
  const std::string item_one_digest =
      "day 2026-09-01: 102/1 pending null [2,5,] 102/4 assigned 4 [2,5,] counts 4:1\n"
      "day 2026-09-16: 102/1 pending null [] 102/4 assigned 4 [] counts 4:1\n"
      "month: 1:0/0 2:0/0 3:0/0 4:1/1 5:0/0\n";
  const std::string given_digest =
      "day 2026-09-01: 102/1 assigned 4 [2,5,] counts 4:1\n"
      "day 2026-09-16: 102/1 assigned 4 [] counts 4:1\n"
      "month: 1:0/0 2:0/0 3:0/0 4:2/2 5:0/0\n";
  const std::vector<Case> cases = {
      {"away at period 3 told on the morning, then chosen for 9-B, then away at period 2 told at period 4",
       absences(kAyse + ", " + deniz(2, "3, 3", "'2026-09-15', 0") + ", " + kCem + ", " +
                deniz(4, "2, 2", "'2026-09-15', 4")) +
           slots(kAyseSlot + ", " + kCemSlot),
       item_one_digest},
      {"the same, the first absence told days before",
       absences(kAyse + ", " + deniz(2, "3, 3", "'2026-09-10', 2") + ", " + kCem + ", " +
                deniz(4, "2, 2", "'2026-09-15', 4")) +
           slots(kAyseSlot + ", " + kCemSlot),
       item_one_digest},
      {"a sick report brought the next morning", absences(kAyse + ", " + deniz(2, "NULL, NULL", "'2026-09-16', 0")) +
                                                     slots(kAyseSlot),
       given_digest},
      {"the same, written while the clock was ahead",
       absences(kAyse + ", " + deniz(2, "NULL, NULL", "'2026-09-16', 0", kClockAhead)) + slots(kAyseSlot),
       given_digest},
      {"away at period 2 told at period 4, then at period 3 told the next morning",
       absences(kAyse + ", " + deniz(2, "2, 2", "'2026-09-15', 4") + ", " + deniz(3, "3, 3", "'2026-09-16', 0")) +
           slots(kAyseSlot),
       given_digest},
      {"told during the lesson", absences(kAyse + ", " + deniz(2, "NULL, NULL", "'2026-09-15', 3")) + slots(kAyseSlot),
       "day 2026-09-01: 102/1 pending null [2,5,] counts\n"
       "day 2026-09-16: 102/1 pending null [] counts\n"
       "month: 1:0/0 2:0/0 3:0/0 4:0/0 5:0/0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimesheetSchool school(26, kLessons + c.rows);
    EXPECT_EQ(digest(school), c.digest);
  }
}

// A folder the program with one mark a slot already opened: the absences recorded there
// gave their word through the slot's mark, which stands for each of them.
TEST(OldFolders, AbsencesWrittenUnderTheSlotsMarkKeepWhatItSaid) {
  struct Case {
    const char* name;
    int gave;
    std::string digest;
  };
  const std::vector<Case> cases = {
      {"the lesson said to be given", 1,
       "day 2026-09-01: 102/1 assigned 4 [2,5,] counts 4:1\n"
       "day 2026-09-16: 102/1 assigned 4 [] counts 4:1\n"
       "month: 1:0/0 2:0/0 3:0/0 4:2/2 5:0/0\n"},
      {"nothing said to be given", 0,
       "day 2026-09-01: 102/1 pending null [2,5,] counts\n"
       "day 2026-09-16: 102/1 pending null [] counts\n"
       "month: 1:0/0 2:0/0 3:0/0 4:0/0 5:0/0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sick report brought the next morning after the upgrade to the slot's mark.
    const std::string later = "'2026-09-16 07:00:00', '2026-09-16 07:00:00'";
    TimesheetSchool school(
        28, kLessons + absences(kAyse + ", (2, 4, 'Deniz', '2026-09-15', '2026-09-15', 'R', NULL, NULL, "
                                        "'2026-09-16', 0, " + later + ")") +
                slots(kAyseSlot) +
                "UPDATE schema_migrations SET installed_on = '2026-09-10 12:00:00' WHERE version >= 27;\n"
                "UPDATE substitutions SET substitute_gave = " + std::to_string(c.gave) + ";\n");
    EXPECT_EQ(digest(school), c.digest);
  }
}

// A folder upgraded before the order of the runs decided it keeps each word the upgrade
// gave, even where the clock misled it: the report written while the clock was ahead
// took the slot's mark (nothing given), and still says so.
TEST(OldFolders, AFolderUpgradedBeforeKeepsEachWord) {
  TimesheetSchool school(29, kLessons + absences(kAyse + ", " + deniz(2, "NULL, NULL", "'2026-09-16', 0", kClockAhead)) +
                                 slots(kAyseSlot));
  EXPECT_EQ(digest(school),
            "day 2026-09-01: 102/1 pending null [2,5,] counts\n"
            "day 2026-09-16: 102/1 pending null [] counts\n"
            "month: 1:0/0 2:0/0 3:0/0 4:0/0 5:0/0\n");
}

}  // namespace
}  // namespace orv
