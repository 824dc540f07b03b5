// Records of the calendar, the monthly timesheet with its stored snapshots, and the
// reset for a new school year.
#include <gtest/gtest.h>

#include "core/models/calendar.h"
#include "core/models/new_year.h"
#include "core/models/puantaj.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_text_reads;

// The name and both dates are required strings. An empty name passes, but null does not, and an
// absent key gives a different error from a null one.
TEST(CalendarRecords, RangeDecoding) {
  expect_reads<CalendarRangeInput>({
      {R"({"start_date":"2025-11-10","end_date":"2025-11-14","name":"Ara tatil"})",
       R"(ok {"start_date":"2025-11-10","end_date":"2025-11-14","name":"Ara tatil"})"},
      {R"(["2025-11-10","2025-11-14","Ara tatil"])",
       R"(ok {"start_date":"2025-11-10","end_date":"2025-11-14","name":"Ara tatil"})"},
      // The order of the dates is the command's check.
      {R"({"start_date":"2025-11-14","end_date":"2025-11-10","name":""})",
       R"(ok {"start_date":"2025-11-14","end_date":"2025-11-10","name":""})"},
      {R"({"start_date":"2025-11-10","end_date":"2025-11-14"})", "missing field `name`"},
      {R"(["2025-11-10","2025-11-14"])", "invalid length 2, expected struct CalendarRangeInput with 3 elements"},
      {R"({"start_date":"2025-11-10","end_date":null,"name":"x"})", "invalid type: null, expected a string"},
  });
}

// Each of the ten choices defaults to false, so a request that leaves one out does not select it.
// Absent and null are not the same: `{"teachers":null}` is refused.
TEST(CalendarRecords, NewYearOptionsDecoding) {
  const std::string none =
      R"(ok {"subjects":false,"classes":false,"teachers":false,"classrooms":false,"duty_locations":false,)"
      R"("teacher_links":false,"classroom_links":false,"lessons":false,"schedules":false,"duty_schedules":false})";
  // As no element is required, an array may stop anywhere up to ten: `[true,false,true]` sets
  // `subjects` and `teachers` and leaves the other eight false. Eleven elements are too many
  // whatever they hold. The number 1 does not stand for true, and a bare `true` is neither an
  // object nor an array, so the error names the struct.
  expect_reads<NewYearOptions>({
      {R"({})", none},
      {R"([])", none},
      {R"({"teachers":true,"note":5})",
       R"(ok {"subjects":false,"classes":false,"teachers":true,"classrooms":false,"duty_locations":false,)"
       R"("teacher_links":false,"classroom_links":false,"lessons":false,"schedules":false,"duty_schedules":false})"},
      {R"([true,false,true])",
       R"(ok {"subjects":true,"classes":false,"teachers":true,"classrooms":false,"duty_locations":false,)"
       R"("teacher_links":false,"classroom_links":false,"lessons":false,"schedules":false,"duty_schedules":false})"},
      {R"([true,true,true,true,true,true,true,true,true,true])",
       R"(ok {"subjects":true,"classes":true,"teachers":true,"classrooms":true,"duty_locations":true,)"
       R"("teacher_links":true,"classroom_links":true,"lessons":true,"schedules":true,"duty_schedules":true})"},
      {R"({"teachers":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"teachers":null})", "invalid type: null, expected a boolean"},
      // `classes` sorts before `teachers`, so its error is the one reported.
      {R"({"teachers":1,"classes":"evet"})", R"(invalid type: string "evet", expected a boolean)"},
      {R"([true,false,true,false,false,false,false,false,false,false,false])",
       "invalid length 11, expected fewer elements in array"},
      {R"([1])", "invalid type: integer `1`, expected a boolean"},
      {R"(true)", "invalid type: boolean `true`, expected struct NewYearOptions"},
  });
  // The later value does not win over the earlier one; the text is refused at the end of the
  // second key, which fills columns 17 to 25.
  expect_text_reads<NewYearOptions>({
      {R"({"lessons":true,"lessons":false})", "duplicate field `lessons` at line 1 column 25"},
  });
}

