// The duty engine's document written from a roster in memory, byte for byte, and the
// cycle read back from a sent document.
#include <gtest/gtest.h>

#include <set>

#include "core/duty/duty_input.h"

namespace orv {
namespace {

using duty::DutyInputSources;

// Builds roster 1 without cells or locks, which the tests add. The order of the slots matters:
// when a locked teacher-day has a cell in both, the one in slot 1 is used.
DutyRoster memory_roster(std::int64_t weeks, DutyRotation rotation, DutyRules rules) {
  DutyRoster r{};
  r.schedule = DutySchedule{1, "Güz", {}, {}, false, weeks, rotation, "", ""};
  r.rules = rules;
  r.slots = {DutyTimeSlot{1, 1, "Sabah", "", ""}, DutyTimeSlot{2, 1, "Öğle", "", ""}};
  r.locations = {DutyLocation{1, "Bahçe", "B", {}, "", ""}, DutyLocation{2, "Kantin", "K", {}, "", ""},
                 DutyLocation{3, "Koridor", "C", {}, "", ""}};
  // The pairs are location and count. Location 2 with its 0 is left out of the document's
  // locations, so the tests expect just 1 with count 2 and 3 with count 1.
  r.capacities = {{1, 2}, {2, 0}};  // 3 has no row: one teacher a day
  return r;
}

// `none` decides about days without lessons and `few` about days with at least one lesson but
// fewer than `threshold`: with a threshold of 3, two lessons are few and three are an ordinary
// day.
DutyRules memory_rules(DutyDayRule none, DutyDayRule few, std::int64_t threshold, bool long_day, bool vary) {
  return DutyRules{none, few, threshold, long_day, vary};
}

// The day is the weekday within its week, not the engine's running day number; build_duty_input
// combines the two.
DutyAssignment memory_cell(std::int64_t week, std::int64_t teacher, std::int64_t day, std::int64_t location,
                    std::int64_t slot) {
  return DutyAssignment{0, 1, week, teacher, day, location, slot, "", ""};
}

// Five school days of eight periods.
std::vector<std::int64_t> five_day_week() {
  std::vector<std::int64_t> h;
  // An hour is the weekday times 100 plus the period, so Tuesday's third period is 103 and the
  // list runs from 1 to 408.
  for (int d = 0; d < 5; ++d)
    for (int p = 1; p <= 8; ++p) h.push_back(d * 100 + p);
  return h;
}

// The spread is the last period minus the first: Monday's 1, 3 and 7 give 6, and Wednesday's 2 and
// 4 give 2. A one-week document ends after day_rules, so the vary setting passed here leaves no
// trace in it.
TEST(DutyInput, OneWeekRosterWithLocksFewAndEmptyDays) {
  DutyRoster r = memory_roster(1, DutyRotation::Location, memory_rules(DutyDayRule::Never, DutyDayRule::LastResort, 3, true, true));
  // Teacher 4 keeps a locked duty on Tuesday (the first slot's cell counts) and has no
  // other day; teacher 5 has neither and is left out; teacher 3's Tuesday is locked
  // without a cell, so it is no candidate day and not fixed either.
  r.cells = {memory_cell(0, 3, 0, 3, 1), memory_cell(0, 4, 1, 1, 1), memory_cell(0, 4, 1, 3, 2)};
  r.locks = {{0, 3, 1}, {0, 4, 1}};
  DutyInputSources s;
  s.school_hours = five_day_week();
  // The ids are given in falling order, yet the document lists teacher 3 before teacher 4.
  s.teacher_ids = {5, 4, 3};
  // Monday three lessons over six periods (a repeated hour counts once); Tuesday locked;
  // Wednesday two lessons: few; Thursday and Friday none: never.
  s.lesson_hours[3] = {1, 3, 7, 7, 102, 103, 104, 202, 204};
  // Teacher 4 stays in the document with an empty day list because of the fixed duty; teacher 5,
  // who has no entry here at all, counts as having no lessons.
  s.lesson_hours[4] = {};
  const auto in = duty::build_duty_input(r, s);
  EXPECT_EQ(duty::duty_input_to_json(in),
            R"({"days":[0,1,2,3,4],"locations":[{"location_id":1,"count":2},{"location_id":3,"count":1}],)"
            R"("teachers":[{"teacher_id":3,"days":[{"day":0,"spread":6},{"day":2,"spread":2,"last_resort":1}]},)"
            R"({"teacher_id":4,"days":[]}],"assigned":[{"teacher_id":4,"day":1,"location_id":1}],)"
            R"("time_limit_seconds":10,"day_rules":true})");
}

// A day under Never is dropped and one under Any is listed plainly. Under LastResort it is marked
// 1 for few lessons and 2 for none, which keeps the two kinds apart.
TEST(DutyInput, RulesDecideEveryDayOfFewOrNoLessons) {
  struct Case {
    DutyDayRule none, few;
    std::string days;
  } cases[] = {
      {DutyDayRule::Any, DutyDayRule::Any, R"([{"day":0,"spread":1},{"day":1,"spread":0},{"day":2,"spread":0}])"},
      {DutyDayRule::LastResort, DutyDayRule::LastResort,
       R"([{"day":0,"spread":1},{"day":1,"spread":0,"last_resort":1},{"day":2,"spread":0,"last_resort":2}])"},
      {DutyDayRule::Never, DutyDayRule::Any, R"([{"day":0,"spread":1},{"day":1,"spread":0}])"},
      {DutyDayRule::Any, DutyDayRule::Never, R"([{"day":0,"spread":1},{"day":2,"spread":0}])"},
  };
  for (const Case& c : cases) {
    DutyRoster r = memory_roster(1, DutyRotation::Location, memory_rules(c.none, c.few, 2, true, false));
    DutyInputSources s;
    s.school_hours = {1, 2, 101, 102, 201, 202};
    s.teacher_ids = {7};
    s.lesson_hours[7] = {1, 2, 101};  // Monday two (ordinary), Tuesday one (few), Wednesday none
    const std::string json = duty::duty_input_to_json(duty::build_duty_input(r, s));
    // The searched text includes the brackets that close the teacher list, so an extra day or a
    // second teacher would make the search fail.
    EXPECT_NE(json.find(R"("teachers":[{"teacher_id":7,"days":)" + c.days + "}]"), std::string::npos) << json;
  }
}

// An engine day is week times 7 plus weekday, so weekends leave gaps: week 1 covers 7 to 11 and
// week 2 covers 14 to 18. The vary setting is written only when it is on and the rotation is
// DayAndLocation; with Location the days are fixed and the key is absent.
TEST(DutyInput, MultiWeekCyclesNumberTheirDaysWeekAfterWeek) {
  struct Case {
    std::int64_t weeks;
    DutyRotation rotation;
    bool vary;
    std::string tail;
  } cases[] = {
      {2, DutyRotation::Location, true, R"("day_rules":true,"weeks":2,"fixed_days":true})"},
      {3, DutyRotation::DayAndLocation, true, R"("day_rules":true,"weeks":3,"fixed_days":false,"vary_days":true})"},
      {3, DutyRotation::DayAndLocation, false, R"("day_rules":true,"weeks":3,"fixed_days":false})"},
  };
  for (const Case& c : cases) {
    DutyRoster r = memory_roster(c.weeks, c.rotation, memory_rules(DutyDayRule::Any, DutyDayRule::Any, 2, true, c.vary));
    // A locked week-1 Wednesday with its cell is fixed as engine day 9; a lock and cell
    // past the cycle count for nothing.
    r.cells = {memory_cell(1, 2, 2, 3, 1), memory_cell(3, 2, 0, 1, 1)};
    // Week 3 lies past the end in both cycle lengths, as their weeks run from 0 to 1 or 0 to 2.
    r.locks = {{1, 2, 2}, {3, 2, 0}};
    DutyInputSources s;
    s.school_hours = five_day_week();
    s.teacher_ids = {2};
    s.lesson_hours[2] = {1, 2, 3};
    const auto in = duty::build_duty_input(r, s);
    const std::string json = duty::duty_input_to_json(in);
    std::string days = "[0,1,2,3,4,7,8,9,10,11";
    if (c.weeks == 3) days += ",14,15,16,17,18";
    // With position 0, rfind tries the start of the text alone, which makes this a prefix check.
    EXPECT_EQ(json.rfind(R"({"days":)" + days + "],", 0), 0u) << json;
    EXPECT_NE(json.find(R"("assigned":[{"teacher_id":2,"day":9,"location_id":3}],)"), std::string::npos) << json;
    EXPECT_EQ(json.substr(json.size() - c.tail.size()), c.tail) << json;
    ASSERT_EQ(in.teachers.size(), 1u);
    std::vector<std::int64_t> teacher_days;
    for (const auto& d : in.teachers[0].days) teacher_days.push_back(d.day);
    std::vector<std::int64_t> expected;
    // The fixed day 9 is no longer a candidate, which leaves 9 of 10 days for two weeks and 14 of
    // 15 for three.
    for (std::int64_t w = 0; w < c.weeks; ++w)
      for (std::int64_t d = 0; d < 5; ++d)
        if (!(w == 1 && d == 2)) expected.push_back(w * 7 + d);
    EXPECT_EQ(teacher_days, expected);
    EXPECT_EQ(in.teachers[0].days[0].spread, 2);  // periods 1 to 3
  }
}

TEST(DutyInput, WithoutLongDaysTheSpreadIsDrawnPerSolve) {
  DutyRoster r = memory_roster(2, DutyRotation::DayAndLocation, memory_rules(DutyDayRule::Any, DutyDayRule::Any, 2, false, false));
  DutyInputSources s;
  s.school_hours = five_day_week();
  s.teacher_ids = {0, 1, 5};
  s.lesson_hours[5] = {101, 105};  // lessons do not change a drawn spread
  // Sets the seed and builds the document anew on each call. `teacher` is a position in the
  // document's list, not an id: position 2 is teacher 5. A day that is not listed gives -1.
  auto spread = [&](std::uint64_t seed, std::size_t teacher, std::int64_t day) {
    s.spread_seed = seed;
    const duty::DutyInput in = duty::build_duty_input(r, s);
    for (const auto& d : in.teachers.at(teacher).days)
      if (d.day == day) return d.spread;
    return std::int64_t{-1};
  };
  // These fixed numbers pin the draw: the same seed, teacher and day must keep giving the same
  // spread, so a change to the formula shows up here.
  EXPECT_EQ(spread(0, 0, 0), 67);
  EXPECT_EQ(spread(0, 1, 0), 26);
  EXPECT_EQ(spread(0, 2, 9), 40);  // week 1, Wednesday
  std::set<std::int64_t> drawn;
  // Day 1 is the Tuesday with lessons in periods 1 and 5, where a measured spread would be 4 for
  // every seed. Some draws may coincide, so more than 10 different values out of 20 are enough.
  for (std::uint64_t seed = 0; seed < 20; ++seed) drawn.insert(spread(seed, 2, 1));
  EXPECT_GT(drawn.size(), 10u);
  EXPECT_LE(*drawn.rbegin(), 100);
}

// The Saturday cell of week 0 is engine day 5, lower than 7 and 8, yet it is expected last because
// Saturday has no school hours. With both rules at Never, the teacher is listed for the fixed
// duties alone.
TEST(DutyInput, LockedCellsOffTheSchoolDaysComeLastForTheirTeacher) {
  DutyRoster r = memory_roster(2, DutyRotation::Location, memory_rules(DutyDayRule::Never, DutyDayRule::Never, 2, true, false));
  r.cells = {memory_cell(0, 1, 5, 3, 1), memory_cell(1, 1, 0, 1, 1), memory_cell(1, 1, 1, 1, 1)};
  r.locks = {{0, 1, 5}, {1, 1, 0}, {1, 1, 1}};
  DutyInputSources s;
  s.school_hours = five_day_week();
  s.teacher_ids = {1};
  const auto in = duty::build_duty_input(r, s);
  const std::vector<duty::DutyAssignedCell> expected = {{1, 7, 1}, {1, 8, 1}, {1, 5, 3}};
  EXPECT_EQ(in.assigned, expected);
  ASSERT_EQ(in.teachers.size(), 1u);
  EXPECT_TRUE(in.teachers[0].days.empty());
}

// Even under Any a teacher needs a school day to be a candidate, so teacher 1 is left out. The
// locations and the cycle keys are still written.
TEST(DutyInput, SchoolWithoutHoursHasNoDays) {
  DutyRoster r = memory_roster(2, DutyRotation::Location, memory_rules(DutyDayRule::Any, DutyDayRule::Any, 2, true, false));
  DutyInputSources s;
  s.teacher_ids = {1};
  EXPECT_EQ(duty::duty_input_to_json(duty::build_duty_input(r, s)),
            R"({"days":[],"locations":[{"location_id":1,"count":2},{"location_id":3,"count":1}],"teachers":[],)"
            R"("assigned":[],"time_limit_seconds":10,"day_rules":true,"weeks":2,"fixed_days":true})");
}

// Other keys are skipped, and a missing or null key leaves its field empty. An array is read by
// position, weeks first. Space after the document is accepted, while further text, a repeated key
// or a value of the wrong type is refused.
TEST(DutyInputCycleView, ReadsTheCycleBackAndRefusesBrokenText) {
  using V = duty::DutyInputCycleView;
  struct Case {
    std::string text;
    // The outer optional says whether reading succeeds; V{} is a successful read that found
    // neither key.
    std::optional<V> view;  // none: JSON_ERROR
  } cases[] = {
      {R"({"days":[0,1],"time_limit_seconds":10,"day_rules":true})", V{}},
      {R"({"days":[0],"weeks":2,"fixed_days":true})", V{2, true}},
      {R"({"weeks":null,"fixed_days":false})", V{std::nullopt, false}},
      {R"([3,false])", V{3, false}},
      {R"({"weeks":2} )", V{2, std::nullopt}},
      {R"({"weeks":2,"weeks":3})", std::nullopt},
      {R"({"weeks":"2"})", std::nullopt},
      {R"({"fixed_days":1})", std::nullopt},
      {R"({"weeks":2} x)", std::nullopt},
      {R"(7)", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = duty::read_duty_cycle_view(c.text);
    if (c.view) {
      ASSERT_TRUE(got.ok()) << c.text;
      EXPECT_EQ(*got, *c.view) << c.text;
    } else {
      ASSERT_FALSE(got.ok()) << c.text;
      EXPECT_NE(got.error().json(), nullptr) << c.text;
    }
  }
  // Day 9 splits into 9 / 7 = week 1 and remainder 2, a Wednesday, the reverse of the numbering in
  // the document.
  EXPECT_EQ(duty::cycle_day(V{2, true}, 9).week, 1);
  EXPECT_EQ(duty::cycle_day(V{2, true}, 9).weekday, 2);
  EXPECT_EQ(duty::cycle_day(V{}, 4).week, 0);
}

}  // namespace
}  // namespace orv
