// The lesson commands over the headless shell's HTTP interface on loopback: every command
// of the lessons and the class organisation is registered and answers.
#include "lessons/fixture.h"
#include "support/served_dispatcher.h"

namespace orv {
namespace {

// One school serves the whole table, so the exchanges form a script: a body may name an id that an
// earlier exchange created. Moving, adding or dropping an entry can shift the ids that later
// bodies and answers expect.
TEST(Serve, LessonCommandsAnswerOverHttp) {
  test::LessonSchool school;
  // Declared after school and so destroyed before it, while the app and the dispatcher it was
  // built from still exist.
  test::ServedDispatcher served(school.app(), school.dispatcher());
  struct Exchange {
    const char* command;
    const char* body;
    // A command that succeeds answers 200. The one refusal in the table, a second delete of the
    // same lesson, answers 400 with its error code in the body.
    int status;
    const char* answer;  // without time stamps; empty: any answer
  };
  // The ids can be traced down the table. Lesson 2 gets teacher link 2 from the add, and the set
  // replaces it with link 3, so the list shows link 3 alone and the delete names it. Its classroom
  // links go the same way, from 1 to 2. The division made for class 3 gets id 5 because the copy
  // to class 2 has just added two divisions, so that copy must stay ahead of it.
  const Exchange exchanges[] = {
      {"save_lesson", R"({"input":{"class_id":1,"subject_id":3,"group_id":1,"teacher_ids":[1]}})", 200, ""},
      {"list_lessons", R"({"classId":1})", 200,
       R"([{"id":1,"class_id":1,"class_name":"9-A","subject_id":3,"subject_name":"İngilizce","subject_code":"İNG",)"
       R"("group_id":1,"group_name":"A","division_id":1,"division_name":"Dil","weekly_hours":4,"pattern":[4],)"
       R"("overridden":false,"teachers":[{"id":1,"name":"Ayşe","code":"AY"}],"classrooms":[],"lesson_group_id":null,)"
       R"("co_class_names":[],"parallel_link_id":null}])"},
      {"create_class_subject", R"({"input":{"class_id":1,"subject_id":3,"group_id":2}})", 200, ""},
      {"list_class_subjects", R"({})", 200, ""},
      {"set_parallel_link", R"({"input":{"class_subject_ids":[1,2]}})", 200, "1"},
      {"clear_parallel_link", R"({"linkId":1})", 200, "null"},
      {"add_teacher_class_subject", R"({"teacherId":2,"classSubjectId":2})", 200, ""},
      {"set_teacher_class_subject", R"({"teacherId":3,"classSubjectId":2})", 200, ""},
      {"list_teacher_class_subjects", R"({"classSubjectId":2})", 200, R"([{"id":3,"teacher_id":3,"class_subject_id":2}])"},
      {"delete_teacher_class_subject", R"({"id":3})", 200, "null"},
      {"add_classroom_class_subject", R"({"classroomId":1,"classSubjectId":2})", 200, ""},
      {"set_classroom_class_subject", R"({"classroomId":2,"classSubjectId":2})", 200, ""},
      {"list_classroom_class_subjects", R"({})", 200, R"([{"id":2,"classroom_id":2,"class_subject_id":2}])"},
      {"delete_classroom_class_subject", R"({"id":2})", 200, "null"},
      {"copy_class_subjects", R"({"input":{"source_class_id":1,"target_class_ids":[2]}})", 200,
       R"({"classes":1,"added":2,"skipped":0,"teachers_set":0,"classrooms_set":0,"divisions_added":2,"divisions_skipped":0})"},
      {"create_lesson_group", R"({"input":{"subject_id":3,"class_subject_ids":[]}})", 200, ""},
      {"update_lesson_group", R"({"id":1,"input":{"subject_id":3,"name":"x","class_subject_ids":[1]}})", 200, ""},
      {"get_lesson_group", R"({"id":1})", 200, R"({"id":1,"subject_id":3,"name":"x","class_subject_ids":[1]})"},
      {"list_lesson_groups", R"({})", 200, ""},
      {"delete_lesson_group", R"({"id":1})", 200, "null"},
      {"create_class_division", R"({"input":{"class_id":3,"name":"Seçmeli"}})", 200, ""},
      {"update_class_division", R"({"id":5,"input":{"class_id":3,"name":"Seçmeli 2"}})", 200, ""},
      {"get_class_division", R"({"id":5})", 200, R"({"id":5,"class_id":3,"name":"Seçmeli 2","groups":[]})"},
      {"list_class_divisions", R"({"classId":3})", 200, ""},
      {"create_class_group", R"({"input":{"division_id":5,"name":"X"}})", 200, ""},
      {"update_class_group", R"({"id":9,"input":{"division_id":5,"name":"Y"}})", 200, R"({"id":9,"division_id":5,"name":"Y"})"},
      {"delete_class_group", R"({"id":9})", 200, "null"},
      {"copy_division_to_classes", R"({"input":{"division_id":5,"target_class_ids":[2]}})", 200, R"({"copied":1,"skipped":0})"},
      {"delete_class_division", R"({"id":5})", 200, "null"},
      {"delete_class_subject", R"({"id":2})", 200, "null"},
      {"delete_class_subject", R"({"id":2})", 400, R"({"error_code":"NOT_FOUND"})"},
  };
  for (const Exchange& e : exchanges) {
    // The bodies are sent in table order, one at a time, since each may rely on what the one
    // before it stored.
    auto [status, body] = served.post(e.command, e.body);
    // A wrong status does not stop the loop. The response body is printed with it, as the later
    // failures may only follow from this one.
    EXPECT_EQ(status, e.status) << e.command << " " << body;
    // An empty answer ends at its first character, so such an entry checks the status alone. Time
    // stamps are taken out of successful answers only, and an error body is compared as it came.
    if (*e.answer) { EXPECT_EQ(status == 200 ? test::without_time_stamps(body) : body, e.answer) << e.command; }
  }
}

}  // namespace
}  // namespace orv
