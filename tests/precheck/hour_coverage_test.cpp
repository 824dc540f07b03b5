// Hour coverage and fixed-hour conflicts through the whole run.
#include <gtest/gtest.h>

#include "core/precheck/run.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using solver::SolverLesson;
using test::Hours;
using test::make_class;
using test::make_input;
using test::make_lesson;
using test::pinned;

template <class Kind>
std::vector<Kind> of_kind(const PrecheckIssues& issues) {
  std::vector<Kind> out;
  for (const auto& i : issues)
    if (const auto* k = std::get_if<Kind>(&i)) out.push_back(*k);
  return out;
}

TEST(PrecheckHourCoverage, OneTeacherForTwoFullClasses) {
  // Two classes of one hour each, both taught by teacher 1 at hour 0; hour 1 holds no class.
  SolverInput in = make_input({make_class(1, {0}, {make_lesson(11, 7, 1, {1})}), make_class(2, {0}, {make_lesson(21, 7, 1, {1})})},
                              {0, 1, 1});
  const auto short_hours = of_kind<HourTeacherShortage>(run_precheck(in));
  ASSERT_EQ(short_hours.size(), 1u);
  EXPECT_EQ(short_hours[0].hours, (std::vector<HourNeedRow>{{0, 2, 1}}));
  EXPECT_EQ(short_hours[0].table, (std::vector<HourNeedRow>{{0, 2, 1}, {1, 0, 0}}));
  // Taught jointly, the lesson serves both classes.
  in.lesson_groups = {{7, {1, 2}, {}}};
  EXPECT_TRUE(of_kind<HourTeacherShortage>(run_precheck(in)).empty());
  // A class with a spare hour is not full and needs no teacher at every hour.
  SolverInput spare = make_input({make_class(1, {0, 1}, {make_lesson(11, 7, 1, {1})}), make_class(2, {0, 1}, {make_lesson(21, 7, 1, {1})})},
                                 {0, 1});
  EXPECT_TRUE(of_kind<HourTeacherShortage>(run_precheck(spare)).empty());
}

TEST(PrecheckPinnedConflicts, ClassesTeachersAndRooms) {
  const Hours week = test::week(1, 4);
  auto in_room = [](SolverLesson l, std::int64_t room) {
    l.classroom_id = room;
    return l;
  };
  // Class 1: two lessons fixed at hour 0 (teachers 1 and 2, room 9); class 2: a lesson of
  // teacher 1 fixed at hour 0 in room 9 too.
  SolverInput in = make_input({make_class(1, week, {in_room(pinned(make_lesson(11, 7, 1, {1}, 1), {0}), 8),
                                                    in_room(pinned(make_lesson(12, 8, 1, {1}, 2), {0}), 9)}),
                               make_class(2, week, {in_room(pinned(make_lesson(21, 7, 1, {1}, 1), {0}), 9)})},
                              week);
  in.classes[1].lessons[0].assigned_from_placement = true;
  const auto conflicts = of_kind<PinnedConflict>(run_precheck(in));
  ASSERT_EQ(conflicts.size(), 3u);
  EXPECT_EQ(conflicts[0], (PinnedConflict{PinnedResource::Class, 1, 0, {11, 12}, false}));
  EXPECT_EQ(conflicts[1], (PinnedConflict{PinnedResource::Classroom, 9, 0, {12, 21}, true}));
  EXPECT_EQ(conflicts[2], (PinnedConflict{PinnedResource::Teacher, 1, 0, {11, 21}, true}));

  // Groups of one division share the class hour; one lesson group shares the teacher hour.
  SolverInput shared = in;
  shared.classes[0].lessons[0] = test::grouped(shared.classes[0].lessons[0], 1, 11);
  shared.classes[0].lessons[1] = test::grouped(shared.classes[0].lessons[1], 1, 12);
  shared.classes[1].lessons[0].classroom_id = 10;
  shared.lesson_groups = {{7, {1, 2}, {}}};
  EXPECT_TRUE(of_kind<PinnedConflict>(run_precheck(shared)).empty());
}

}  // namespace
}  // namespace orv::precheck
