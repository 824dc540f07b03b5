// The audit's small collection passes.
#include <gtest/gtest.h>

#include "audit/week.h"
#include "core/audit/passes.h"

namespace orv::test {
namespace {

// Hours are written as day times 100 plus period, so days 3 to 4 keep 305, 399 and 401, both ends
// included. collect_ids_b gets its hours unsorted and must return them ascending.
TEST(AuditPasses, HoursOnGivenDays) {
  const Hours hours = {305, 399, 401, 501};
  EXPECT_EQ(audit::collect_hours_on_days(hours, 3, 4), (Hours{305, 399, 401}));
  EXPECT_EQ(audit::collect_matching_ids(hours, 3), (Hours{305, 399}));
  EXPECT_EQ(audit::collect_ids_b({501, 305, 401}, 4, 5), (Hours{401, 501}));
  EXPECT_EQ(audit::collect_matching_ids({}, 3), Hours{});
}

TEST(AuditPasses, HoursOfTheListedSubjectsOnADayInLessonOrder) {
  std::vector<solver::SolverLesson> lessons = {make_lesson(1, 5, 2, {1, 1}), make_lesson(2, 6, 2, {1, 1}),
                                               make_lesson(3, 7, 1, {1}), make_lesson(4, 5, 1, {1})};
  const std::unordered_map<std::int64_t, Hours> hours = {{1, {102, 3}}, {2, {101}}, {3, {100}}};
  // Lesson 4 has no hours at all; lesson 3's subject is not asked for.
  EXPECT_EQ(audit::collect_ids_via_lookup(1, lessons, {5, 6}, hours), (Hours{102, 101}));
}

TEST(AuditPasses, OccupantKeysCountALessonGroupOnce) {
  Version v;
  v.add_class(1);
  v.add_class(2);
  for (std::int64_t id : {1, 2, 3}) v.add_lesson(id, id == 2 ? 2 : 1, 5, 1, {10});
  // Lessons 1 and 2 now share the key ~30, which is -31; a negative key cannot collide with a
  // positive lesson id such as 3.
  v.co_teach(30, {1, 2});
  EXPECT_EQ(audit::insert_ids_into_set_c(v.ctx, {1, 2}).size(), 1u);
  EXPECT_EQ(audit::insert_ids_into_set_c(v.ctx, {1, 2, 3}), (std::unordered_set<std::int64_t>{~std::int64_t{30}, 3}));
}

}  // namespace
}  // namespace orv::test
