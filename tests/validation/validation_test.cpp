#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "core/models/duty.h"
#include "core/models/master_data.h"
#include "core/validation.h"

namespace orv {
namespace {

namespace v = validation;

// "ok", or the wire code and the field of the failure ("FIELD_TOO_LONG name").
std::string outcome(const Status& s) {
  if (s.ok()) return "ok";
  const CodedError* c = s.error().coded_error();
  if (!c) return "not coded";
  return wire_name(c->code) + (c->field ? " " + *c->field : "");
}

struct Case {
  std::string label;
  Status status;
  std::string expected;
};

void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(outcome(c.status), c.expected) << c.label;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Validation, LengthsCountCharacters) {
  run({
      {"empty", v::check_length("", 1, 50, "name"), "FIELD_REQUIRED name"},
      {"blanks are not empty", v::check_length("   ", 1, 50, "name"), "ok"},
      {"50 ascii", v::check_length(repeat("a", 50), 1, 50, "name"), "ok"},
      {"51 ascii", v::check_length(repeat("a", 51), 1, 50, "name"), "FIELD_TOO_LONG name"},
      {"50 Turkish letters, 100 bytes", v::check_length(repeat("ğ", 50), 1, 50, "name"), "ok"},
      {"51 Turkish letters", v::check_length(repeat("ş", 51), 1, 50, "name"), "FIELD_TOO_LONG name"},
      {"below min", v::check_length("ab", 3, 50, "code"), "FIELD_TOO_SHORT code"},
      {"four-byte characters", v::check_length(repeat("😀", 12), 1, 12, "code"), "ok"},
      {"class name 12", v::validate_class_name_length("12-Fen Lisesi"), "FIELD_TOO_LONG name"},
      {"class name", v::validate_class_name_length("9-Ç"), "ok"},
      {"class name empty", v::validate_class_name_length(""), "FIELD_REQUIRED name"},
  });
  EXPECT_EQ(v::char_count("İğdır"), 5u);
}

TEST(Validation, RangesHoursAndClockTimes) {
  const std::int64_t min = INT64_MIN, max = INT64_MAX;
  run({
      {"inside", v::check_range(5, 0, 99, "period"), "ok"},
      {"low edge", v::check_range(0, 0, 99, "period"), "ok"},
      {"high edge", v::check_range(99, 0, 99, "period"), "ok"},
      {"above", v::check_range(100, 0, 99, "period"), "FIELD_OUT_OF_RANGE period"},
      {"negative", v::check_range(-1, 0, 99, "period"), "FIELD_OUT_OF_RANGE period"},
      {"extremes", v::check_range(min, min, max, "x"), "ok"},
      {"hour 0", v::check_hour_code(0), "ok"},
      {"hour 699", v::check_hour_code(699), "ok"},
      {"hour 700", v::check_hour_code(700), "HOUR_OUT_OF_RANGE hour"},
      {"hour -1", v::check_hour_code(-1), "HOUR_OUT_OF_RANGE hour"},
      {"hour min", v::check_hour_code(min), "HOUR_OUT_OF_RANGE hour"},
      {"07:05", v::check_clock_time("07:05", "start_time"), "ok"},
      {"23:59", v::check_clock_time("23:59", "start_time"), "ok"},
      {"00:00", v::check_clock_time("00:00", "end_time"), "ok"},
      {"7:05", v::check_clock_time("7:05", "start_time"), "PERIOD_TIME_INVALID start_time"},
      {"24:00", v::check_clock_time("24:00", "start_time"), "PERIOD_TIME_INVALID start_time"},
      {"12:60", v::check_clock_time("12:60", "end_time"), "PERIOD_TIME_INVALID end_time"},
      {"12-30", v::check_clock_time("12-30", "end_time"), "PERIOD_TIME_INVALID end_time"},
      {"12:30 ", v::check_clock_time("12:30 ", "end_time"), "PERIOD_TIME_INVALID end_time"},
      {"empty", v::check_clock_time("", "end_time"), "PERIOD_TIME_INVALID end_time"},
  });
}

TEST(Validation, PatternsAndLessonOverrides) {
  using P = std::vector<std::int64_t>;
  const std::int64_t max = INT64_MAX;
  run({
      {"empty pattern", v::check_pattern({}, 5), "ok"},
      {"sums", v::check_pattern({2, 2, 1}, 5), "ok"},
      {"mismatch", v::check_pattern({2, 2}, 3), "PATTERN_SUM_MISMATCH pattern"},
      {"zero block", v::check_pattern({2, 0, 1}, 3), "PATTERN_INVALID pattern"},
      {"negative block after a mismatch", v::check_pattern({9, -1}, 3), "PATTERN_INVALID pattern"},
      {"sum would wrap", v::check_pattern({max, 1}, 0), "PATTERN_SUM_MISMATCH pattern"},
      {"sum would wrap to the hours", v::check_pattern({max, max, 2}, 0), "PATTERN_SUM_MISMATCH pattern"},
      {"invalid block after an overflow", v::check_pattern({max, max, 0}, 3), "PATTERN_INVALID pattern"},
      {"largest single block", v::check_pattern({max}, max), "ok"},
      {"override none", v::validate_lesson_override(std::nullopt, std::nullopt), "ok"},
      {"hours without pattern", v::validate_lesson_override(3, std::nullopt), "VALIDATION_FAILED pattern"},
      {"pattern without hours", v::validate_lesson_override(std::nullopt, P{3}), "VALIDATION_FAILED pattern"},
      {"hours 0", v::validate_lesson_override(0, P{}), "FIELD_OUT_OF_RANGE weekly_hours"},
      {"hours 701", v::validate_lesson_override(701, P{701}), "FIELD_OUT_OF_RANGE weekly_hours"},
      {"hours 700", v::validate_lesson_override(700, P{100, 100, 100, 100, 100, 100, 100}), "ok"},
      {"empty pattern", v::validate_lesson_override(3, P{}), "PATTERN_INVALID pattern"},
      {"8 blocks", v::validate_lesson_override(8, P{1, 1, 1, 1, 1, 1, 1, 1}), "PATTERN_INVALID pattern"},
      {"7 blocks", v::validate_lesson_override(7, P{1, 1, 1, 1, 1, 1, 1}), "ok"},
      {"override mismatch", v::validate_lesson_override(4, P{2, 1}), "PATTERN_SUM_MISMATCH pattern"},
  });
}

TEST(Validation, MasterDataInputs) {
  auto subject = [](std::string name, std::string code, std::int64_t hours, std::vector<std::int64_t> pattern,
                    std::optional<std::string> group = std::nullopt) {
    return SubjectInput{std::move(name), std::move(code), hours, std::move(pattern), std::move(group)};
  };
  auto teacher = [](std::string name, std::string code, std::optional<std::string> club = std::nullopt,
                    std::optional<std::string> branch = std::nullopt) {
    return TeacherInput{std::move(name), std::move(code), std::nullopt, std::move(club), std::move(branch)};
  };
  run({
      {"subject ok", v::validate_subject_input(subject("Matematik", "MAT", 4, {2, 2})), "ok"},
      {"subject empty pattern", v::validate_subject_input(subject("Matematik", "MAT", 4, {})), "ok"},
      {"subject name first", v::validate_subject_input(subject("", "", 0, {0})), "FIELD_REQUIRED name"},
      {"subject code", v::validate_subject_input(subject("M", repeat("x", 13), 0, {0})), "FIELD_TOO_LONG code"},
      {"hours before pattern", v::validate_subject_input(subject("M", "M", 0, {0})), "FIELD_OUT_OF_RANGE weekly_hours"},
      {"hours 701", v::validate_subject_input(subject("M", "M", 701, {})), "FIELD_OUT_OF_RANGE weekly_hours"},
      {"subject mismatch", v::validate_subject_input(subject("M", "M", 3, {2, 2})), "PATTERN_SUM_MISMATCH pattern"},
      {"subject bad block", v::validate_subject_input(subject("M", "M", 3, {2, 0, 1})), "PATTERN_INVALID pattern"},
      {"group blank", v::validate_subject_input(subject("M", "M", 1, {}, "   ")), "ok"},
      {"group 30 after trim", v::validate_subject_input(subject("M", "M", 1, {}, "  " + repeat("ı", 30) + " ")), "ok"},
      {"group 31", v::validate_subject_input(subject("M", "M", 1, {}, repeat("a", 31))), "FIELD_TOO_LONG group_name"},
      {"teacher ok", v::validate_teacher_input(teacher("Ayşe Yılmaz", "AY")), "ok"},
      {"teacher name", v::validate_teacher_input(teacher(repeat("a", 51), "")), "FIELD_TOO_LONG name"},
      {"teacher code", v::validate_teacher_input(teacher("A", "")), "FIELD_REQUIRED code"},
      {"club blank", v::validate_teacher_input(teacher("A", "A", "\t \n")), "ok"},
      {"club long", v::validate_teacher_input(teacher("A", "A", repeat("a", 51), repeat("b", 51))),
       "FIELD_TOO_LONG social_club"},
      {"branch long", v::validate_teacher_input(teacher("A", "A", "Satranç", repeat("b", 51))), "FIELD_TOO_LONG branch"},
      {"classroom ok", v::validate_classroom_input({"Fizik Lab", "FL"}), "ok"},
      {"classroom name", v::validate_classroom_input({"", "FL"}), "FIELD_REQUIRED name"},
      {"classroom code", v::validate_classroom_input({"Lab", repeat("k", 13)}), "FIELD_TOO_LONG code"},
      {"duty ok", v::validate_duty_location_input({"Bahçe", "B"}), "ok"},
      {"duty name", v::validate_duty_location_input({repeat("n", 51), "B"}), "FIELD_TOO_LONG name"},
      {"duty code", v::validate_duty_location_input({"Bahçe", ""}), "FIELD_REQUIRED code"},
  });
}

TEST(Validation, PlainTextsAndTrimming) {
  auto plain = [](std::string_view text, std::size_t max) {
    auto r = v::check_plain_text(text, max, "signer_name");
    if (!r.ok()) return outcome(Status(r.error()));
    return "ok " + r.value();
  };
  EXPECT_EQ(plain("  Müdür Yardımcısı \n", 17), "ok Müdür Yardımcısı");
  EXPECT_EQ(plain("", 5), "ok ");
  EXPECT_EQ(plain(repeat("ö", 6), 5), "FIELD_TOO_LONG signer_name");
  EXPECT_EQ(plain("[" + repeat("x", 200), 5), "VALIDATION_FAILED signer_name");
  EXPECT_EQ(plain("a]", 5), "VALIDATION_FAILED signer_name");

  struct TrimCase {
    std::optional<std::string> in;
    std::optional<std::string> out;
  };
  const TrimCase cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\xC2\xA0\xE3\x80\x80", std::nullopt},  // no-break and ideographic spaces
      {" Satranç Kulübü ", "Satranç Kulübü"},
      {"\tİ\xE2\x80\x82", "İ"},
      {"ü", "ü"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v::trim_optional(c.in), c.out) << c.in.value_or("<none>");
    EXPECT_EQ(v::trim_optional_owned(std::optional<std::string>(c.in)), c.out);
  }
}

