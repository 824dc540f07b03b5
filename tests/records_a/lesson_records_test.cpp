// The records of lessons and the class organisation: the inputs as the lesson screens
// send them, and the exact JSON of the answers.
#include <gtest/gtest.h>

#include "core/models/lessons.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_round_trip;
using test::expect_text_reads;

// Pins how the lesson and class records are read from JSON and written back. The input tests give
// expect_reads a JSON text and the expected result, either "ok" with the record written out in
// full, defaults filled in, or the exact error message. The later tests build answers and stored
// records in C++ and compare their JSON as text, so key names, key order and nulls are all fixed.
// Constants such as this one hold a result that several spellings of the same input must share.
constexpr const char* kNewLesson =
    R"(ok {"id":null,"class_id":7,"subject_id":3,"group_id":null,"weekly_hours":null,"pattern":null,)"
    R"("teacher_ids":[],"classroom_ids":[],"co_class_subject_ids":[]})";

TEST(LessonRecords, SaveLessonInput) {
  // Only class_id and subject_id are required. A missing id, group, hours or pattern becomes null
  // and a missing list becomes [], but an explicit null for a list is refused. The array form may
  // stop after the third of its nine positions. Unknown keys are dropped whatever they hold, so
  // the misspelt teacherIds does not fail and does not set any teachers. Numbers must be whole and
  // fit in 64 bits: 4.0 is refused, and so is 9223372036854775808, which is 2^63 and one past the
  // largest value.
  expect_reads<SaveLessonInput>({
      {R"({"class_id":7,"subject_id":3})", kNewLesson},
      {R"({"id":null,"class_id":7,"subject_id":3})", kNewLesson},
      {R"([null,7,3])", kNewLesson},
      {R"({"class_id":7,"subject_id":3,"classId":1,"teacherIds":"x","note":{"a":[1]}})", kNewLesson},
      {R"({"id":4,"class_id":7,"subject_id":3,"group_id":9,"weekly_hours":4,"pattern":[2,2],)"
       R"("teacher_ids":[5,1],"classroom_ids":[2],"co_class_subject_ids":[11,12]})",
       R"(ok {"id":4,"class_id":7,"subject_id":3,"group_id":9,"weekly_hours":4,"pattern":[2,2],)"
       R"("teacher_ids":[5,1],"classroom_ids":[2],"co_class_subject_ids":[11,12]})"},
      {R"([4,7,3,9,4,[2,2],[5,1],[2],[11,12]])",
       R"(ok {"id":4,"class_id":7,"subject_id":3,"group_id":9,"weekly_hours":4,"pattern":[2,2],)"
       R"("teacher_ids":[5,1],"classroom_ids":[2],"co_class_subject_ids":[11,12]})"},
      // Position 0 is defaulted, so the first position that must be there is 1.
      {R"([])", "invalid length 1, expected struct SaveLessonInput with 9 elements"},
      {R"([null])", "invalid length 1, expected struct SaveLessonInput with 9 elements"},
      {R"([null,7])", "invalid length 2, expected struct SaveLessonInput with 9 elements"},
      {R"([null,7,3,null,null,null,[],[],[],1])", "invalid length 10, expected fewer elements in array"},
      {R"({"class_id":7})", "missing field `subject_id`"},
      {R"({"subject_id":3})", "missing field `class_id`"},
      {R"({"class_id":7,"subject_id":3,"teacher_ids":null})", "invalid type: null, expected a sequence"},
      {R"({"class_id":7,"subject_id":3,"classroom_ids":null})", "invalid type: null, expected a sequence"},
      {R"({"class_id":7,"subject_id":3,"co_class_subject_ids":null})", "invalid type: null, expected a sequence"},
      {R"({"class_id":7,"subject_id":3,"teacher_ids":[1,"2"]})", R"(invalid type: string "2", expected i64)"},
      {R"({"class_id":7,"subject_id":3,"pattern":5})", "invalid type: integer `5`, expected a sequence"},
      {R"({"class_id":7,"subject_id":3,"weekly_hours":4.0})", "invalid type: floating point `4.0`, expected i64"},
      {R"({"class_id":9223372036854775808,"subject_id":3})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      // Both wrong: the key that sorts first is reported.
      {R"({"subject_id":"x","class_id":"y"})", R"(invalid type: string "y", expected i64)"},
      {R"("lesson")", R"(invalid type: string "lesson", expected struct SaveLessonInput)"},
  });
  // Column 39 is the closing quote of the second "class_id", so the error comes before the 8 is
  // read.
  expect_text_reads<SaveLessonInput>({
      {R"({"class_id":7,"subject_id":3,"class_id":8})", "duplicate field `class_id` at line 1 column 39"},
  });
}

TEST(LessonRecords, ClassSubjectAndLessonGroupInputs) {
  // The three optional fields are null here whether they were cut off the array or missing from
  // the object.
  constexpr const char* kPlain =
      R"(ok {"class_id":7,"subject_id":3,"group_id":null,"weekly_hours":null,"pattern":null})";
  // Reading checks types and not ranges: -3 weekly hours come through unchanged, so a limit on
  // them has to be enforced after the reading. The array form may stop after subject_id, the last
  // required position.
  expect_reads<ClassSubjectInput>({
      {R"([7,3])", kPlain},
      {R"({"class_id":7,"subject_id":3,"id":1,"sort_order":null})", kPlain},
      {R"([7,3,2,4,[3,1]])", R"(ok {"class_id":7,"subject_id":3,"group_id":2,"weekly_hours":4,"pattern":[3,1]})"},
      {R"([7])", "invalid length 1, expected struct ClassSubjectInput with 5 elements"},
      {R"([7,3,null,null,null,1])", "invalid length 6, expected fewer elements in array"},
      {R"({"class_id":7,"subject_id":3,"weekly_hours":-3})",
       R"(ok {"class_id":7,"subject_id":3,"group_id":null,"weekly_hours":-3,"pattern":null})"},
      {R"({"subject_id":3})", "missing field `class_id`"},
  });
  // The values are not tidied up: the repeated 4, the blanks around the name and the empty list
  // all survive. An object may leave the name out, but an array cannot skip it, because the
  // required list follows; null holds its place, as in [3,null,[]].
  expect_reads<LessonGroupInput>({
      {R"({"subject_id":3,"class_subject_ids":[4,4,5]})",
       R"(ok {"subject_id":3,"name":null,"class_subject_ids":[4,4,5]})"},
      {R"({"subject_id":3,"name":" Seçmeli ","class_subject_ids":[]})",
       R"(ok {"subject_id":3,"name":" Seçmeli ","class_subject_ids":[]})"},
      {R"([3,null,[]])", R"(ok {"subject_id":3,"name":null,"class_subject_ids":[]})"},
      {R"({})", "missing field `subject_id`"},
      {R"({"subject_id":3})", "missing field `class_subject_ids`"},
      // The name may be cut off, so the list is what the one-element array lacks.
      {R"([3])", "invalid length 2, expected struct LessonGroupInput with 3 elements"},
      {R"({"subject_id":3,"name":5,"class_subject_ids":[]})", "invalid type: integer `5`, expected a string"},
  });
}

TEST(LessonRecords, DivisionAndGroupInputs) {
  // group_names may be missing and is then [], but null is not the same as missing and is refused.
  // One element of the wrong type fails the whole record.
  expect_reads<ClassDivisionInput>({
      {R"({"class_id":7,"name":"Dil"})", R"(ok {"class_id":7,"name":"Dil","group_names":[]})"},
      {R"([7,"Dil",["İngilizce","Almanca"]])",
       R"(ok {"class_id":7,"name":"Dil","group_names":["İngilizce","Almanca"]})"},
      {R"({"class_id":7,"name":"Dil","group_names":["A",3]})", "invalid type: integer `3`, expected a string"},
      {R"({"class_id":7,"name":"Dil","group_names":null})", "invalid type: null, expected a sequence"},
      {R"({"name":"Dil"})", "missing field `class_id`"},
      {R"([7])", "invalid length 1, expected struct ClassDivisionInput with 3 elements"},
  });
  // Values in an array are matched by position alone, so ["A",2] is not put right by its types:
  // the "A" is read as division_id and fails.
  expect_reads<ClassGroupInput>({
      {R"({"division_id":2,"name":"A"})", R"(ok {"division_id":2,"name":"A"})"},
      {R"([2,"A"])", R"(ok {"division_id":2,"name":"A"})"},
      {R"(["A",2])", R"(invalid type: string "A", expected i64)"},
      {R"({})", "missing field `division_id`"},
      // A rename still needs the division.
      {R"({"name":"B"})", "missing field `division_id`"},
      {R"([2,"A",1])", "invalid length 3, expected fewer elements in array"},
  });
  // Unlike the group names of a division, the target list has no default. It must be present,
  // though it may be empty.
  expect_reads<CopyDivisionInput>({
      {R"({"division_id":2,"target_class_ids":[]})", R"(ok {"division_id":2,"target_class_ids":[]})"},
      {R"([2,[8,9]])", R"(ok {"division_id":2,"target_class_ids":[8,9]})"},
      {R"({"division_id":2})", "missing field `target_class_ids`"},
      {R"([2])", "invalid length 1, expected struct CopyDivisionInput with 2 elements"},
  });
}

TEST(LessonRecords, ParallelLinkAndCopyInputs) {
  // With a single field the array form is a list inside a list. [[4,5]] works, while in [4,5] the
  // 4 is taken for the whole list and fails. An empty list of positions is too short, and the
  // message then says "1 element" in the singular.
  expect_reads<ParallelLinkInput>({
      {R"({"class_subject_ids":[4,5]})", R"(ok {"class_subject_ids":[4,5]})"},
      {R"([[4,5]])", R"(ok {"class_subject_ids":[4,5]})"},
      {R"([4,5])", "invalid type: integer `4`, expected a sequence"},
      {R"([])", "invalid length 0, expected struct ParallelLinkInput with 1 element"},
      {R"({})", "missing field `class_subject_ids`"},
  });
  // A flag that is not sent is read as false, so nothing extra is copied unless it is asked for.
  constexpr const char* kNoFlags =
      R"(ok {"source_class_id":1,"target_class_ids":[2,3],"copy_teachers":false,"copy_classrooms":false})";
  // The flags take only true and false; neither null nor 1 is converted. In the array form the
  // first flag can be given alone, as in [1,[2,3],true], and copy_classrooms then stays false.
  expect_reads<CopyClassSubjectsInput>({
      {R"({"source_class_id":1,"target_class_ids":[2,3]})", kNoFlags},
      {R"([1,[2,3]])", kNoFlags},
      {R"([1,[2,3],true])",
       R"(ok {"source_class_id":1,"target_class_ids":[2,3],"copy_teachers":true,"copy_classrooms":false})"},
      {R"({"source_class_id":1,"target_class_ids":[2,3],"copy_teachers":null})",
       "invalid type: null, expected a boolean"},
      {R"({"source_class_id":1,"target_class_ids":[2,3],"copy_classrooms":1})",
       "invalid type: integer `1`, expected a boolean"},
      {R"({"source_class_id":1})", "missing field `target_class_ids`"},
  });
}

// The keys of a lesson do not depend on its content: what is unset appears as null, [] or false.
// The first lesson leaves the optional parts at their defaults, and the second sets them.
TEST(LessonRecords, LessonIsWrittenWithEveryKey) {
  // Filled by name because the record is long, and so that the fields not mentioned here show
  // their default values in the JSON.
  Lesson whole;
  whole.id = 4;
  whole.class_id = 7;
  whole.class_name = "9-A";
  whole.subject_id = 3;
  whole.subject_name = "Matematik";
  whole.subject_code = "MAT";
  whole.weekly_hours = 4;
  whole.pattern = {2, 2};
  // Teacher 5 stands before teacher 1 and must stay there, since the order of the list is kept and
  // not sorted by id.
  whole.teachers = {{5, "Ayşe Yılmaz", "AY"}, {1, "Ömer", "ÖM"}};
  EXPECT_EQ(codec::to_compact(whole),
            R"({"id":4,"class_id":7,"class_name":"9-A","subject_id":3,"subject_name":"Matematik",)"
            R"("subject_code":"MAT","group_id":null,"group_name":null,"division_id":null,"division_name":null,)"
            R"("weekly_hours":4,"pattern":[2,2],"overridden":false,)"
            R"("teachers":[{"id":5,"name":"Ayşe Yılmaz","code":"AY"},{"id":1,"name":"Ömer","code":"ÖM"}],)"
            R"("classrooms":[],"lesson_group_id":null,"co_class_names":[],"parallel_link_id":null})");

  // Starts as a copy, so the two expected texts differ only in what is set below.
  Lesson grouped = whole;
  grouped.group_id = 9;
  grouped.group_name = "İngilizce";
  grouped.division_id = 2;
  grouped.division_name = "Dil";
  grouped.overridden = true;
  grouped.classrooms = {{8, "Lab", "L1"}};
  grouped.lesson_group_id = 6;
  grouped.co_class_names = {"9-B", "9-C"};
  grouped.parallel_link_id = 12;
  // An emptied list must still be written as [], the reverse of the first lesson, which has
  // teachers and no classrooms.
  grouped.teachers.clear();
  EXPECT_EQ(codec::to_compact(grouped),
            R"({"id":4,"class_id":7,"class_name":"9-A","subject_id":3,"subject_name":"Matematik",)"
            R"("subject_code":"MAT","group_id":9,"group_name":"İngilizce","division_id":2,"division_name":"Dil",)"
            R"("weekly_hours":4,"pattern":[2,2],"overridden":true,"teachers":[],)"
            R"("classrooms":[{"id":8,"name":"Lab","code":"L1"}],"lesson_group_id":6,"co_class_names":["9-B","9-C"],)"
            R"("parallel_link_id":12})");
}

// The stored forms are tied to their JSON as whole values, with null and filled variants where a
// field is optional. The timestamps are plain strings to these records, so "c" and "u" will do,
// and two different letters show whether created_at and updated_at were swapped.
TEST(LessonRecords, StoredFormsRoundTrip) {
  // The four optional fields are unset and must come out as null, with their keys in place.
  expect_round_trip(ClassSubject{4, 7, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "c", "u"},
                    R"({"id":4,"class_id":7,"subject_id":3,"group_id":null,"parallel_link_id":null,)"
                    R"("weekly_hours":null,"pattern":null,"created_at":"c","updated_at":"u"})");
  // The same record with the optional fields set; the blocks 3 + 2 make up the 5 weekly hours. The
  // vector type is spelled out because a bare {3, 2} would be taken as two constructor arguments
  // for the optional, and it has no constructor for them.
  expect_round_trip(ClassSubject{4, 7, 3, 9, 12, 5, std::vector<std::int64_t>{3, 2}, "c", "u"},
                    R"({"id":4,"class_id":7,"subject_id":3,"group_id":9,"parallel_link_id":12,)"
                    R"("weekly_hours":5,"pattern":[3,2],"created_at":"c","updated_at":"u"})");
  // The two link records have the same shape and differ only in the second key, teacher_id here
  // and classroom_id in the next one.
  expect_round_trip(TeacherClassSubject{1, 5, 4, "c", "u"},
                    R"({"id":1,"teacher_id":5,"class_subject_id":4,"created_at":"c","updated_at":"u"})");
  expect_round_trip(ClassroomClassSubject{1, 8, 4, "c", "u"},
                    R"({"id":1,"classroom_id":8,"class_subject_id":4,"created_at":"c","updated_at":"u"})");
  // A group without a name keeps the key as null, and its members are a plain list of ids.
  expect_round_trip(LessonGroup{6, 3, std::nullopt, {4, 5}, "c", "u"},
                    R"({"id":6,"subject_id":3,"name":null,"class_subject_ids":[4,5],"created_at":"c","updated_at":"u"})");
  // A division without groups has an empty list, which must be told apart from a missing key.
  expect_round_trip(ClassDivision{2, 7, "Dil", {}, "c", "u"},
                    R"({"id":2,"class_id":7,"name":"Dil","groups":[],"created_at":"c","updated_at":"u"})");
  // The nested group is written in full, with timestamps of its own and a division_id that repeats
  // the id 2 of the division around it.
  expect_round_trip(ClassDivision{2, 7, "Dil", {{9, 2, "A", "c", "u"}}, "c", "u"},
                    R"({"id":2,"class_id":7,"name":"Dil","groups":[{"id":9,"division_id":2,"name":"A",)"
                    R"("created_at":"c","updated_at":"u"}],"created_at":"c","updated_at":"u"})");
  // The counts are filled by position, so the order here must follow the fields. A count of zero
  // is written too, as divisions_skipped shows.
  expect_round_trip(CopyClassSubjectsResult{2, 10, 1, 8, 3, 1, 0},
                    R"({"classes":2,"added":10,"skipped":1,"teachers_set":8,"classrooms_set":3,)"
                    R"("divisions_added":1,"divisions_skipped":0})");
  expect_round_trip(CopyResult{3, 1}, R"({"copied":3,"skipped":1})");
}

}  // namespace
}  // namespace orv
