// Loading the placement context from a real database file, and the co-move sets and
// occupancy it keeps.
#include <gtest/gtest.h>

#include <thread>

#include "core/db/pool.h"
#include "core/grid/co_move.h"
#include "grid/fixture.h"

namespace orv::test {
namespace {

using Ids = std::vector<std::int64_t>;

// Copies the range into a vector so that EXPECT_EQ compares its contents, order included, and can
// print both sides on a failure.
Ids lessons_at(const grid::Occupancy& occupancy, const grid::IdHour& key) {
  const auto lessons = occupancy.lessons_at(key);
  return Ids(lessons.begin(), lessons.end());
}

// Loads a version that has no rows of its own. The load succeeds all the same: hours and lessons
// belong to the school and are present, while placements and settings belong to a version and stay
// at their defaults.
TEST(PlacementContext, VersionWithoutRowsHasSchoolWideFieldsAndDefaults) {
  GridSchool school;
  // These rows belong to version 1. They are there so that a query that forgot to filter by
  // version would show up as a placement or a setting in version 99.
  school.sql(place(10, {0}) + "INSERT INTO schedule_global_configs (schedule_id, teacher_daily_max_lesson_hour,"
                              " split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks)"
                              " VALUES (1, 5, 1, 1, 1);");
  auto ctx = school.context(99);
  ASSERT_TRUE(ctx.ok());
  EXPECT_EQ(ctx->school_hours.size(), 40u);
  // A class without hour rows has no entry here at all. Class 3 is such a class, although it has
  // lessons.
  EXPECT_EQ(ctx->class_hours.size(), 2u);
  EXPECT_EQ(ctx->lessons.size(), 16u);
  EXPECT_EQ(grid::count_placements(*ctx), 0u);
  EXPECT_TRUE(ctx->placed_hours.empty());
  EXPECT_TRUE(ctx->class_occupancy.empty());
  EXPECT_FALSE(ctx->teacher_daily_max_lesson_hour);
  // Joined with "or", so a single flag that leaked in fails the line; the counterpart for version
  // 1 below uses "and", so a single flag that was not read fails it.
  EXPECT_FALSE(ctx->split_class_same_teacher_lessons || ctx->split_class_lesson_groups || ctx->split_two_hour_blocks);

  // Loading the version that owns the rows proves they can be read, so the empty results above are
  // not just the result of missing data.
  auto own = school.context(1);
  ASSERT_TRUE(own.ok());
  EXPECT_EQ(own->teacher_daily_max_lesson_hour, 5);
  EXPECT_TRUE(own->split_class_same_teacher_lessons && own->split_class_lesson_groups && own->split_two_hour_blocks);
  EXPECT_EQ(own->placed_hours.at(10), Ids{0});
}

// A lesson's own hours and pattern win, and where they are null the subject's values are used.
// Lesson 31 keeps its own 3 hours and [3] although subject 7 says 2. Lesson 30 has neither, so it
// takes the subject's 2 hours and its pattern, which is a JSON object and reads as an empty
// pattern instead of failing the load.
TEST(PlacementContext, LessonsWithEffectiveValuesLinksAndNames) {
  GridSchool school;
  // The links of lesson 30 are inserted in an order that is not ascending, teachers 4, 2, 3 and
  // classrooms 2, 1, so a load that sorts them would be noticed.
  school.sql(R"(
    INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (7, 'Resim', 'RES', 2, '{"a":1}');
    INSERT INTO class_subjects (id, class_id, subject_id, weekly_hours, pattern) VALUES
      (30, 2, 7, NULL, NULL), (31, 3, 7, 3, '[3]'), (32, 3, 2, NULL, '[]');
    INSERT INTO teacher_class_subjects (class_subject_id, teacher_id) VALUES (30, 4), (30, 2), (30, 3);
    INSERT INTO classroom_class_subjects (class_subject_id, classroom_id) VALUES (30, 2), (30, 1);
  )");
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  const grid::PlacementLesson& own = ctx->lessons.at(31);
  EXPECT_EQ(own.weekly_hours, 3);
  EXPECT_EQ(own.pattern, Ids{3});
  const grid::PlacementLesson& unreadable = ctx->lessons.at(30);  // a pattern that is no array
  EXPECT_EQ(unreadable.weekly_hours, 2);
  EXPECT_TRUE(unreadable.pattern.empty());
  EXPECT_EQ(unreadable.teachers, (Ids{4, 2, 3}));  // link order, not teacher order
  EXPECT_EQ(unreadable.classrooms, (Ids{2, 1}));
  // Lesson 32 stores `[]` itself; that is a readable pattern with no blocks.
  EXPECT_TRUE(ctx->lessons.at(32).pattern.empty());
  EXPECT_EQ(ctx->lessons.at(10).pattern, (Ids{2, 2, 2}));
  EXPECT_EQ(ctx->lessons.at(15).division_id, 1);
  EXPECT_EQ(ctx->lessons.at(15).group_id, 1);
  // A whole-class lesson belongs to no division, which is what sets it apart from the group lesson
  // 15 above.
  EXPECT_FALSE(ctx->lessons.at(10).division_id);

  EXPECT_EQ(ctx->subject_group_names.at(3), "Fen");  // trimmed
  EXPECT_EQ(ctx->subject_group_names.at(4), "Fen");
  // The subject still has an entry, as at() needs the key; only the name in it is missing. Blank
  // and null names end up alike, so two subjects without a name are not seen as sharing one.
  EXPECT_FALSE(ctx->subject_group_names.at(5));  // blank
  EXPECT_FALSE(ctx->subject_group_names.at(1));  // null
}

// Each setting is looked up from the narrowest row to the widest, and a null in a narrow row
// passes the question on instead of answering it.
TEST(PlacementContext, RulesSettingsAndTheirFallbacks) {
  GridSchool school;
  // The global flag for two-hour blocks is written as 0 on purpose: where a lookup below gives
  // true, the value can only have come from a class-subject or a subject row.
  school.sql(R"(
    INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour, kind) VALUES (1, 1, 7, 1);
    INSERT INTO schedule_blocked_hours (schedule_id, hour, kind) VALUES (1, 7, 0);
    INSERT INTO schedule_subject_no_split_hours (schedule_id, subject_id, hour) VALUES (1, NULL, 3), (1, 2, 1), (1, NULL, 2);
    INSERT INTO schedule_global_configs (schedule_id, split_two_hour_blocks) VALUES (1, 0);
    INSERT INTO schedule_subject_configs (schedule_id, subject_id, split_two_hour_blocks) VALUES (1, 3, 1);
    INSERT INTO schedule_class_subject_configs (schedule_id, class_id, subject_id, group_id, split_two_hour_blocks)
      VALUES (1, 1, 3, 1, NULL), (1, 1, 4, NULL, 0), (1, 1, 4, 2, 1);
    INSERT INTO schedule_teacher_configs (schedule_id, teacher_id, split_class_same_teacher_lessons) VALUES (1, 2, 1);
  )");
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  const auto& rules = ctx->blocked_by_hour.at(7);
  // An ASSERT because the next lines index into the list. The soft rule was inserted first and
  // must come first; choosing hard over soft is left to the check and not done by the load.
  ASSERT_EQ(rules.size(), 2u);  // row order
  EXPECT_TRUE(rules[0].soft);
  EXPECT_EQ(rules[0].class_id, 1);
  EXPECT_FALSE(rules[1].soft);
  // Only the rows with a null subject land here, in row order and not sorted. The row of subject 2
  // stood between them and goes to that subject's own list.
  EXPECT_EQ(ctx->no_split_hours, (Ids{3, 2}));
  EXPECT_EQ(ctx->subject_no_split_hours.at(2), Ids{1});

