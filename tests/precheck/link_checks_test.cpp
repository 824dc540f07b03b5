// The classroom, lesson-group and parallel-link checks through the whole run, on inputs
// small enough that no other check speaks.
#include <gtest/gtest.h>

#include "core/precheck/run.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using solver::SolverLesson;
using test::grouped;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::pinned;

// Builds small timetables in memory, sends each one through run_precheck and compares the issues
// that come back. Hours are written as day times 100 plus period, so 101 is the second hour of the
// second day. The helpers joint and pair_of turn bare lessons into a whole input, one by spreading
// group members over classes, the other by linking two lessons inside one class. Some tests look
// only for their own issue with std::find or a filter by type, while the lesson-group table
// compares the entire list.
SolverLesson linked(SolverLesson l, std::int64_t sync) {
  l.sync_id = sync;
  return l;
}

// One lesson of subject 7 in each of the classes, joined by a lesson group; the
// classes' week is two days of three hours.
SolverInput joint(std::vector<SolverLesson> lessons) {
  std::vector<solver::SolverClass> classes;
  Ids ids;
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    const auto id = static_cast<std::int64_t>(i + 1);
    // The group below is keyed by subject 7, so each member must carry that subject whatever the
    // caller passed. Class ids run from 1 in list order, and the expected issues name the members
    // by them.
    lessons[i].lesson_id = 7;
    classes.push_back(make_class(id, test::week(2, 3), {lessons[i]}));
    ids.push_back(id);
  }
  SolverInput in = make_input(std::move(classes), test::week(2, 3));
  in.lesson_groups = {{7, ids, {}}};
  return in;
}

TEST(PrecheckLinkChecks, Classrooms) {
  auto in_room = [](SolverLesson l) {
    l.classroom_id = 9;
    return l;
  };
  // Two lessons of three hours share a room that their classes leave four hours for.
  const SolverInput in = make_input({make_class(1, {0, 1, 100}, {in_room(make_lesson(11, 1, 3, {2, 1}, 1))}),
                                     make_class(2, {0, 100, 101}, {in_room(make_lesson(21, 2, 3, {2, 1}, 2))})},
                                    test::week(2, 3));
  // Class 1 offers hours 0, 1 and 100, class 2 offers 0, 100 and 101. Together these are four
  // different hours, since 0 and 100 count once, against 3 + 3 = 6 hours to place in room 9.
  const PrecheckIssues issues = run_precheck(in);
  EXPECT_NE(std::find(issues.begin(), issues.end(), PrecheckIssue(ClassroomCapacity{9, 6, 4})), issues.end());
}

