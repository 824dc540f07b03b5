// The map of co-taught lessons that the solve, placement, views and substitutions read.
#include <gtest/gtest.h>

#include "core/commands/lessons/co_groups.h"
#include "master_data/school.h"

namespace orv::test {
namespace {

TEST(CoGroups, OneEntryPerMembershipAndNoneForUngroupedLessons) {
  School school;
  school.sql(R"(
    INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B'), (3, '9-C'), (4, '9-D');
    INSERT INTO subjects (id, name, code, weekly_hours) VALUES (1, 'Müzik', 'MÜZ', 2);
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1);
    INSERT INTO lesson_groups (id, subject_id) VALUES (10, 1), (11, 1), (12, 1);
    INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (10, 1), (10, 2), (11, 3);
  )");

  auto map = co_groups::load_co_groups(school.pool());
  ASSERT_TRUE(map.ok()) << to_diagnostic(map.error());
  EXPECT_EQ(*map, (co_groups::CoGroupMap{{1, 10}, {2, 10}, {3, 11}}));
  EXPECT_TRUE(co_groups::co_taught(*map, 1, 2));
  EXPECT_FALSE(co_groups::co_taught(*map, 1, 3));
  EXPECT_FALSE(co_groups::co_taught(*map, 4, 4));  // no group: not co-taught, not even with itself

  // Inside a write transaction it sees the transaction's own writes.
  auto tx = db::begin_immediate(school.pool());
  ASSERT_TRUE(tx.ok());
  ASSERT_TRUE(tx->exec("INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (12, 4)").ok());
  auto inside = co_groups::load_co_groups(*tx);
  ASSERT_TRUE(inside.ok());
  EXPECT_EQ(inside->at(4), 12);
}

}  // namespace
}  // namespace orv::test