  // Group rule null -> whole-class rule (none) -> subject rule 1.
  EXPECT_TRUE(grid::split_two_hour_blocks_for(*ctx, ctx->lessons.at(15)));
  // Own group's rule 1 over the whole-class 0; the whole-class 0 over the global for the class itself.
  EXPECT_TRUE(grid::split_two_hour_blocks_for(*ctx, ctx->lessons.at(16)));
  EXPECT_FALSE(grid::split_two_hour_blocks_for(*ctx, ctx->lessons.at(24)));
  EXPECT_FALSE(grid::split_two_hour_blocks_for(*ctx, ctx->lessons.at(10)));  // the global flag
  // Teacher 2 has a row that turns the setting on. Teacher 1 has none and falls back to the global
  // row, which does not set it.
  EXPECT_TRUE(grid::splits_same_teacher(*ctx, 2));
  EXPECT_FALSE(grid::splits_same_teacher(*ctx, 1));
  EXPECT_FALSE(grid::teacher_daily_max(*ctx, 1));
}

// Both kinds of tie feed the same sets. Lesson 10 has nothing in common with 20 directly, but both
// are tied to 12, so all three move together. Lesson groups and parallel links number their ids
// separately: group 1 and link 1 both exist here, and a load that mixed up the two ids would merge
// 10 and 12 with 15 and 16.
TEST(PlacementContext, CoMoveSetsJoinLessonGroupsAndParallelLinksTransitively) {
  GridSchool school;
  // A (10) and B (12) share a lesson group; B and C (20) share a parallel link. 15 and 16
  // are tied by a link whose id equals the lesson group's, 11 is alone in its group.
  school.sql(lesson_group(1, {10, 12}) + lesson_group(2, {11}) + R"(
    INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1), (2, 1);
    UPDATE class_subjects SET parallel_link_id = 2 WHERE id IN (12, 20);
    UPDATE class_subjects SET parallel_link_id = 1 WHERE id IN (15, 16);
  )");
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  // Each member maps to the whole set, itself included, in ascending order, so a caller gets the
  // same list whichever member it starts from.
  for (std::int64_t id : {10, 12, 20}) EXPECT_EQ(ctx->co_move_sets.at(id), (Ids{10, 12, 20})) << id;
  EXPECT_EQ(ctx->co_move_sets.at(15), (Ids{15, 16}));
  EXPECT_EQ(ctx->co_move_sets.at(16), (Ids{15, 16}));
  // A set of one is not stored, though the lesson group itself is still listed in `group_members`.
  // Code that reads `co_move_sets` must be ready for a missing key.
  EXPECT_FALSE(ctx->co_move_sets.contains(11));
  EXPECT_EQ(ctx->group_members.at(2), Ids{11});
  EXPECT_EQ(ctx->group_members.at(1), (Ids{10, 12}));
  // For a lesson without a stored set the answer is the lesson alone, so callers can loop over it
  // without a special case.
  EXPECT_EQ(grid::co_group_members(*ctx, 11), Ids{11});
  // Returns the full co-move set, including lessons reached through a parallel link, and not just
  // one lesson group.
  EXPECT_EQ(grid::co_group_members(*ctx, 20), (Ids{10, 12, 20}));

