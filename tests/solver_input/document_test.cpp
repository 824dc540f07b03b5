// The two written forms of the solver input document: key order, presence rules, text
// escaping, and that the plain and the generic form carry the same document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/solver/input.h"

namespace orv::solver {
namespace {

// append_json adds to the end of the string it is given, so starting from an empty one yields the
// lesson's text alone.
std::string plain(const SolverLesson& l) {
  std::string out;
  append_json(out, l);
  return out;
}

// The lesson the cases start from. Its single teacher stands in both teacher_id and teacher_ids,
// and the expected texts then carry no "teacher_ids" key; that list is written once it holds two.
SolverLesson one_teacher_lesson() {
  SolverLesson l;
  l.class_lesson_id = 11;
  l.lesson_id = 3;
  l.lesson_name = "Matematik";
  l.duration = 4;
  l.teacher_id = 7;
  l.teacher_ids = {7};
  l.pattern = {2, 2};
  return l;
}

// The generic form must be the plain document with its keys sorted.
void expect_forms_agree(const std::string& plain_text, const Json& value) {
  // Both texts are parsed before they are compared, so key order plays no part here. The order
  // itself is pinned by the literal in GenericFormWritesKeysInByteOrder.
  Json reparsed = Json::parse(plain_text);
  EXPECT_EQ(reparsed, Json::parse(value_to_text(value))) << plain_text;
}

// edit is a plain function pointer, so the lambdas in the table must not capture anything.
struct LessonCase {
  const char* what;
  void (*edit)(SolverLesson&);
  const char* json;
};

TEST(SolverDocument, LessonPresenceRules) {
  const LessonCase cases[] = {
      {"one teacher, no classroom, no group, no label, no own settings", [](SolverLesson&) {},
       R"({"class_lesson_id":11,"lesson_id":3,"lesson_name":"Matematik","duration":4,"teacher_id":7,)"
       R"("classroom_id":null,"pattern":[2,2],"blocked_lesson_hours":[],"nosplit_lesson_hours":[],)"
       R"("assigned_lesson_hours":[],"lesson_group":null})"},
      {"two teachers, one classroom",
       [](SolverLesson& l) {
         // Two teachers bring out "teacher_ids" beside teacher_id, while one classroom in
         // classroom_ids leaves just "classroom_id".
         l.teacher_ids = {7, 9};
         l.classroom_id = 12;
         l.classroom_ids = {12};
       },
       R"({"class_lesson_id":11,"lesson_id":3,"lesson_name":"Matematik","duration":4,"teacher_id":7,)"
       R"("classroom_id":12,"teacher_ids":[7,9],"pattern":[2,2],"blocked_lesson_hours":[],)"
       R"("nosplit_lesson_hours":[],"assigned_lesson_hours":[],"lesson_group":null})"},
      {"two classrooms, group, division, link, label, own settings, hour lists",
       [](SolverLesson& l) {
         l.classroom_id = 12;
         // The list is written in the order given, 12 before 8, not sorted.
         l.classroom_ids = {12, 8};
         l.division_id = 2;
         l.student_group_id = 5;
         l.sync_id = 9;
         // An empty pattern still gets its key, written as [].
         l.pattern = {};
         l.blocked_lesson_hours = {0, 101};
         l.nosplit_lesson_hours = {3};
         l.assigned_lesson_hours = {205};
         l.lesson_group = " Sayısal";
         // Zero and false count as set values and must be written. The two keys are absent only
         // while the fields hold nothing, as in the first case.
         l.pattern_min_gap = 0;
         l.split_two_hour_blocks = false;
         // carried in memory only
         l.soft_blocked_lesson_hours = {4};
         l.current_lesson_hours = {5};
         l.assigned_off_grid_hours = {6};
         l.assigned_from_placement = true;
       },
       R"({"class_lesson_id":11,"lesson_id":3,"lesson_name":"Matematik","duration":4,"teacher_id":7,)"
       R"("classroom_id":12,"classroom_ids":[12,8],"division_id":2,"student_group_id":5,"sync_id":9,)"
       R"("pattern":[],"blocked_lesson_hours":[0,101],"nosplit_lesson_hours":[3],)"
       R"("assigned_lesson_hours":[205],"lesson_group":" Sayısal","pattern_min_gap":0,)"
       R"("split_two_hour_blocks":false})"},
      {"negative and large integers",
       [](SolverLesson& l) {
         l.class_lesson_id = -5;
         // The largest signed 64-bit integer. Passing it through a double would round it to
         // 9223372036854775808, so this case shows that integers stay integers all the way.
         l.duration = 9223372036854775807;
       },
       R"({"class_lesson_id":-5,"lesson_id":3,"lesson_name":"Matematik","duration":9223372036854775807,)"
       R"("teacher_id":7,"classroom_id":null,"pattern":[2,2],"blocked_lesson_hours":[],)"
       R"("nosplit_lesson_hours":[],"assigned_lesson_hours":[],"lesson_group":null})"},
  };
  for (const auto& c : cases) {
    // Each case edits a fresh lesson, so no field set by one case reaches the next.
    SolverLesson l = one_teacher_lesson();
    c.edit(l);
    EXPECT_EQ(plain(l), c.json) << c.what;
    expect_forms_agree(plain(l), to_value(l));
  }
}

// The counts of U+FFFD matter. A cut-off but so far valid start such as E2 82 becomes one
// replacement, while bytes that cannot belong to any valid sequence get one each: C0 AF gives two
// and ED A0 80 gives three. A valid four-byte character passes through unescaped, as do the slash
// and 0x7F.
TEST(SolverDocument, TextEscaping) {
  struct Case {
    // A std::string with an explicit length is needed because one case holds a zero byte, at which
    // a C string would end.
    std::string text;
    std::string written;
  } cases[] = {
      {"9-A \"fen\" \\ 1/2", R"("9-A \"fen\" \\ 1/2")"},
      {"Çağrı Işık İğdır Öğüş", "\"Çağrı Işık İğdır Öğüş\""},
      {std::string("\b\t\n\f\r\x01\x1f\x7f", 8), "\"\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      // ill-formed UTF-8: a lone lead byte, a stray continuation, an overlong form, a
      // surrogate, a cut-off sequence at the end
      {"x\xC3y", "\"x\xEF\xBF\xBDy\""},
      {"\x80", "\"\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"ab\xE2\x82", "\"ab\xEF\xBF\xBD\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) {
    SolverClass k;
    k.class_id = 1;
    k.class_name = c.text;
    std::string out;
    append_json(out, k);
    EXPECT_EQ(out, R"({"class_id":1,"class_name":)" + c.written + R"(,"lesson_hours":[],"lessons":[]})");
    expect_forms_agree(out, to_value(k));
  }
}

TEST(SolverDocument, EmptyTimetableAndSettingsRecords) {
  SolverInput empty;
  empty.school_hours = {0, 1, 100};
  // An unset global_config is written as null and empty lists as [], so the six top-level keys
  // stay present.
  EXPECT_EQ(solver_input_to_json(empty),
            R"({"classes":[],"lesson_groups":[],"school_hours":[0,1,100],"global_config":null,)"
            R"("teacher_config":[],"lesson_config":[]})");
  expect_forms_agree(solver_input_to_json(empty), to_value(empty));

  SolverInput in;
  // The first group has no classes and no lesson ids: "classes" is still written as [], but
  // "class_lesson_ids" is left out when empty.
  in.lesson_groups = {{4, {}, {}}, {5, {1, 2}, {21, 22, 23}}};
  // The optional must hold a value before its fields can be set through the arrow. From then on
  // its three unset limits are written as null, while later settings such as teacher_min_days are
  // omitted.
  in.global_config = SolverGlobalConfig{};
  in.global_config->split_class_same_teacher_lessons = false;
  in.global_config->split_class_lesson_groups = true;
  in.global_config->split_two_hour_blocks = false;
  SolverTeacherConfig only_id;
  only_id.teacher_id = 3;
  // The values are matched to the fields by position, so a field added or moved in the struct
  // shifts them without a compile error wherever the types still fit.
  SolverTeacherConfig full{4, 2, 6, true, 2, 5, 10, false, 1};
  in.teacher_config = {only_id, full};
  // Here unset settings are written as null, unlike the same two settings on a lesson, which lose
  // their keys.
  in.lesson_config = {{8, std::nullopt, std::nullopt}, {9, 1, true}};
  const std::string text = solver_input_to_json(in);
  EXPECT_EQ(text,
            R"({"classes":[],"lesson_groups":[{"lesson_id":4,"classes":[]},)"
            R"({"lesson_id":5,"classes":[1,2],"class_lesson_ids":[21,22,23]}],"school_hours":[],)"
            R"("global_config":{"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,"pattern_min_gap":null,)"
            R"("split_class_same_teacher_lessons":false,"split_class_lesson_groups":true,"split_two_hour_blocks":false},)"
            R"("teacher_config":[{"teacher_id":3,"teacher_max_gap":null,"teacher_daily_max_lesson_hour":null,)"
            R"("split_class_same_teacher_lessons":null},{"teacher_id":4,"teacher_max_gap":2,)"
            R"("teacher_daily_max_lesson_hour":6,"split_class_same_teacher_lessons":true,"teacher_min_days":2,)"
            R"("teacher_max_days":5,"teacher_weekly_max_free":10,"teacher_no_consecutive_days":false,)"
            R"("teacher_daily_min_lesson_hour":1}],"lesson_config":[{"lesson_id":8,"pattern_min_gap":null,)"
            R"("split_two_hour_blocks":null},{"lesson_id":9,"pattern_min_gap":1,"split_two_hour_blocks":true}]})");
  expect_forms_agree(text, to_value(in));

  // Neighbouring values differ, so two swapped fields would show in the text.
  SolverGlobalConfig all{1, 2, 3, true, false, true, 1, 5, 20, true, 2};
  std::string g;
  append_json(g, all);
  EXPECT_EQ(g,
            R"({"teacher_max_gap":1,"teacher_daily_max_lesson_hour":2,"pattern_min_gap":3,)"
            R"("split_class_same_teacher_lessons":true,"split_class_lesson_groups":false,"split_two_hour_blocks":true,)"
            R"("teacher_min_days":1,"teacher_max_days":5,"teacher_weekly_max_free":20,)"
            R"("teacher_no_consecutive_days":true,"teacher_daily_min_lesson_hour":2})");
}

TEST(SolverDocument, GenericFormWritesKeysInByteOrder) {
  SolverLesson l = one_teacher_lesson();
  l.sync_id = 1;
  // Byte order puts "class_lesson_id" before "classroom_id", because the underscore (0x5F) sorts
  // below "r" (0x72). The optional sync_id takes its sorted place among the others.
  EXPECT_EQ(value_to_text(to_value(l)),
            R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[],"class_lesson_id":11,"classroom_id":null,)"
            R"("duration":4,"lesson_group":null,"lesson_id":3,"lesson_name":"Matematik",)"
            R"("nosplit_lesson_hours":[],"pattern":[2,2],"sync_id":1,"teacher_id":7})");
}

}  // namespace
}  // namespace orv::solver
