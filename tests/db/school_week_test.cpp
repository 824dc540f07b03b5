// The school hours and period times operations that the start-up seeds and the
// commands share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/commands/master_data/school_hours.h"
#include "core/commands/master_data/school_period_times.h"
#include "support.h"

namespace orv {
namespace {

using test::TempDir;
using Hours = std::vector<std::int64_t>;

// Each test gets a fresh object of this class, and so its own migrated database. The tests first
// change the week or the period times through the shared operations. They then read the tables
// back, so both the returned answer and the stored state are checked.
class SchoolWeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = test::migrated_pool(dir_.path());
    // A fatal failure in SetUp keeps the test body from running, which is why the tests use pool_
    // without checking it.
    ASSERT_TRUE(pool_);
  }
  // The order is left as the operation gives it. Comparing vectors is order-sensitive, so a week
  // that came back unsorted would fail.
  Hours stored_hours() { return school_hours::get(*pool_)->hours; }
  // Sorting in the query makes the comparison independent of insertion order. A class without
  // hours gives an empty vector.
  Hours class_hours(std::int64_t class_id) {
    return *pool_->query_all<std::int64_t>("SELECT hour FROM class_hours WHERE class_id = ? ORDER BY hour", class_id);
  }

  // Members are destroyed in reverse order, so pool_ lets go of the database before dir_ is
  // destroyed.
  TempDir dir_;
  std::shared_ptr<db::DbPool> pool_;
};

TEST_F(SchoolWeekTest, UpdateAnswersTheStoredWeekAscendingWithoutRepeats) {
  struct Case {
    Hours given;
    Hours answer;
  };
  // The cases share one database, so each update must replace the week before it: {100, 0, 100} is
  // stored as {0, 100}, and the last case has to clear the 699 left by the third.
  const Case cases[] = {
      {{100, 0, 100}, {0, 100}}, {{201, 5}, {5, 201}}, {{699}, {699}}, {{}, {}},
  };
  for (const Case& c : cases) {
    auto r = school_hours::update(*pool_, c.given);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->hours, c.answer);
    EXPECT_EQ(stored_hours(), c.answer);
  }
}

TEST_F(SchoolWeekTest, HourOutOfRangeChangesNothing) {
  ASSERT_TRUE(school_hours::update(*pool_, {1, 2}).ok());
  // 700 is one above the highest hour accepted in the test before, and -1 is one below the lowest.
  // In {0, 700} and {5, 3, 100000} valid hours come first, so a partial write would show up as a
  // changed week.
  for (const Hours& bad : {Hours{0, 700}, Hours{-1}, Hours{5, 3, 100000}}) {
    EXPECT_EQ(test::coded(school_hours::update(*pool_, bad)), "HOUR_OUT_OF_RANGE/hour");
    EXPECT_EQ(stored_hours(), (Hours{1, 2}));
  }
}