  // The reference covers the lesson group only: 20 moves with 12 but is not listed as a member,
  // and asking for 20 itself gives no reference.
  auto ref = grid::get_lesson_group_ref(*ctx, 12);
  ASSERT_TRUE(ref);
  EXPECT_EQ(codec::to_compact(*ref), R"({"lesson_group_id":1,"member_class_subject_ids":[10,12],"class_ids":[1,2]})");
  EXPECT_FALSE(grid::get_lesson_group_ref(*ctx, 20));
}

TEST(PlacementContext, OccupancyIsRecordedOncePerPlacement) {
  GridSchool school;
  // Gives lesson 10 a second teacher, so that one placement has to be entered under two teachers
  // at the same hour.
  school.sql("INSERT INTO teacher_class_subjects (class_subject_id, teacher_id) VALUES (10, 2);" +
             place(10, {0}) + place(15, {1}) + place(16, {1}));
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  EXPECT_EQ(lessons_at(ctx->teacher_occupancy, {1, 0}), Ids{10});
  EXPECT_EQ(lessons_at(ctx->teacher_occupancy, {2, 0}), Ids{10});
  EXPECT_EQ(lessons_at(ctx->classroom_occupancy, {1, 0}), Ids{10});
  EXPECT_EQ(lessons_at(ctx->class_occupancy, {1, 1}), (Ids{15, 16}));  // two groups of one division, recording order
  // A placement of a lesson the context does not know stands in `placed_hours` only.
  grid::record_placement(*ctx, 999, 2);
  EXPECT_TRUE(grid::is_placed(*ctx, 999, 2));
  EXPECT_EQ(ctx->placed_hours.at(999), Ids{2});
  EXPECT_FALSE(ctx->class_occupancy.contains({1, 2}));

  // An independent copy taken before the next calls, as the baseline for the count at the end.
  grid::PlacementContext once = *ctx;
  // Lesson 10 is already at hour 0, so this must change nothing; of the three calls here only the
  // first one for hour 3 adds a placement. A second entry would make the lesson appear twice among
  // those at the hour.
  grid::record_placement(*ctx, 10, 0);
  grid::record_placement(*ctx, 10, 3);
  grid::record_placement(*ctx, 10, 3);
  EXPECT_EQ(lessons_at(ctx->teacher_occupancy, {2, 0}), Ids{10});
  EXPECT_EQ(lessons_at(ctx->class_occupancy, {1, 3}), Ids{10});
  EXPECT_EQ(ctx->placed_hours.at(10), (Ids{0, 3}));
  EXPECT_EQ(grid::count_placements(*ctx), grid::count_placements(once) + 1);
}

