// Placed lessons and duty cells as read from the engine or the interface, their hours,
// and the preview answers that carry them back to the interface.
#include <gtest/gtest.h>

#include <limits>

#include "core/codec/codec.h"
#include "core/solver/output.h"
#include "support/coded.h"

namespace orv::test {
namespace {

using solver::dedup_ids;
using solver::expand_lesson_hours;

codec::ReadResult<ScheduledLessonOutput> read_lesson(const std::string& text) {
  return codec::read_text<ScheduledLessonOutput>(text);
}

// Yields "ok" or the codec's message cut before " at line", so the cases needn't spell out
// positions in the text. A message without that suffix is kept whole, since substr then gets npos.
std::string read_error(const std::string& text) {
  auto r = read_lesson(text);
  return r.ok() ? "ok" : r.error().substr(0, r.error().find(" at line"));
}

TEST(ScheduledLessonOutput, ReadingRules) {
  // Just the four required keys are given: an absent optional reads as nullopt and an absent list
  // as empty. The negative duration is taken as it stands, because reading checks types and not
  // sense.
  auto minimal = read_lesson(R"({"class_lesson_id":1,"class_id":2,"lesson_id":3,"duration":-1})");
  ASSERT_TRUE(minimal.ok());
  EXPECT_EQ(minimal.value(), (ScheduledLessonOutput{1, 2, 3, std::nullopt, std::nullopt, {}, {}, -1, std::nullopt}));

  // The outer braces are left off so that a case can append its own keys before closing the
  // object.
  const std::string base = R"("class_lesson_id":1,"class_id":2,"lesson_id":3,"duration":2)";
  struct Case {
    std::string text;
    std::string error;
  };
  // Null suits the optional teacher_id and lesson_hours but not the list teacher_ids. An unknown
  // key may even repeat, while a known one may not, though its first value was null.
  // 9223372036854775808 is one past the largest i64. Block shapes aren't judged here:
  // [[3],[5,4],[1,2,3]] reads well and is left to expand_lesson_hours.
  const std::vector<Case> cases = {
      {"{" + base + R"(,"teacher_ids":null})", "invalid type: null, expected a sequence"},
      {"{" + base + R"(,"teacher_id":null,"lesson_hours":null})", "ok"},
      {"{" + base + R"(,"lesson_hours":[]})", "ok"},
      {"{" + base + R"(,"lesson_hours":[[3],[5,4],[1,2,3]]})", "ok"},
      {R"({"class_lesson_id":1,"class_id":2,"lesson_id":3,"duration":2.0})", "invalid type: floating point `2.0`, expected i64"},
      {R"({"class_lesson_id":9223372036854775808,"class_id":2,"lesson_id":3,"duration":2})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"{" + base + R"(,"extra":{"deep":[1,{"x":[null]}]},"extra":1})", "ok"},
      {"{" + base + R"(,"teacher_id":null,"teacher_id":4})", "duplicate field `teacher_id`"},
      {R"({"class_lesson_id":1,"lesson_id":3})", "missing field `class_id`"},
      {R"([1,2,3,null,null,[],[],2])", "invalid length 8, expected struct ScheduledLessonOutput with 9 elements"},
      {R"([1,2,3,null,null,[],[],2,null])", "ok"},
      {R"("lesson")", "invalid type: string \"lesson\", expected struct ScheduledLessonOutput"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error(c.text), c.error) << c.text;
}

TEST(ScheduledLessonOutput, WrittenWholeAndReadBackTheSame) {
  // Includes an absent classroom, an empty list and the reversed block [5,4]: the first two must
  // be written as null and [] rather than left out, and the block must survive unchanged, since
  // writing doesn't validate.
  ScheduledLessonOutput full{7, 1, 3, 4, std::nullopt, {4, 5}, {}, 3, std::vector<std::vector<std::int64_t>>{{100, 101}, {5, 4}}};
  const std::string text = codec::to_compact(full);
  EXPECT_EQ(text,
            R"({"class_lesson_id":7,"class_id":1,"lesson_id":3,"teacher_id":4,"classroom_id":null,"teacher_ids":[4,5],)"
            R"("classroom_ids":[],"duration":3,"lesson_hours":[[100,101],[5,4]]})");
  EXPECT_EQ(read_lesson(text).value(), full);
  // Absent lesson_hours must come back as nullopt and not as an empty list of blocks.
  ScheduledLessonOutput bare{1, 2, 3, std::nullopt, std::nullopt, {}, {}, 1, std::nullopt};
  EXPECT_EQ(read_lesson(codec::to_compact(bare)).value(), bare);
}

TEST(ScheduledLessonOutput, ExpandingBlocksChecksShapeOrderAndRange) {
  struct Case {
    std::vector<std::vector<std::int64_t>> blocks;
    std::vector<std::int64_t> hours;  // when the expansion succeeds
    std::string line;                 // else the diagnostic line
  };
  // 2^62, so a block from 0 to here has to be refused by its bounds before its hours are laid out
  // one by one.
  const std::int64_t huge = std::int64_t{1} << 62;
  // A block is a first and last hour, both included: [100,102] gives three hours and [305,305]
  // one. Hour 699 is accepted in the mixed lesson below and 700 is not. One bad block fails the
  // whole lesson, even after a good one such as [0,1].
  const std::vector<Case> cases = {
      {{{100, 102}, {305, 305}}, {100, 101, 102, 305}, ""},
      {{}, {}, ""},
      {{{3}}, {}, "[solver] unexpected block shape: [3]"},
      {{{}}, {}, "[solver] unexpected block shape: []"},
      {{{1, 2, 3}}, {}, "[solver] unexpected block shape: [1, 2, 3]"},
      {{{5, 4}}, {}, "[solver] reversed block: [5, 4]"},
      {{{0, huge}}, {}, "[solver] block out of range: [0, 4611686018427387904]"},
      {{{-3, 2}}, {}, "[solver] block out of range: [-3, 2]"},
      {{{699, 700}}, {}, "[solver] block out of range: [699, 700]"},
      {{{0, 1}, {2, 1}}, {}, "[solver] reversed block: [2, 1]"},
  };
  for (const Case& c : cases) {
    ScheduledLessonOutput lesson{1, 1, 1, std::nullopt, std::nullopt, {}, {}, 1, c.blocks};
    testing::internal::CaptureStderr();
    auto r = expand_lesson_hours(lesson);
    std::string err = testing::internal::GetCapturedStderr();
    if (c.line.empty()) {
      ASSERT_TRUE(r.ok()) << err;
      EXPECT_EQ(*r, c.hours);
    } else {
      EXPECT_EQ(coded(r), "SOLVER_INVALID_OUTPUT");
      // Compared whole, so a second diagnostic line would fail the case too.
      EXPECT_EQ(err, c.line + "\n");
    }
  }
  // A lesson without lesson_hours expands to no hours and is not an error.
  ScheduledLessonOutput none{1, 1, 1, std::nullopt, std::nullopt, {}, {}, 1, std::nullopt};
  EXPECT_TRUE(expand_lesson_hours(none)->empty());
  // The visitor skips bad blocks where the expansion refuses the lesson: [3], [0,huge] and [5,4]
  // drop out, leaving 10, 11, 698 and 699.
  ScheduledLessonOutput mixed{1, 1, 1, std::nullopt, std::nullopt, {}, {}, 1,
                              std::vector<std::vector<std::int64_t>>{{3}, {10, 11}, {0, huge}, {5, 4}, {698, 699}}};
  std::vector<std::int64_t> seen;
  auto collect = [&](std::int64_t h) {
    seen.push_back(h);
    return true;
  };
  EXPECT_TRUE(solver::visit_well_formed_hours(mixed, collect));
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 11, 698, 699}));
  // A visit that answers false ends the walk there.
  seen.clear();
  // collect runs before the comparison, so 11 is recorded and then answers false; 698 is never
  // visited.
  EXPECT_FALSE(solver::visit_well_formed_hours(mixed, [&](std::int64_t h) { return collect(h) && h < 11; }));
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 11}));
}