// These results are checked in the writing direction alone, with no reading back.
TEST(CalendarRecords, SmallResultsAreWrittenWithEveryKey) {
  // The records have different types, so each is turned into text while the table is built and the
  // loop needs to compare only strings.
  struct Written {
    std::string json;
    const char* expected;
  };
  // The counts run from 1 to 10 without repeats, so two swapped keys would show up. Turkish
  // letters are expected as they are, not as escape sequences.
  const Written cases[] = {
      {codec::to_compact(std::vector<CalendarDay>{{"2025-04-23", "Ulusal Egemenlik ve Çocuk Bayramı", "official"},
                                                  {"2025-11-10", "Ara tatil", "school"}}),
       R"([{"date":"2025-04-23","name":"Ulusal Egemenlik ve Çocuk Bayramı","kind":"official"},)"
       R"({"date":"2025-11-10","name":"Ara tatil","kind":"school"}])"},
      {codec::to_compact(OfficialHolidaysResult{14, false}), R"({"added":14,"religious_known":false})"},
      {codec::to_compact(NewYearCounts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
       R"({"subjects":1,"classes":2,"teachers":3,"classrooms":4,"duty_locations":5,"teacher_links":6,)"
       R"("classroom_links":7,"lessons":8,"schedules":9,"duty_schedules":10})"},
      {codec::to_compact(std::vector<PuantajLockInfo>{{"2025-02", "2025-02-28", "2025-03-01T10:00:00.000Z"}}),
       R"([{"month":"2025-02","locked_through":"2025-02-28","created_at":"2025-03-01T10:00:00.000Z"}])"},
  };
  for (const Written& w : cases) EXPECT_EQ(w.json, w.expected);
}

// Two days of a month, one teacher, so that every record of the month has a value.
PuantajMonth sample_month() {
  PuantajMonth m;
  m.month = "2025-03";
  m.today = "2025-03-04";
  // Weekdays count from Monday as 0: 2025-03-03 is a Monday and 2025-03-08 a Saturday, hence 5.
  // The second day has no duty schedule, which covers the null form of that id.
  m.days = {PuantajDay{"2025-03-03", 0, "school", std::nullopt, 5, 2},
            PuantajDay{"2025-03-08", 5, "off", std::nullopt, 5, std::nullopt}};
  PuantajTeacherRow row;
  row.teacher_id = 3;
  row.label = "Ayşe Yılmaz";
  row.code = "AY";
  // Cells follow the order of `m.days`, one per day. The second has an empty code and no absence,
  // so both forms of `absence_id` are written.
  row.cells = {PuantajCell{"R", false, 6, 6, 0, 0, 4}, PuantajCell{"", false, 0, 0, 0, 0, std::nullopt}};
  // The totals are set by hand and nothing here recomputes them, so a change to the cells must be
  // carried over. They agree now: planned is 6+0, absent is 6+0, and the single "R" cell is the 1
  // under `r`.
  row.totals = PuantajTotals{0, AbsentDays{1, 0, 0, 0, 0}, 6, 6, 0, 0, 0};
  m.teachers = {row};
  m.no_schedule_days = 0;
  return m;
}

// `lock` stands before `no_schedule_days`, and the array form relies on the same order. Text that
// is already stored depends on these key names, so renaming a required key would make an old month
// unreadable.
constexpr const char* kSampleMonth =
    R"({"month":"2025-03","today":"2025-03-04","days":[)"
    R"({"date":"2025-03-03","weekday":0,"kind":"school","holiday_name":null,"schedule_id":5,"duty_schedule_id":2},)"
    R"({"date":"2025-03-08","weekday":5,"kind":"off","holiday_name":null,"schedule_id":5,"duty_schedule_id":null}],)"
    R"("teachers":[{"teacher_id":3,"label":"Ayşe Yılmaz","code":"AY","cells":[)"
    R"({"code":"R","partial":false,"planned":6,"absent":6,"sub":0,"duty":0,"absence_id":4},)"
    R"({"code":"","partial":false,"planned":0,"absent":0,"sub":0,"duty":0,"absence_id":null}],)"
    R"("totals":{"worked_days":0,"absent_days":{"r":1,"m":0,"i":0,"g":0,"d":0},"planned":6,"absent":6,"sub":0,"actual":0,"duties":0}}],)"
    R"("lock":null,"no_schedule_days":0})";

TEST(CalendarRecords, MonthIsWrittenAsItsStoredText) {
  PuantajMonth m = sample_month();
  EXPECT_EQ(codec::to_compact(m), kSampleMonth);

  // A locked month carries its lock and reads back from the stored text unchanged.
  m.lock = PuantajLockInfo{"2025-03", "2025-03-04", "2025-03-04T15:20:01.123Z"};
  const std::string stored = codec::to_compact(m);
  // Only the lock is looked for inside the longer text, as the rest of the month was compared in
  // full before the lock was set.
  EXPECT_NE(stored.find(R"("lock":{"month":"2025-03","locked_through":"2025-03-04","created_at":"2025-03-04T15:20:01.123Z"})"),
            std::string::npos);
  test::expect_round_trip(m);
}

// Columns show when an error is noticed. A missing key is found at the closing brace of its own
// record, so the lock without `created_at` fails at column 111, inside the month. A repeated key
// fails at the end of its second name, a wrong number at its last digit, and a length error at the
// closing bracket. Nullable keys may be dropped from an object but not from an array: a day of
// three elements fails, although the object with the same three values is read.
TEST(CalendarRecords, StoredMonthReading) {
  // Only the keys that may be null may also be missing.
  expect_text_reads<PuantajMonth>({
      {R"({"month":"2025-03","today":"2025-03-04","days":[{"date":"2025-03-08","weekday":5,"kind":"off"}],)"
       R"("teachers":[],"no_schedule_days":0})",
       R"(ok {"month":"2025-03","today":"2025-03-04","days":[{"date":"2025-03-08","weekday":5,"kind":"off",)"
       R"("holiday_name":null,"schedule_id":null,"duty_schedule_id":null}],"teachers":[],"lock":null,"no_schedule_days":0})"},
      {R"({"month":"2025-03","today":"2025-03-04","days":[],"teachers":[]})",
       "missing field `no_schedule_days` at line 1 column 64"},
      {R"({"month":"2025-03","today":"2025-03-04","days":[],"teachers":[{"teacher_id":3,"label":"A","code":"A",)"
       R"("cells":[{"code":"1","planned":1,"absent":0,"sub":0,"duty":0}],"totals":{}}],"no_schedule_days":0})",
       "missing field `partial` at line 1 column 162"},
      {R"({"month":"2025-03","today":"2025-03-04","days":[],"teachers":[],"lock":{"month":"2025-03","locked_through":"x"},)"
       R"("no_schedule_days":0})",
       "missing field `created_at` at line 1 column 111"},
      // Keys in any order, unknown ones skipped; a repeated one refused.
      {R"({"no_schedule_days":2,"teachers":[],"extra":{"a":[1]},"days":[],"today":"t","month":"m"})",
       R"(ok {"month":"m","today":"t","days":[],"teachers":[],"lock":null,"no_schedule_days":2})"},
      {R"({"month":"m","today":"t","days":[],"teachers":[],"no_schedule_days":2,"month":"n"})",
       "duplicate field `month` at line 1 column 77"},
      {R"({"month":"m","today":"t","days":[],"teachers":[],"no_schedule_days":2.5})",
       "invalid type: floating point `2.5`, expected i64 at line 1 column 71"},
      // The array form of the nested records, and its length errors.
      {R"(["m","t",[["2025-03-08",5,"off",null,null,null]],[],null,1])",
       R"(ok {"month":"m","today":"t","days":[{"date":"2025-03-08","weekday":5,"kind":"off","holiday_name":null,)"
       R"("schedule_id":null,"duty_schedule_id":null}],"teachers":[],"lock":null,"no_schedule_days":1})"},
      {R"(["m","t",[["2025-03-08",5,"off"]],[],null,1])",
       "invalid length 3, expected struct PuantajDay with 6 elements at line 1 column 32"},
      {R"(["m","t",[],[],null])", "invalid length 5, expected struct PuantajMonth with 6 elements at line 1 column 20"},
      {R"(["m","t",[],[],null,1,2])", "invalid length 7, expected fewer elements in array at line 1 column 24"},
      {R"({"month":"m","today":"t","days":[],"teachers":[],"no_schedule_days":2} x)",
       "trailing characters at line 1 column 72"},
      {"", "EOF while parsing a value at line 1 column 0"},
  });
}

}  // namespace
}  // namespace orv
