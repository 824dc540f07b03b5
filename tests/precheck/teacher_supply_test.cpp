// The teacher supply count on inputs written in place.
#include <gtest/gtest.h>

#include "core/precheck/index.h"
#include "core/precheck/teacher_supply.h"
#include "precheck/input.h"

namespace orv::precheck {
namespace {

using solver::SolverInput;
using test::grouped;
using test::make_class;
using test::make_input;
using test::make_lesson;

SupplyCount whole_week(const SolverInput& in) {
  const PrecheckIndex index = index_solver_input(in);
  return count_teacher_supply(in, candidate_hours_by_lesson(index), index.school_hours, nullptr, nullptr);
}

TEST(PrecheckTeacherSupply, Counts) {
  const test::Hours monday = {0, 1, 2, 3, 4};
  // One block's worth a day: [3, 2] on Monday alone gets 3 of its 5 hours.
  EXPECT_EQ(whole_week(make_input({make_class(1, monday, {make_lesson(1, 1, 5, {3, 2})})}, monday)), (SupplyCount{5, 3}));
  // A pattern that does not add up takes no part.
  EXPECT_EQ(whole_week(make_input({make_class(1, monday, {make_lesson(1, 1, 4, {3, 2})})}, monday)), (SupplyCount{0, 0}));
  // One teacher, two classes, one hour: one lesson at a time, unless a lesson group joins them.
  const test::Hours one = {0};
  SolverInput joint = make_input({make_class(1, one, {make_lesson(1, 1, 1, {1})}), make_class(2, one, {make_lesson(2, 1, 1, {1})})}, one);
  EXPECT_EQ(whole_week(joint), (SupplyCount{2, 1}));
  joint.lesson_groups = {{1, {1, 2}, {}}};
  EXPECT_EQ(whole_week(joint), (SupplyCount{2, 2}));
  // Two groups of one class share the hour; two whole-class lessons do not.
  SolverInput groups = make_input(
      {make_class(1, one, {grouped(make_lesson(1, 1, 1, {1}, 1), 1, 11), grouped(make_lesson(2, 2, 1, {1}, 2), 1, 12)})}, one);
  EXPECT_EQ(whole_week(groups), (SupplyCount{2, 2}));
  SolverInput whole = make_input({make_class(1, one, {make_lesson(1, 1, 1, {1}, 1), make_lesson(2, 2, 1, {1}, 2)})}, one);
  EXPECT_EQ(whole_week(whole), (SupplyCount{2, 1}));
  // Counted against the first listed teacher only.
  auto a = make_lesson(1, 1, 1, {1}, 9), b = make_lesson(2, 1, 1, {1}, 8);
  a.teacher_ids = {7, 8};
  EXPECT_EQ(whole_week(make_input({make_class(1, one, {a}), make_class(2, one, {b})}, one)), (SupplyCount{2, 2}));
  // An empty class filter with a window leaves nothing.
  const PrecheckIndex index = index_solver_input(whole);
  const HourSet window = {0};
  const std::unordered_set<std::int64_t> none;
  EXPECT_EQ(count_teacher_supply(whole, candidate_hours_by_lesson(index), index.school_hours, &window, &none),
            (SupplyCount{0, 0}));
}

}  // namespace
}  // namespace orv::precheck