TEST(PrecheckLinkChecks, LessonGroups) {
  // Members need not be fixed at equal hours: {0, 1} and {0} both lie in a block of two that
  // starts at hour 0. Hours 0 and 100 are on different days, which a single block cannot cover.
  const struct {
    const char* what;
    SolverInput input;
    PrecheckIssues expected;
  } cases[] = {
      {"durations differ", joint({make_lesson(11, 7, 2, {2}), make_lesson(21, 7, 3, {3})}),
       {LessonGroupInconsistent{7, {1, 2}, 1, 2}}},
      {"a single member", joint({make_lesson(11, 7, 2, {2})}), {}},
      {"fixed hours differ but one block holds them",
       joint({pinned(make_lesson(11, 7, 2, {2}), {0, 1}), pinned(make_lesson(21, 7, 2, {2}), {0})}), {}},
      {"fixed on two days with one block",
       joint({pinned(make_lesson(11, 7, 2, {2}), {0}), pinned(make_lesson(21, 7, 2, {2}), {100})}),
       {GroupLockMismatch{7, {1, 2}, 1, {0}, 2, {100}, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(run_precheck(c.input), c.expected) << c.what;

  // The second class has another lesson fixed at the hour the first member is fixed at.
  SolverInput blocked = joint({pinned(make_lesson(11, 7, 1, {1}), {0}), make_lesson(21, 7, 1, {1})});
  // The extra lesson has teacher 2, so what stands in the way at hour 0 is class 2 being busy, not
  // a shared teacher.
  blocked.classes[1].lessons.push_back(pinned(make_lesson(22, 8, 1, {1}, 2), {0}));
  EXPECT_EQ(run_precheck(blocked), (PrecheckIssues{GroupPinBlockedHour{7, {1, 2}, 2, 0, false}}));

  // Three members whose only common free hour is 0, with two hours to give.
  SolverInput narrow = joint({make_lesson(11, 7, 2, {1, 1}), make_lesson(21, 7, 2, {1, 1}), make_lesson(31, 7, 2, {1, 1})});
  // Class 1 keeps hours 0 and 100, class 2 keeps 0, 1 and 2, and class 3 keeps all six; only hour
  // 0 is in all three lists.
  narrow.classes[0].lessons[0].blocked_lesson_hours = {1, 2, 101, 102};
  narrow.classes[1].lessons[0].blocked_lesson_hours = {100, 101, 102};
  const PrecheckIssues issues = run_precheck(narrow);
  EXPECT_NE(std::find(issues.begin(), issues.end(), PrecheckIssue(GroupNoCommonSlot{7, {1, 2, 3}, 2, 1})), issues.end());
}

TEST(PrecheckLinkChecks, ParallelLinks) {
  const Hours hours = test::week(2, 3);
  auto pair_of = [&](SolverLesson a, SolverLesson b) {
    return make_input({make_class(1, hours, {linked(std::move(a), 5), linked(std::move(b), 5)})}, hours);
  };
  auto group_a = [](SolverLesson l) { return grouped(std::move(l), 1, 11); };
  auto group_b = [](SolverLesson l) { return grouped(std::move(l), 1, 12); };
  using R = ParallelLinkReason;
  // Each failing row departs from a valid link in one point only, so its reason is unambiguous.
  // Fixed hours {0, 1} and {1, 2} overlap at 1 but are still apart, because linked lessons must
  // run at the same hours. The last row has no reason: the lesson that is not fixed can follow the
  // fixed one.
  const struct {
    const char* what;
    SolverInput input;
    std::optional<R> reason;
  } cases[] = {
      {"no divisions", pair_of(make_lesson(1, 1, 2, {2}, 1), make_lesson(2, 2, 2, {2}, 2)), R::Incompatible},
      {"patterns differ", pair_of(group_a(make_lesson(1, 1, 2, {2}, 1)), group_b(make_lesson(2, 2, 2, {1, 1}, 2))), R::Pattern},
      {"one teacher", pair_of(group_a(make_lesson(1, 1, 2, {2}, 1)), group_b(make_lesson(2, 2, 2, {2}, 1))), R::Resource},
      {"fixed apart", pair_of(group_a(pinned(make_lesson(1, 1, 2, {2}, 1), {0, 1})), group_b(pinned(make_lesson(2, 2, 2, {2}, 2), {1, 2}))),
       R::PinnedApart},
      {"one fixed", pair_of(group_a(pinned(make_lesson(1, 1, 2, {2}, 1), {0, 1})), group_b(make_lesson(2, 2, 2, {2}, 2))), std::nullopt},
  };
  for (const auto& c : cases) {
    const PrecheckIssues issues = run_precheck(c.input);
    std::vector<PrecheckIssue> links;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(links),
                 [](const auto& i) { return std::holds_alternative<ParallelLinkInconsistent>(i); });
    if (!c.reason) {
      EXPECT_TRUE(links.empty()) << c.what;
      continue;
    }
    // Stops before links[0] is read if the list is empty.
    ASSERT_EQ(links.size(), 1u) << c.what;
    EXPECT_EQ(links[0], PrecheckIssue(ParallelLinkInconsistent{1, 1, 2, *c.reason})) << c.what;
  }
}

}  // namespace
}  // namespace orv::precheck
