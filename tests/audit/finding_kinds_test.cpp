// Every finding kind of the audit from a small version that raises it: its JSON text,
// keys in order with the focus last, and where it must stay silent.
#include <gtest/gtest.h>

#include <functional>

#include "audit/week.h"

namespace orv::test {
namespace {

using Rule = grid::BlockedHourRule;

// One row per kind. setup fills an empty Version, and expected is the full list of findings of
// that kind in order, so whatever else setup adds must raise none of it. Findings of other kinds
// do not matter to the row.
struct KindCase {
  const char* kind;
  std::function<void(Version&)> setup;
  std::vector<std::string> expected;
};

// Class 1 and 2 sit at the whole week; teachers 10 and 11.
void two_classes(Version& v) {
  v.add_class(1);
  v.add_class(2);
}

const KindCase kCases[] = {
    {"lesson_missing",
     [](Version& v) {
       two_classes(v);
       // The arguments are lesson, class, subject, weekly hours, teachers and pattern, as the
       // expected text shows. An hour is day * 100 + period, both from 0, so 102 is the third
       // period of the second day.
       v.add_lesson(1, 1, 5, 2, {10}, {1, 1});
       v.place(1, {0});
       v.add_lesson(2, 1, 6, 1, {11}, {1});  // nothing placed at all
     },
     {R"({"kind":"lesson_missing","class_subject_id":1,"class_id":1,"subject_id":5,"placed":1,"needed":2,"focus":{"view":"class","entity_id":1,"hours":[0]}})",
      R"({"kind":"lesson_missing","class_subject_id":2,"class_id":1,"subject_id":6,"placed":0,"needed":1,"focus":{"view":"class","entity_id":1,"hours":[]}})"}},
    {"lesson_over",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       // The hours are given out of order on purpose: the focus must list them sorted, as [0,100].
       v.place(1, {100, 0});
     },
     {R"({"kind":"lesson_over","class_subject_id":1,"class_id":1,"subject_id":5,"placed":2,"needed":1,"focus":{"view":"class","entity_id":1,"hours":[0,100]}})"}},
    {"off_grid",
     [](Version& v) {
       v.add_class(1, {0, 1, 2, 3, 4});  // not Monday's last period
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       // Hour 5 is a period of the week that this class lacks, and 650 lies outside the week. Both
       // are reported in one finding, sorted. The focus stays empty although hour 0 is placed
       // properly.
       v.place(1, {650, 5, 0});
     },
     {R"({"kind":"off_grid","class_subject_id":1,"class_id":1,"subject_id":5,"hours":[5,650],"focus":{"view":"class","entity_id":1,"hours":[]}})"}},
    {"no_teacher",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(2, 1, 6, 1, {});
       // The lesson is placed, so the focus carries its hour; the finding does not depend on
       // missing hours.
       v.place(2, {1});
       v.teacherless.push_back(99);  // unknown to the context: skipped
     },
     {R"({"kind":"no_teacher","class_subject_id":2,"class_id":1,"subject_id":6,"focus":{"view":"class","entity_id":1,"hours":[1]}})"}},
    {"lock_off_grid",
     [](Version& v) {
       v.add_class(1, {0, 1, 2, 3, 4});
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.place(1, {105});
       // Hour 0 is one of the class's hours. 5, 105 and 305 are not, but the lesson sits at 105,
       // so that lock is left out and only 5 and 305 are reported.
       v.ctx.class_locks = {{1, 5}, {1, 105}, {1, 0}, {1, 305}};
     },
     {R"({"kind":"lock_off_grid","class_id":1,"hours":[5,305],"focus":{"view":"class","entity_id":1,"hours":[]}})"}},
    {"class_conflict",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.add_lesson(2, 1, 6, 1, {11}, {1});
       v.place(1, {0});
       v.place(2, {0});
       // Groups 8 and 9 of division 7 may share an hour.
       v.add_lesson(3, 1, 7, 1, {12}, {1});
       v.add_lesson(4, 1, 8, 1, {13}, {1});
       // The arguments are lesson, division and group. Lessons 1 and 2 have no group, which is why
       // they clash at hour 0 while 3 and 4 may share hour 1.
       v.group(3, 7, 8);
       v.group(4, 7, 9);
       v.place(3, {1});
       v.place(4, {1});
     },
     {R"({"kind":"class_conflict","class_id":1,"hour":0,"class_subject_ids":[1,2],"focus":{"view":"class","entity_id":1,"hours":[0]}})"}},
    {"teacher_conflict",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       // The same teacher in two classes at one hour, so no class is double booked and the focus
       // is the teacher's view.
       v.add_lesson(2, 2, 5, 1, {10}, {1});
       v.place(1, {0});
       v.place(2, {0});
       // One lesson group: taught together, no clash.
       v.add_lesson(3, 1, 6, 1, {11}, {1});
       v.add_lesson(4, 2, 6, 1, {11}, {1});
       v.co_teach(30, {3, 4});
       v.place(3, {1});
       v.place(4, {1});
     },
     {R"({"kind":"teacher_conflict","teacher_id":10,"hour":0,"class_subject_ids":[1,2],"focus":{"view":"teacher","entity_id":10,"hours":[0]}})"}},
    {"classroom_conflict",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.add_lesson(2, 2, 6, 1, {11}, {1});
       // Class and teacher both differ, which leaves the shared classroom 20 as the only clash.
       v.classroom(1, 20);
       v.classroom(2, 20);
       v.place(1, {0});
       v.place(2, {0});
     },
     {R"({"kind":"classroom_conflict","classroom_id":20,"hour":0,"class_subject_ids":[1,2],"focus":{"view":"classroom","entity_id":20,"hours":[0]}})"}},
    {"group_split",
     [](Version& v) {
       two_classes(v);
       // Lesson 1 belongs to class 2 and lesson 2 to class 1, so class_ids must be sorted to read
       // [1,2]. The focus is on class 2, where the group's only placed hour is.
       v.add_lesson(1, 2, 5, 1, {10}, {1});
       v.add_lesson(2, 1, 5, 1, {11}, {1});
       v.co_teach(30, {1, 2});
       v.place(1, {0});
       // Group 31 is wholly unplaced: its members are reported as missing only.
       v.add_lesson(3, 1, 6, 1, {12}, {1});
       v.add_lesson(4, 2, 6, 1, {12}, {1});
       v.co_teach(31, {3, 4});
     },
     {R"({"kind":"group_split","subject_id":5,"class_ids":[1,2],"focus":{"view":"class","entity_id":2,"hours":[0]}})"}},
    {"parallel_split",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.add_lesson(2, 1, 6, 1, {11}, {1});
       v.group(1, 7, 8);
       v.group(2, 7, 9);
       // Linked lessons must stand at the same hours; here they are at 0 and 1. The finding names
       // both lessons, but its focus holds only hour 0.
       v.ctx.lessons[1].parallel_link_id = 40;
       v.ctx.lessons[2].parallel_link_id = 40;
       v.place(1, {0});
       v.place(2, {1});
     },
     {R"({"kind":"parallel_split","class_id":1,"class_subject_ids":[1,2],"focus":{"view":"class","entity_id":1,"hours":[0]}})"}},
    {"blocked_hour",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 4, {10}, {1, 1, 1, 1});
       // Each hour tests one outcome: 0 is blocked by the class, 100 only softly and so not
       // reported here, 200 by the global rule, and 300 is exempt. The global finding comes before
       // the class one although 200 is the later hour, so scope goes before hour within a lesson.
       v.place(1, {0, 100, 200, 300});
       v.block(0, Rule{.class_id = 1});
       v.block(0, Rule{.teacher_id = 10, .soft = true});  // hidden by the hard rule
       v.block(100, Rule{.teacher_id = 10, .soft = true});
       v.block(300, Rule{});  // pinned by the teacher's lock: exempt
       v.ctx.teacher_locks = {{10, 300}};
       v.add_lesson(2, 2, 6, 1, {}, {1});
       v.place(2, {200});
       // A rule without ids applies to everyone: this one block catches lesson 1 and lesson 2 at
       // hour 200. Lesson 2 has no teacher, so its teacher_id is null.
       v.block(200, Rule{});
     },
     {R"({"kind":"blocked_hour","scope":"global","class_subject_id":1,"class_id":1,"subject_id":5,"teacher_id":10,"hours":[200],"focus":{"view":"class","entity_id":1,"hours":[200]}})",
      R"({"kind":"blocked_hour","scope":"class","class_subject_id":1,"class_id":1,"subject_id":5,"teacher_id":10,"hours":[0],"focus":{"view":"class","entity_id":1,"hours":[0]}})",
      R"({"kind":"blocked_hour","scope":"global","class_subject_id":2,"class_id":2,"subject_id":6,"teacher_id":null,"hours":[200],"focus":{"view":"class","entity_id":2,"hours":[200]}})"}},
    {"soft_hour_used",
     [](Version& v) {
       two_classes(v);
       // With two teachers, a teacher's block names the teacher it belongs to, here 11, while the
       // subject's block names the first, 10. The lesson has no group, so the block for group 8
       // passes it by.
       v.add_lesson(1, 1, 5, 3, {10, 11}, {1, 1, 1});
       v.place(1, {0, 100, 200});
       v.block(0, Rule{.teacher_id = 11, .soft = true});
       v.block(100, Rule{.class_id = 1, .subject_id = 5, .group_id = 8, .soft = true});  // another group's
       v.block(200, Rule{.subject_id = 5, .soft = true});
       v.block(200, Rule{.class_id = 1, .teacher_id = 10, .soft = true});  // matches nothing
     },
     {R"({"kind":"soft_hour_used","scope":"subject","class_subject_id":1,"class_id":1,"subject_id":5,"teacher_id":10,"hours":[200],"focus":{"view":"class","entity_id":1,"hours":[200]}})",
      R"({"kind":"soft_hour_used","scope":"teacher","class_subject_id":1,"class_id":1,"subject_id":5,"teacher_id":11,"hours":[0],"focus":{"view":"class","entity_id":1,"hours":[0]}})"}},
    {"pattern_broken",
     [](Version& v) {
       for (std::int64_t c : {1, 2, 3, 4}) v.add_class(c);
       // Day 0 holds 3 hours but the largest block is 2, so the reason is day_overflow. The days
       // 3, 1, 1 also differ from the blocks 2, 2, 1, yet the lesson gets a single finding.
       v.add_lesson(1, 1, 5, 5, {10}, {2, 2, 1});
       v.place(1, {0, 1, 2, 100, 200});  // three in a row
       // The hours are complete, 3 of 3, and no day is too long; the third day, day 2, is one more
       // than the two blocks allow.
       v.add_lesson(2, 2, 5, 3, {11}, {2, 1});
       v.place(2, {0, 100, 200});  // three days, two blocks
       // Two days are within the three blocks and neither is longer than 2. The pattern has one
       // double block, so the second double day, day 1, is the one reported.
       v.add_lesson(3, 3, 5, 4, {12}, {2, 1, 1});
       v.place(3, {0, 1, 100, 101});  // two double days, one double block
       v.add_lesson(4, 4, 5, 5, {13}, {2, 2, 1});
       v.place(4, {0, 1, 100, 101, 300});  // fits
     },
     {R"({"kind":"pattern_broken","class_subject_id":1,"class_id":1,"subject_id":5,"reason":"day_overflow","day":0,"span":3,"pattern":[2,2,1],"focus":{"view":"class","entity_id":1,"hours":[0,1,2]}})",
      R"({"kind":"pattern_broken","class_subject_id":2,"class_id":2,"subject_id":5,"reason":"days_exceeded","day":2,"span":1,"pattern":[2,1],"focus":{"view":"class","entity_id":2,"hours":[200]}})",
      R"({"kind":"pattern_broken","class_subject_id":3,"class_id":3,"subject_id":5,"reason":"block_mismatch","day":1,"span":2,"pattern":[2,1,1],"focus":{"view":"class","entity_id":3,"hours":[100,101]}})"}},
    {"no_split_boundary",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 2, {10}, {2});
       // The marked hour is the one before the boundary. A block at 102 and 103 crosses it and is
       // reported; one at 101 and 102 ends there and is not.
       v.entry(1)->nosplit_lesson_hours = {102};
       v.place(1, {102, 103});
       v.add_lesson(2, 2, 5, 2, {11}, {2});
       v.entry(2)->nosplit_lesson_hours = {102};
       v.place(2, {101, 102});
     },
     {R"({"kind":"no_split_boundary","class_subject_id":1,"class_id":1,"subject_id":5,"hour":102,"focus":{"view":"class","entity_id":1,"hours":[102,103]}})"}},
    {"min_gap",
     [](Version& v) {
       for (std::int64_t c : {1, 2, 3}) v.add_class(c);
       v.add_lesson(1, 1, 5, 4, {10}, {2, 2});
       // The gap counts the free days between two blocks: days 0 and 1 have none, which is less
       // than 1, while days 0 and 2 in the next lesson have exactly one.
       v.entry(1)->pattern_min_gap = 1;
       v.place(1, {0, 1, 100, 101});
       v.add_lesson(2, 2, 5, 4, {11}, {2, 2});
       v.entry(2)->pattern_min_gap = 1;
       v.place(2, {0, 1, 200, 201});  // a free day between
       v.add_lesson(3, 3, 6, 3, {12}, {3});
       v.entry(3)->pattern_min_gap = 2;
       v.place(3, {0, 100, 101});  // one block only: never a gap finding
     },
     {R"({"kind":"min_gap","class_subject_id":1,"class_id":1,"subject_id":5,"min_gap":1,"day_a":0,"day_b":1,"focus":{"view":"class","entity_id":1,"hours":[0,1,100,101]}})"}},
    {"teacher_daily_max",
     [](Version& v) {
       two_classes(v);
       v.global().teacher_daily_max_lesson_hour = 8;
       // The teacher's own limit replaces the global one. Five hours are within 8 but over 4, so
       // the finding appears only if the 4 is used.
       v.input.teacher_config.push_back({.teacher_id = 10, .teacher_daily_max_lesson_hour = 4});
       v.add_lesson(1, 1, 5, 5, {10}, {5});
       v.place(1, {100, 101, 102, 103, 104});
     },
     {R"({"kind":"teacher_daily_max","teacher_id":10,"day":1,"day_hours":5,"daily_max":4,"focus":{"view":"teacher","entity_id":10,"hours":[100,101,102,103,104]}})"}},
    {"teacher_daily_min",
     [](Version& v) {
       two_classes(v);
       // Each day below the minimum gives a finding of its own: teacher 10 has one hour on day 0
       // and one on day 1, both under 3.
       v.global().teacher_daily_min_lesson_hour = 3;
       v.add_lesson(1, 1, 5, 2, {10}, {1, 1});
       v.place(1, {0, 100});
       v.add_lesson(2, 2, 5, 2, {11}, {1, 1});
       v.place(2, {0});  // a week still short of a lesson is not judged
     },
     {R"({"kind":"teacher_daily_min","teacher_id":10,"day":0,"day_hours":1,"daily_min":3,"focus":{"view":"teacher","entity_id":10,"hours":[0]}})",
      R"({"kind":"teacher_daily_min","teacher_id":10,"day":1,"day_hours":1,"daily_min":3,"focus":{"view":"teacher","entity_id":10,"hours":[100]}})"}},
    {"teacher_max_gap",
     [](Version& v) {
       two_classes(v);
       // Between periods 0 and 4 the teacher is free in 1, 2 and 3, a gap of 3 against 1. Teacher
       // 11 has the same distance, but two of those hours are soft-blocked, so 3 - 2 = 1 and the
       // limit is kept.
       v.global().teacher_max_gap = 1;
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.add_lesson(2, 2, 6, 1, {10}, {1});
       v.place(1, {0});
       v.place(2, {4});
       // Teacher 11's gap is short once its soft-blocked hours are not counted.
       v.add_lesson(3, 1, 7, 1, {11}, {1});
       v.add_lesson(4, 2, 8, 1, {11}, {1});
       v.place(3, {100});
       v.place(4, {104});
       v.entry(3)->soft_blocked_lesson_hours = {101, 102};
       v.entry(4)->soft_blocked_lesson_hours = {101, 102};
     },
     {R"({"kind":"teacher_max_gap","teacher_id":10,"day":0,"gap":3,"max_gap":1,"from_hour":0,"to_hour":4,"focus":{"view":"teacher","entity_id":10,"hours":[0,4]}})"}},
    {"teacher_weekly_free",
     [](Version& v) {
       two_classes(v);
       // Periods 1 and 2 between the two lessons are free, which makes 2 for the week. The free
       // periods after the last lesson do not count.
       v.global().teacher_weekly_max_free = 1;
       v.add_lesson(1, 1, 5, 2, {10}, {1, 1});
       v.place(1, {0, 3});
     },
     {R"({"kind":"teacher_weekly_free","teacher_id":10,"free":2,"max_free":1,"focus":{"view":"teacher","entity_id":10,"hours":[0,3]}})"}},
    {"teacher_min_days",
     [](Version& v) {
       two_classes(v);
       // Both weekly hours are placed, on two days, so the week is complete and still one day
       // short of 3.
       v.global().teacher_min_days = 3;
       v.add_lesson(1, 1, 5, 2, {10}, {1, 1});
       v.place(1, {0, 100});
     },
     {R"({"kind":"teacher_min_days","teacher_id":10,"days":2,"min_days":3,"focus":{"view":"teacher","entity_id":10,"hours":[0,100]}})"}},
    {"teacher_max_days",
     [](Version& v) {
       two_classes(v);
       // More hours can only add days, so two days against a limit of 1 are already too many with
       // the third hour unplaced. The daily minimum above waits for a complete week instead.
       v.global().teacher_max_days = 1;
       v.add_lesson(1, 1, 5, 3, {10}, {1, 1, 1});
       v.place(1, {0, 100});  // short of a lesson, still judged
     },
     {R"({"kind":"teacher_max_days","teacher_id":10,"days":2,"max_days":1,"focus":{"view":"teacher","entity_id":10,"hours":[0,100]}})"}},
    {"teacher_consecutive_days",
     [](Version& v) {
       two_classes(v);
       v.global().teacher_no_consecutive_days = true;
       v.add_lesson(1, 1, 5, 3, {10}, {1, 1, 1});
       // Days 0, 1 and 2 hold two neighbouring pairs, but only the first, 0 and 1, is reported for
       // the teacher.
       v.place(1, {0, 100, 200});
     },
     {R"({"kind":"teacher_consecutive_days","teacher_id":10,"day_a":0,"day_b":1,"focus":{"view":"teacher","entity_id":10,"hours":[0,100]}})"}},
    {"split_same_teacher",
     [](Version& v) {
       two_classes(v);
       v.global().split_class_same_teacher_lessons = true;
       // Lesson 1 has the higher subject, and the later hour too, so both subject_ids and the
       // focus must be sorted to match.
       v.add_lesson(1, 1, 6, 1, {10}, {1});
       v.add_lesson(2, 1, 5, 1, {10}, {1});
       v.place(1, {1});
       v.place(2, {0});
       // Teacher 11 turns the rule off for itself.
       v.input.teacher_config.push_back({.teacher_id = 11, .split_class_same_teacher_lessons = false});
       v.add_lesson(3, 2, 5, 1, {11}, {1});
       v.add_lesson(4, 2, 6, 1, {11}, {1});
       v.place(3, {0});
       v.place(4, {1});
     },
     {R"({"kind":"split_same_teacher","class_id":1,"teacher_id":10,"day":0,"subject_ids":[5,6],"focus":{"view":"class","entity_id":1,"hours":[0,1]}})"}},
    {"split_group_name",
     [](Version& v) {
       two_classes(v);
       v.global().split_class_lesson_groups = true;
       v.add_lesson(1, 1, 5, 1, {10}, {1});
       v.add_lesson(2, 1, 6, 1, {11}, {1});
       // The shared name alone ties the two lessons together; their subjects and teachers differ,
       // so the rule about one teacher's lessons plays no part.
       v.entry(1)->lesson_group = "Fen";
       v.entry(2)->lesson_group = "Fen";
       v.place(1, {101});
       v.place(2, {100});
     },
     {R"({"kind":"split_group_name","class_id":1,"day":1,"subject_ids":[5,6],"focus":{"view":"class","entity_id":1,"hours":[100,101]}})"}},
    {"group_resource_shared",
     [](Version& v) {
       two_classes(v);
       v.add_lesson(1, 1, 5, 2, {10}, {2});
       v.add_lesson(2, 1, 6, 1, {10}, {1});
       // Two groups of one division share both teacher 10 and classroom 20. Each shared resource
       // gives its own finding with the other id null. hours is the sum over both lessons, 2 + 1 =
       // 3.
       v.group(1, 7, 8);
       v.group(2, 7, 9);
       v.classroom(1, 20);
       v.classroom(2, 20);
       v.place(2, {2});
       v.place(1, {0, 1});
     },
     {R"({"kind":"group_resource_shared","class_id":1,"teacher_id":10,"classroom_id":null,"class_subject_ids":[1,2],"hours":3,"focus":{"view":"class","entity_id":1,"hours":[0,1,2]}})",
      R"({"kind":"group_resource_shared","class_id":1,"teacher_id":null,"classroom_id":20,"class_subject_ids":[1,2],"hours":3,"focus":{"view":"class","entity_id":1,"hours":[0,1,2]}})"}},
    {"group_hours_unbalanced",
     [](Version& v) {
       two_classes(v);
       // Nothing is placed, so heaviest 4 and lightest 2 come from the weekly hours. The ids read
       // [2,1], in the order of groups 8 and 9 and not by lesson id. Class 2's only group has no
       // other to be compared with.
       v.add_lesson(2, 1, 6, 2, {11}, {2});
       v.add_lesson(1, 1, 5, 4, {10}, {2, 2});
       v.group(2, 7, 8);
       v.group(1, 7, 9);
       v.add_lesson(3, 2, 5, 4, {12}, {2, 2});  // a division of one group
       v.group(3, 17, 18);
     },
     {R"({"kind":"group_hours_unbalanced","class_id":1,"division_id":7,"heaviest":4,"lightest":2,"class_subject_ids":[2,1],"focus":{"view":"class","entity_id":1,"hours":[]}})"}},
};

TEST(AuditFindingKinds, EachKindWithItsKeysInOrderAndItsFocus) {
  for (const KindCase& c : kCases) {
    // A fresh Version for each row keeps lessons, rules and settings of one case out of the next.
    Version v;
    c.setup(v);
    EXPECT_EQ(v.findings(c.kind), c.expected) << c.kind;
  }
}

TEST(AuditFindingKinds, EveryKindHasACase) {
  // Only the counts are compared, so a new alternative of the variant fails here until it gets a
  // row, and all the situations of one kind have to share a single row.
  EXPECT_EQ(std::size(kCases), std::variant_size_v<audit::AuditFinding>);
}

}  // namespace
}  // namespace orv::test
