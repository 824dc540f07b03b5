// The answers that are written straight to text, get_lesson_placements and
// get_schedule_print_data, through the real dispatcher on a generated school: each is
// byte for byte the compact dump of the same records built as a JSON value.
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/commands/grid/schedule_sheet.h"
#include "core/grid/co_move.h"
#include "grid/fixture.h"
#include "support/generated_school_app.h"
#include "support/text_difference.h"

namespace orv::test {
namespace {

TEST(AnswerText, LessonPlacementsAreTheDumpOfTheirRecords) {
  GeneratedSchoolApp school;
  auto ids = school.pool().query_all<std::int64_t>("SELECT id FROM class_subjects ORDER BY id DESC");
  ASSERT_TRUE(ids.ok());
  // An unknown id and a repeated one stand out of the answer.
  std::vector<std::int64_t> asked = *ids;
  asked.insert(asked.begin() + 3, {999999, asked[1]});
  std::string list;
  for (std::int64_t id : asked) list += (list.empty() ? "" : ",") + std::to_string(id);

  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  auto ctx = placement_context::load(conn->connection(), school.version());
  ASSERT_TRUE(ctx.ok());
  std::vector<LessonPlacements> records;
  std::unordered_set<std::int64_t> seen;
  std::set<std::string> kinds;
  for (std::int64_t id : asked) {
    if (!ctx->lessons.contains(id) || !seen.insert(id).second) continue;
    LessonPlacements p{id, grid::get_lesson_group_ref(*ctx, id), {}};
    for (std::int64_t hour : ctx->school_hours) {
      auto check = grid::check_placement(*ctx, id, hour);
      ASSERT_TRUE(check.ok());
      if (check->blockers.empty() && check->warnings.empty()) continue;
      for (const OJson& b : codec::write(check->blockers)) kinds.insert(b["kind"]);
      for (const OJson& w : codec::write(check->warnings)) kinds.insert(w["kind"]);
      p.hours.emplace(hour, std::move(*check));
    }
    records.push_back(std::move(p));
  }
  // The school gives blockers and warnings of many kinds, nested ones among them.
  EXPECT_GE(kinds.size(), 6u);
  EXPECT_TRUE(kinds.contains("group_member_blocked"));
  const std::string args =
      R"({"scheduleId":)" + std::to_string(school.version()) + R"(,"classSubjectIds":[)" + list + "]}";
  EXPECT_EQ(text_difference(school.answer("get_lesson_placements", args), codec::compact(codec::write(records))), "");
}

TEST(AnswerText, PrintDataIsTheDumpOfItsRecords) {
  GeneratedSchoolApp school;
  for (const char* kind : {"class", "teacher", "classroom"}) {
    SCOPED_TRACE(kind);
    auto records = schedule_sheet::read_print_data(school.pool(), school.version(), kind);
    ASSERT_TRUE(records.ok());
    EXPECT_FALSE(records->entities.empty());
    const std::string args =
        R"({"scheduleId":)" + std::to_string(school.version()) + R"(,"entityType":")" + kind + "\"}";
    EXPECT_EQ(text_difference(school.answer("get_schedule_print_data", args), codec::compact(codec::write(*records))),
              "");
  }
}

}  // namespace
}  // namespace orv::test
