// The substitution day's answer through the real dispatcher on a generated school with
// 20 teachers absent and some slots stored: byte for byte the compact dump of the day's
// records built as a JSON value.
#include <gtest/gtest.h>

#include "bench/absent_day.h"
#include "core/commands/substitution/substitution_day.h"
#include "support/generated_school_app.h"
#include "support/text_difference.h"

namespace orv::test {
namespace {

TEST(SubstitutionDayText, TheAnswerIsTheDumpOfTheDaysRecords) {
  GeneratedSchoolApp school;
  {
    auto conn = school.pool().acquire();
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->connection().exec_batch(bench::kAbsentDaySql).ok());
  }
  const std::string args = std::string(R"({"date":")") + bench::kDate + R"(","today":")" + bench::kToday + "\"}";
  // The filled day has assigned and pending slots beside the rows without one.
  school.answer("fill_substitution_day", args);
  {
    auto conn = school.pool().acquire();
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->connection().exec_batch("DELETE FROM substitutions WHERE id % 3 = 0").ok());
  }
  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  auto day = substitution_day::build_substitution_day(conn->connection(), bench::kDate, bench::kToday);
  ASSERT_TRUE(day.ok());
  std::size_t candidates = 0;
  for (const auto& row : day->rows) candidates += row.candidates.size();
  EXPECT_GT(day->rows.size(), 20u);
  EXPECT_GT(candidates, 200u);
  EXPECT_EQ(text_difference(school.answer("get_substitution_day", args), codec::compact(codec::write(*day))), "");
}

}  // namespace
}  // namespace orv::test