TEST(Validation, BlockedHourScope) {
  std::optional<std::int64_t> none;
  run({
      {"empty", v::check_blocked_hour_scope(none, none, none, none), "ok"},
      {"teacher", v::check_blocked_hour_scope(none, none, 1, none), "ok"},
      {"class and subject", v::check_blocked_hour_scope(1, 2, none, none), "ok"},
      {"class only", v::check_blocked_hour_scope(1, none, none, none), "ok"},
      {"class, subject, group", v::check_blocked_hour_scope(1, 2, none, 3), "ok"},
      {"teacher and class", v::check_blocked_hour_scope(1, none, 4, none), "VALIDATION_FAILED teacher_id"},
      {"teacher and subject", v::check_blocked_hour_scope(none, 2, 4, 3), "VALIDATION_FAILED teacher_id"},
      {"teacher and group", v::check_blocked_hour_scope(none, none, 4, 3), "VALIDATION_FAILED group_id"},
      {"class and group", v::check_blocked_hour_scope(1, none, none, 3), "VALIDATION_FAILED group_id"},
      {"group alone", v::check_blocked_hour_scope(none, none, none, 3), "VALIDATION_FAILED group_id"},
  });
}

TEST(Validation, VersionsDatesAndMonths) {
  struct VersionCase {
    const char* a;
    const char* b;
    int expected;
  };
  const VersionCase versions[] = {
      {"1.10.0", "1.9.9", 1},  {"1.2", "1.2.0", 0},   {"1.2.3.9", "1.2.3", 0},
      {"beta.2.0", "1.0.0", -1}, {"+1.0.0", "1.0.0", 0}, {"1.0.0", "1.0.1", -1},
      {"", "0.0.0", 0},          {"99999999999999999999.0", "0", 0}, {"18446744073709551615", "1", 1},
      {"1..2", "1.0.2", 0},      {"1.-2", "1.0", 0},     {"++1", "0", 0},
      // An empty last part is 0, and a part that is no number is 0 without hiding the
      // parts after it.
      {"1.2.", "1.2.1", -1},     {"x1.2", "0.2", 0},     {"x1.2", "0.1.9", 1},
      {"+1.-2.3", "1.0.3", 0},   {"+", "0", 0},          {"1.2 ", "1.0", 0},
      {"18446744073709551616", "0", 0},
  };
  for (const auto& c : versions) EXPECT_EQ(v::compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;

  run({
      {"leap day", v::check_date("2024-02-29"), "ok"},
      {"leap century", v::check_date("2000-02-29"), "ok"},
      {"year 0", v::check_date("0000-01-01"), "ok"},
      {"not leap", v::check_date("2023-02-29"), "DATE_INVALID"},
      {"not leap century", v::check_date("2100-02-29"), "DATE_INVALID"},
      {"31 April", v::check_date("2024-04-31"), "DATE_INVALID"},
      {"month 13", v::check_date("2024-13-01"), "DATE_INVALID"},
      {"month 0", v::check_date("2024-00-10"), "DATE_INVALID"},
      {"day 0", v::check_date("2024-01-00"), "DATE_INVALID"},
      {"short month", v::check_date("2024-2-05"), "DATE_INVALID"},
      {"slashes", v::check_date("2024/02/05"), "DATE_INVALID"},
      {"trailing blank", v::check_date("2024-02-05 "), "DATE_INVALID"},
  });

  struct MonthCase {
    const char* text;
    const char* expected;
  };
  const MonthCase months[] = {
      {"2024-02", "2024-02-01 2024-02-29"}, {"2023-02", "2023-02-01 2023-02-28"},
      {"2024-12", "2024-12-01 2024-12-31"}, {"2024-04", "2024-04-01 2024-04-30"},
      {"2024-2", "DATE_INVALID"},           {"2024-13", "DATE_INVALID"},
      {"2024-00", "DATE_INVALID"},          {"2024/02", "DATE_INVALID"},
  };
  for (const auto& c : months) {
    auto r = v::parse_month(c.text);
    std::string got = r.ok() ? r.value().first + " " + r.value().second : outcome(Status(r.error()));
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

// check_hours_exist against a real database file holding a school week.
class HoursExist : public testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("orv-hours-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path_);
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db_,
                           "CREATE TABLE school_hours (hour INTEGER PRIMARY KEY CHECK (hour BETWEEN 0 AND 699));"
                           "INSERT INTO school_hours (hour) VALUES (0),(1),(100),(101),(699);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close(db_);
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

TEST_F(HoursExist, EveryHourMustBeASchoolHourOnce) {
  using H = std::vector<std::int64_t>;
  run({
      {"empty", v::check_hours_exist(db_, H{}), "ok"},
      {"all known", v::check_hours_exist(db_, H{101, 0, 699}), "ok"},
      {"one unknown", v::check_hours_exist(db_, H{0, 2}), "HOUR_NOT_IN_SCHOOL_HOURS hour"},
      {"repeated", v::check_hours_exist(db_, H{100, 100}), "HOUR_NOT_IN_SCHOOL_HOURS hour"},
      {"negative", v::check_hours_exist(db_, H{-1}), "HOUR_NOT_IN_SCHOOL_HOURS hour"},
      {"longer than the week", v::check_hours_exist(db_, H(40000, 0)), "HOUR_NOT_IN_SCHOOL_HOURS hour"},
  });
}

TEST_F(HoursExist, DatabaseErrorsAreDatabaseErrors) {
  ASSERT_EQ(sqlite3_exec(db_, "DROP TABLE school_hours", nullptr, nullptr, nullptr), SQLITE_OK);
  Status s = v::check_hours_exist(db_, {1});
  ASSERT_FALSE(s.ok());
  ASSERT_NE(s.error().db(), nullptr);
  EXPECT_EQ(s.error().db()->kind, DbError::Kind::Engine);
  EXPECT_NE(s.error().db()->message.find("no such table"), std::string::npos);
}

}  // namespace
}  // namespace orv