TEST(PlacementContext, ClassHoursAreAscendingWhateverTheRowOrder) {
  GridSchool school;
  // Class 3 starts without hours, so these three are its complete list once loaded.
  school.sql("INSERT INTO class_hours (class_id, hour) VALUES (3, 402), (3, 7), (3, 100);");
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  EXPECT_EQ(ctx->class_hours.at(3), (Ids{7, 100, 402}));
  EXPECT_TRUE(grid::in_class_hours(*ctx, 3, 100));
  // Hour 101 lies between the stored 100 and 402, so being inside the range of the list is not
  // enough to count as a class hour.
  EXPECT_FALSE(grid::in_class_hours(*ctx, 3, 101));
  EXPECT_FALSE(grid::in_class_hours(*ctx, 4, 100));  // no such class
}

// Entries of one entity are kept by hour; a lesson recorded at an hour goes after every
// lesson already there, whatever the hours recorded between.
TEST(Occupancy, KeepsEachKeysLessonsInRecordingOrderAndWalksKeysAscending) {
  grid::Occupancy occupancy;
  // The entries for hour 205 come in three separate steps with other hours between them, and their
  // lessons 16, 15, 17 are not ascending. Both appending in the wrong place and sorting by lesson
  // would change the result.
  const std::vector<std::pair<grid::IdHour, std::int64_t>> recorded = {
      {{1, 205}, 16}, {{1, 3}, 10}, {{1, 205}, 15}, {{2, 3}, 12}, {{1, 104}, 11}, {{1, 3}, 14}, {{1, 205}, 17}};
  for (const auto& [key, lesson] : recorded) occupancy.add(key, lesson);

  EXPECT_EQ(lessons_at(occupancy, {1, 205}), (Ids{16, 15, 17}));
  EXPECT_EQ(lessons_at(occupancy, {1, 3}), (Ids{10, 14}));
  EXPECT_EQ(lessons_at(occupancy, {1, 104}), Ids{11});
  EXPECT_EQ(lessons_at(occupancy, {2, 3}), Ids{12});
  // Looks between two stored hours of entity 1, and on the next line past the last entity.
  EXPECT_FALSE(occupancy.contains({1, 4}));
  EXPECT_FALSE(occupancy.contains({3, 3}));

  std::vector<std::pair<grid::IdHour, Ids>> walked;
  // The lessons arrive as a span, which does not own them, so they are copied inside the callback
  // before being kept.
  occupancy.for_each([&](const grid::IdHour& key, std::span<const std::int64_t> lessons) {
    walked.emplace_back(key, Ids(lessons.begin(), lessons.end()));
  });
  // Keys are ordered by entity first and by hour second, which is why hour 205 of entity 1 comes
  // before hour 3 of entity 2. Each key is visited once with all of its lessons.
  const std::vector<std::pair<grid::IdHour, Ids>> expected = {
      {{1, 3}, {10, 14}}, {{1, 104}, {11}}, {{1, 205}, {16, 15, 17}}, {{2, 3}, {12}}};
  EXPECT_EQ(walked, expected);

  occupancy.clear();
  EXPECT_TRUE(occupancy.empty());
  EXPECT_FALSE(occupancy.contains({1, 3}));
}