TEST_F(SchoolWeekTest, RemovedHoursLeaveEveryClassAddedOnesAreNotGiven) {
  ASSERT_TRUE(school_hours::update(*pool_, {0, 1}).ok());
  ASSERT_TRUE(pool_->exec("INSERT INTO classes (name) VALUES ('A'), ('B')").ok());
  ASSERT_TRUE(pool_->exec("INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1), (2, 0)").ok());
  // Going from {0, 1} to {1, 2} drops 0, keeps 1 and adds 2. Class 1 had 0 and 1 and keeps 1.
  // Class 2 had only 0 and ends empty. Neither receives 2.
  ASSERT_TRUE(school_hours::update(*pool_, {1, 2}).ok());
  EXPECT_EQ(class_hours(1), (Hours{1}));
  EXPECT_EQ(class_hours(2), (Hours{}));
  ASSERT_TRUE(school_hours::update(*pool_, {}).ok());
  EXPECT_EQ(*pool_->query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_hours"), 0);
}

TEST_F(SchoolWeekTest, FailedReplacementRollsBackTheWeekAndTheClassHours) {
  ASSERT_TRUE(school_hours::update(*pool_, {0, 1}).ok());
  ASSERT_TRUE(pool_->exec("INSERT INTO classes (name) VALUES ('A')").ok());
  ASSERT_TRUE(pool_->exec("INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1)").ok());
  // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open. Changes
  // made earlier in the same update, such as dropping hour 0, disappear only if the operation
  // rolls back.
  ASSERT_TRUE(pool_->exec("CREATE TRIGGER refuse BEFORE INSERT ON school_hours WHEN NEW.hour = 5 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .ok());
  EXPECT_FALSE(school_hours::update(*pool_, {1, 5}).ok());
  EXPECT_EQ(stored_hours(), (Hours{0, 1}));
  EXPECT_EQ(class_hours(1), (Hours{0, 1}));
}

using Times = std::vector<SchoolPeriodTime>;
using Opt = std::optional<std::string>;

// Turns a list into one string, so a single comparison covers order, count and unset times. Each
// entry ends with a space, which the expected strings must carry too: period 3 without times gives
// "3=null-null ".
std::string show(const Times& times) {
  std::string out;
  for (const auto& t : times)
    out += std::to_string(t.period) + "=" + t.start_time.value_or("null") + "-" + t.end_time.value_or("null") + " ";
  return out;
}

TEST_F(SchoolWeekTest, PeriodTimesAreStoredAndAnsweredByPeriod) {
  struct Case {
    const char* name;
    Times given;
    std::string answer;
  };
  // In "bounds" period 99 is given before 0 but answered after it. "start after end" shows that
  // the two times are not checked against each other.
  const Case cases[] = {
      {"empty list", {}, ""},
      {"times unset", {{3, std::nullopt, std::nullopt}}, "3=null-null "},
      {"empty text is unset", {{3, Opt(""), Opt("08:40")}}, "3=null-08:40 "},
      {"bounds", {{99, Opt("23:59"), Opt("00:00")}, {0, Opt("08:00"), std::nullopt}}, "0=08:00-null 99=23:59-00:00 "},
      {"first repeat wins", {{2, Opt("09:00"), std::nullopt}, {2, Opt("10:00"), std::nullopt}}, "2=09:00-null "},
      {"start after end", {{1, Opt("10:00"), Opt("09:00")}}, "1=10:00-09:00 "},
  };
  for (const Case& c : cases) {
    auto r = school_period_times::set(*pool_, c.given);
    ASSERT_TRUE(r.ok()) << c.name;
    EXPECT_EQ(show(*r), c.answer) << c.name;
    EXPECT_EQ(show(*school_period_times::fetch(*pool_)), c.answer) << c.name;
  }
}

TEST_F(SchoolWeekTest, InvalidPeriodTimesChangeNothing) {
  ASSERT_TRUE(school_period_times::set(*pool_, {{0, Opt("08:00"), Opt("08:40")}}).ok());
  struct Case {
    Times given;
    const char* error;
  };
  // In the third case the first entry for period 2 is valid, yet the malformed repeat is still
  // refused, so repeats are validated before they are dropped. In the fourth both times are bad
  // and the start is the one reported.
  std::vector<Case> cases = {
      {{{100, std::nullopt, std::nullopt}}, "FIELD_OUT_OF_RANGE/period"},
      {{{-1, std::nullopt, std::nullopt}}, "FIELD_OUT_OF_RANGE/period"},
      {{{2, Opt("09:00"), std::nullopt}, {2, Opt("9:00"), std::nullopt}}, "PERIOD_TIME_INVALID/start_time"},
      {{{1, Opt("24:00"), Opt("25:00")}}, "PERIOD_TIME_INVALID/start_time"},
      {{{1, Opt("08:00"), Opt("08:60")}}, "PERIOD_TIME_INVALID/end_time"},
  };
  // The end stays unset, so the error can only come from the start. Times need two digits, a colon
  // and two digits, with no spaces around them, and must stay below 24:00.
  for (const char* bad : {"8:00", "08:0", " 08:00", "08:00 ", "24:00", "08:60", "08.00", "0800"})
    cases.push_back({{{1, Opt(bad), std::nullopt}}, "PERIOD_TIME_INVALID/start_time"});
  for (const Case& c : cases) {
    EXPECT_EQ(test::coded(school_period_times::set(*pool_, c.given)), c.error) << show(c.given);
    EXPECT_EQ(show(*school_period_times::fetch(*pool_)), "0=08:00-08:40 ");
  }
}

}  // namespace
}  // namespace orv
