// The version query: the tail follows the alias and its one blank directly.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/solver/schedule_query.h"

namespace orv {
namespace {

TEST(ScheduleQuery, TheTailFollowsTheHeadOnItsLastLine) {
  const std::string sql = solver::format_schedule_select("WHERE s.id = ?");
  EXPECT_EQ(sql.substr(sql.rfind('\n') + 1), "           FROM schedules s WHERE s.id = ?");
  EXPECT_EQ(sql.substr(0, sql.find('\n')), "SELECT s.id, s.name, s.status, s.effective_from, s.effective_to,");
  EXPECT_EQ(std::count(sql.begin(), sql.end(), '\n'), 4);
}

}  // namespace
}  // namespace orv
