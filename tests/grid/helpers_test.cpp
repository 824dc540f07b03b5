// The error a placing command answers for its blockers, the grid's cell and snapshot
// helpers, and the small passes of the placement check.
#include <gtest/gtest.h>

#include "core/grid/blockers.h"
#include "core/grid/cells.h"
#include "core/grid/co_move.h"
#include "core/grid/passes.h"
#include "core/grid/snapshot_pairs.h"
#include "grid/fixture.h"

namespace orv::test {
namespace {

using Ids = std::vector<std::int64_t>;

// Gives the whole error object as text, so a comparison covers the key order and the absence of
// "details" as well as the code.
std::string answer(const Status& s) { return s.ok() ? "ok" : codec::compact(serialize_app_error(s.error())); }

// Only the kind at the front picks the code. The three plain kinds, two about hours and one about
// a missing teacher, answer without details even when other blockers follow; the remaining kinds
// answer PLACEMENT_BLOCKED with the full list in its given order.
TEST(BlockersToError, TheFirstBlockerDecidesAndDetailsKeepTheListWithKeysAscending) {
  const Blocker class_busy = blocker::ClassBusy{3, 17, 5};
  // A blocker that wraps another one. With this in front the code is PLACEMENT_BLOCKED, although
  // the inner kind alone would answer HOUR_NOT_IN_CLASS_HOURS: the inner blocker does not decide.
  const Blocker member_off = blocker::GroupMemberBlocked{2, 12, Blocker{blocker::HourNotInClassHours{2}}};
  const struct {
    std::string name;
    std::vector<Blocker> blockers;
    std::string expect;
  } cases[] = {
      {"none", {}, "ok"},
      {"not a school hour", {blocker::HourNotInSchoolHours{}, member_off},
       R"({"error_code":"HOUR_NOT_IN_SCHOOL_HOURS","field":"hour"})"},
      {"not a class hour", {blocker::HourNotInClassHours{4}}, R"({"error_code":"HOUR_NOT_IN_CLASS_HOURS","field":"hour"})"},
      {"no teacher, though members are blocked", {blocker::TeacherNotAssigned{}, member_off},
       R"({"error_code":"TEACHER_NOT_ASSIGNED"})"},
      {"a class clash", {class_busy},
       R"({"details":{"blockers":[{"class_id":3,"class_subject_id":17,"kind":"class_busy","subject_id":5}]},)"
       R"("error_code":"PLACEMENT_BLOCKED"})"},
      {"a member off its class hours, then every other kind",
       {member_off, blocker::TeacherBusy{1, 2, 3, 4}, blocker::ClassroomBusy{5, 6, 7, 8},
        blocker::LockedEmpty{LockScope::Teacher, 9}, blocker::LockedEmpty{LockScope::Classroom, 10},
        blocker::LockedEmpty{LockScope::Class, 11}},
       R"({"details":{"blockers":[{"class_id":2,"class_subject_id":12,"inner":{"class_id":2,"kind":"hour_not_in_class_hours"},)"
       R"("kind":"group_member_blocked"},)"
       R"({"class_id":3,"class_subject_id":2,"kind":"teacher_busy","subject_id":4,"teacher_id":1},)"
       R"({"class_id":7,"class_subject_id":6,"classroom_id":5,"kind":"classroom_busy","subject_id":8},)"
       R"({"entity_id":9,"kind":"locked_empty","scope":"teacher"},{"entity_id":10,"kind":"locked_empty","scope":"classroom"},)"
       R"({"entity_id":11,"kind":"locked_empty","scope":"class"}]},"error_code":"PLACEMENT_BLOCKED"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(answer(grid::blockers_to_error(c.blockers)), c.expect);
  }
  // A PlacementCheck keeps the table order of the fields instead.
  EXPECT_EQ(codec::to_compact(PlacementCheck{{member_off}, {}}),
            R"({"blockers":[{"kind":"group_member_blocked","class_id":2,"class_subject_id":12,)"
            R"("inner":{"kind":"hour_not_in_class_hours","class_id":2}}],"warnings":[]})");
  // The same word that a locked_empty blocker writes as its "scope".
  EXPECT_EQ(grid::lock_scope_to_json(LockScope::Classroom), Json("classroom"));
}

// {5,700,6} has both faults and answers for its length, under the list's own name; an hour outside
// 0 to 699 answers under "hour" whichever list it came from. Good pairs come back without repeats
// and ordered by id, then hour, so (1,300) precedes (2,5). Ids are not judged here: -3 passes.
TEST(SnapshotPairs, DecodeChecksLengthFirstThenHours) {
  const struct {
    Ids list;
    std::string name, expect;
  } cases[] = {
      {{}, "assignments", "[]"},
      {{5}, "class_locks", "VALIDATION_FAILED/class_locks"},
      {{5, 700, 6}, "teacher_locks", "VALIDATION_FAILED/teacher_locks"},
      {{5, 700}, "assignments", "HOUR_OUT_OF_RANGE/hour"},
      {{5, -1}, "assignments", "HOUR_OUT_OF_RANGE/hour"},
      {{5, 699}, "assignments", "[[5,699]]"},
      {{2, 5, 1, 300, 2, 5}, "classroom_locks", "[[1,300],[2,5]]"},
      {{-3, 0}, "assignments", "[[-3,0]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    auto pairs = grid::decode_snapshot_pairs(c.list, c.name);
    // A failed decode holds no pairs, so the loop must move on before they are read below.
    if (!pairs.ok()) {
      EXPECT_EQ(coded(pairs), c.expect);
      continue;
    }
    OJson out = OJson::array();
    // Each pair becomes an array of two, so the text shows order and dropped repeats:
    // [[1,300],[2,5]].
    for (const auto& [id, hour] : *pairs) out.push_back({id, hour});
    EXPECT_EQ(codec::compact(out), c.expect);
  }
}

TEST(GridCells, LessonRefsAndAssignedCellsTakeTheLessonsResources) {
  grid::LessonResources resources;
  // Resources are keyed by lesson id. Lesson 7 has teachers only and lesson 8 classrooms only, so
  // each also shows that a missing entry gives an empty list. Bora stands before Ayşe to show that
  // the given order is kept, not sorted by id.
  resources.teachers[7] = {EntityRef{2, "Bora", "BO"}, EntityRef{1, "Ayşe", "AY"}};
  resources.classrooms[8] = {EntityRef{1, "Lab", "LAB"}};
  const PlacedLessonRow with_teachers{3, 7, 1, "9-A", 4, "Fizik", "FİZ", "A", 1, 1};
  const PlacedLessonRow with_room{5, 8, 2, "9-B", 4, "Fizik", "FİZ", std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(codec::to_compact(grid::make_lesson_ref(with_teachers, resources)),
            R"({"class_subject_id":7,"class_id":1,"class_name":"9-A","subject_id":4,"subject_name":"Fizik",)"
            R"("subject_code":"FİZ","group_name":"A","teachers":[{"id":2,"name":"Bora","code":"BO"},)"
            R"({"id":1,"name":"Ayşe","code":"AY"}],"classrooms":[]})");
  // The flag passed in comes out as is_locked, and the missing group as null. The parallel and
  // conflicts lists start empty.
  EXPECT_EQ(codec::to_compact(grid::make_assigned_cell(with_room, true, resources)),
            R"({"kind":"assigned","class_subject_id":8,"class_id":2,"class_name":"9-B","subject_id":4,)"
            R"("subject_name":"Fizik","subject_code":"FİZ","group_name":null,"teachers":[],)"
            R"("classrooms":[{"id":1,"name":"Lab","code":"LAB"}],"is_locked":true,"parallel":[],"conflicts":[]})");
  // Two rows of one lesson get equal lists.
  PlacedLessonRow again = with_teachers;
  // A lesson ref holds no hour, so the changed row must give the same text. It also shows that
  // building the first ref left the teachers in the resources for later rows.
  again.hour = 4;
  EXPECT_EQ(codec::to_compact(grid::make_lesson_ref(again, resources)),
            codec::to_compact(grid::make_lesson_ref(with_teachers, resources)));
}

TEST(PlacementPasses, RangesSpansAndLookups) {
  grid::PlacementContext ctx;
  // Hours for the whole school, given out of order; the lookup must still find the smallest one.
  ctx.no_split_hours = {305, 302};
  // Added to the school's hours for subject 4 only. Over 300 to 305 it therefore finds 300, while
  // subject 9 sees just 302 and 305 and finds nothing from 303 up to 305.
  ctx.subject_no_split_hours[4] = {301, 300};
  ctx.split_class_same_teacher_lessons = true;
  ctx.teacher_configs[1] = {std::nullopt, std::nullopt};  // present but unset: the global flag
  // An explicit false beats the global true, so teacher 2 is dropped from the lookup below.
  ctx.teacher_configs[2] = {std::nullopt, false};
  ctx.lessons[10].class_id = 7;

  EXPECT_EQ(grid::smallest_hour_in_range(ctx, 4, 300, 305), 300);  // lo counts
  EXPECT_EQ(grid::smallest_hour_in_range(ctx, 4, 301, 305), 301);
  EXPECT_EQ(grid::smallest_hour_in_range(ctx, 9, 303, 305), std::nullopt);  // hi does not count
  EXPECT_EQ(grid::smallest_hour_in_range(ctx, 4, 302, 302), std::nullopt);
  // Both ends of a span count: 203 to 203 is 1 hour, 300 to 304 is 5.
  EXPECT_EQ(grid::span_lengths({{203, 203}, {300, 304}}), (Ids{1, 5}));
  // Teacher 3 has no config and teacher 1 an unset one, so both fall back to the global flag. The
  // result keeps the order asked, not ascending ids.
  EXPECT_EQ(grid::collect_ids_with_lookup(ctx, {3, 2, 1}), (Ids{3, 1}));
  // The unknown lesson 11 yields 0 and the repeated 10 stays, so the result lines up with the
  // input position by position.
  EXPECT_EQ(grid::collect_ids_in_map(ctx, {10, 11, 10}), (Ids{7, 0, 7}));
}

TEST(LessonUnionFind, RootsAndPathCompression) {
  grid::ParentMap parents;
  // A lesson without an entry is its own root, and asking for it adds none, as the last check of
  // this test confirms.
  EXPECT_EQ(grid::find_lesson_root(parents, 5), 5);
  // The first lesson's root goes under the second's. After the next union the chain is 1 -> 2 ->
  // 3; joining 4 with 1 then hangs 4 under 3, the root of 1, not under 1 itself.
  grid::union_lessons(parents, 1, 2);
  grid::union_lessons(parents, 2, 3);
  grid::union_lessons(parents, 4, 1);
  EXPECT_EQ(grid::find_lesson_root(parents, 4), 3);
  EXPECT_EQ(parents.at(4), 3);  // pointed straight at the root
  EXPECT_EQ(parents.at(1), 3);  // compressed on the way to the union with 4
  grid::union_lessons(parents, 1, 3);  // already one set: nothing changes
  // A root is recognised by having no entry; an entry pointing 3 at itself would break that rule.
  EXPECT_FALSE(parents.contains(3));
  EXPECT_FALSE(parents.contains(5));
}

TEST(LessonUnionFind, CoPlacedLessonsAreAscending) {
  grid::PlacementContext ctx;
  for (std::int64_t id : {7, 12, 30}) ctx.lessons[id].weekly_hours = 1;
  // The set includes the lesson asked about, so 12 is part of its own answer.
  ctx.co_move_sets[12] = {7, 12, 30};
  EXPECT_EQ(grid::collect_co_placed_lessons(ctx, 12, 0), (Ids{7, 12, 30}));
  // Recording a placement uses up weekly hours, and a member with none left drops out of the
  // answer while co_move_sets still lists it.
  grid::record_placement(ctx, 30, 5);  // its one weekly hour is placed
  EXPECT_EQ(grid::collect_co_placed_lessons(ctx, 12, 0), (Ids{7, 12}));
}

}  // namespace
}  // namespace orv::test