TEST(Previews, WrittenWithEveryKeyInOrder) {
  // Default statistics show that zeros and false are written too, and that bound_hours, a floating
  // point value, appears as 0.0.
  PartialPreview partial{"ok", {}, PartialStats{}};
  EXPECT_EQ(codec::to_compact(partial),
            R"({"status":"ok","lessons":[],"stats":{"total_hours":0,"placed_hours":0,"unplaced_hours":0,)"
            R"("unplaced_lessons":0,"incomplete_lessons":0,"dropped_lessons":0,"optimal":false,"bound_hours":0.0}})");
  // The closing brace in the searched text pins the end of the number, so 12 must be written as
  // exactly 12.0.
  partial.stats.bound_hours = 12;
  EXPECT_NE(codec::to_compact(partial).find(R"("bound_hours":12.0})"), std::string::npos);
  partial.stats.bound_hours = 12.5;
  EXPECT_NE(codec::to_compact(partial).find(R"("bound_hours":12.5})"), std::string::npos);
  partial.stats.bound_hours = 1e300;
  EXPECT_NE(codec::to_compact(partial).find(R"("bound_hours":1e+300})"), std::string::npos);

  // The counts 9, 4, 3, 2 and 1 all differ, so two swapped fields would show in the text.
  CompactPreview compact{{ScheduledLessonOutput{1, 2, 3, std::nullopt, std::nullopt, {}, {}, 1, std::nullopt}},
                         CompactStats{"compact", 9, 4, 3, 2, true, 1, false}};
  EXPECT_EQ(codec::to_compact(compact),
            R"({"lessons":[{"class_lesson_id":1,"class_id":2,"lesson_id":3,"teacher_id":null,"classroom_id":null,)"
            R"("teacher_ids":[],"classroom_ids":[],"duration":1,"lesson_hours":null}],)"
            R"("stats":{"mode":"compact","gaps_before":9,"gaps_after":4,"moved_hours":3,"moved_lessons":2,)"
            R"("optimal":true,"gap_bound":1,"stage2":false}})");
}

// The single id goes first, then the list in its own order without repeats: 4 with {9,4,9,2} gives
// 4, 9, 2, unsorted.
TEST(Previews, DedupIdsKeepsFirstAppearance) {
  EXPECT_EQ(dedup_ids(std::nullopt, {}), (std::vector<std::int64_t>{}));
  EXPECT_EQ(dedup_ids(5, {5, 7, 5}), (std::vector<std::int64_t>{5, 7}));
  EXPECT_EQ(dedup_ids(std::nullopt, {3, 3}), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(dedup_ids(4, {9, 4, 9, 2}), (std::vector<std::int64_t>{4, 9, 2}));
}

}  // namespace
}  // namespace orv::test