// A member is pending at an hour when it is not yet there and still has weekly hours left to
// place. At hour 1 lesson 19 drops out with 2 of 2 hours placed, while 25 has 1 of 2 and stays. At
// hour 0 lesson 25 is there already, so nothing is pending.
TEST(PlacementContext, PendingMembersAreThoseNotYetPlacedInFull) {
  GridSchool school;
  // 19 and 25 (weekly 2) are tied to 10; 19 is fully placed, 25 is at hour 0.
  school.sql(lesson_group(1, {10, 19, 25}) + place(19, {100, 101}) + place(25, {0}));
  auto ctx = school.context();
  ASSERT_TRUE(ctx.ok());
  auto ids = [](const auto& pending) {
    Ids out;
    for (const auto& [id, lesson] : pending) out.push_back(id);
    return out;
  };
  EXPECT_EQ(ids(grid::pending_co_move_lessons(*ctx, 10, 0)), Ids{});
  EXPECT_EQ(ids(grid::pending_co_move_lessons(*ctx, 10, 1)), Ids{25});
  // The lesson asked for is included even though 19 has all its hours placed; being fully placed
  // excludes only the other members.
  EXPECT_EQ(grid::collect_co_placed_lessons(*ctx, 19, 1), (Ids{10, 19, 25}));
  EXPECT_EQ(grid::pending_co_move_lessons(*ctx, 10, 1).front().second, ctx->lessons.at(25));
  EXPECT_EQ(coded(grid::get_placement_lesson(*ctx, 999)), "CLASS_SUBJECT_NOT_FOUND");
}

// The load runs in two settings: inside a transaction someone else opened, which it must neither
// end nor try to begin again, since SQLite refuses a nested BEGIN, and on an idle connection,
// where it has to close what it opened.
TEST(PlacementContext, LoadsInsideTheCallersWriteTransactionAndEndsItsOwnReadTransaction) {
  GridSchool school;
  {
    // Lives only in this block and is not committed, so leaving the block rolls the placement back
    // before the second load looks for it.
    auto tx = db::begin_immediate(school.pool());
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(tx->exec(place(10, {4})).ok());
    auto ctx = tx->with_connection([](db::Connection& c) { return placement_context::load(c, 1); });
    ASSERT_TRUE(ctx.ok());
    EXPECT_TRUE(grid::is_placed(*ctx, 10, 4));  // its own uncommitted write
    ASSERT_TRUE(tx->with_connection([](db::Connection& c) -> Status {
      EXPECT_TRUE(c.in_transaction());  // still the caller's
      return {};
    }).ok());
  }
  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  auto ctx = placement_context::load(conn->connection(), 1);
  ASSERT_TRUE(ctx.ok());
  EXPECT_FALSE(grid::is_placed(*ctx, 10, 4));  // rolled back
  // The connection goes back to the pool, so a read transaction left open would be passed on to
  // its next user along with an old view of the data.
  EXPECT_FALSE(conn->connection().in_transaction());
}

// Another connection commits a placement while the load is between its first and second
// statement: the context shows the state of the first read, not a mix of both.
TEST(PlacementContext, AllReadsSeeTheStateOfTheFirst) {
  GridSchool school;
  // A separate connection is essential, because a write made on the loading connection itself
  // would be visible to it at once.
  auto writer = db::Connection::open(school.pool().path());
  ASSERT_TRUE(writer.ok());
  // Carries the state into the trace callback, which is a plain C function pointer and cannot
  // capture variables.
  struct Hook {
    db::Connection* writer;
    // Keeps the write to a single time and later proves that it happened at all.
    bool wrote = false;
  } hook{&*writer};
  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  // SQLite calls this as a statement starts to run, on the same thread, which gives an exact point
  // between two reads without threads or waiting.
  sqlite3_trace_v2(
      conn->handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* data, void* stmt, void*) -> int {
        auto* h = static_cast<Hook*>(data);
        // Matches the exact text of the load's second statement. If that text or the order of the
        // reads changes, this line must follow.
        if (!h->wrote && std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) ==
                             "SELECT class_id, hour FROM class_hours") {
          h->wrote = true;
          // Commits while the load has its read transaction open. In SQLite's rollback-journal
          // mode an open reader holds such a commit up; in WAL mode it does not.
          EXPECT_TRUE(h->writer->exec_batch(place(10, {0})).ok());
        }
        return 0;
      },
      &hook);
  auto ctx = placement_context::load(conn->connection(), 1);
  // Removes the callback before the connection is used again or returned to the pool, because it
  // holds a pointer to the local `hook`.
  sqlite3_trace_v2(conn->handle(), 0, nullptr, nullptr);
  ASSERT_TRUE(ctx.ok());
  // Without this the next line could pass simply because nothing had been written.
  EXPECT_TRUE(hook.wrote);
  EXPECT_FALSE(grid::is_placed(*ctx, 10, 0));
  // The next load sees the committed placement.
  auto later = placement_context::load(conn->connection(), 1);
  ASSERT_TRUE(later.ok());
  EXPECT_TRUE(grid::is_placed(*later, 10, 0));
}

}  // namespace
}  // namespace orv::test
