// get_schedule_flexibility through the real command table on a real database file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "master_data/school.h"

namespace orv::test {
namespace {

// Four school hours. Ayşe (1) teaches Matematik in 9-A, pinned at hour 0, and is blocked
// at 0 and 1; she and Bora (2) teach Fizik together in 9-B, which is blocked at 100; Bora
// is blocked at 2 and teaches Fizik in 9-D, where Matematik has no teacher. 9-C has no
// lessons.
constexpr std::string_view kSchool = R"sql(
  DELETE FROM school_hours;
  INSERT INTO school_hours (hour) VALUES (0), (1), (2), (100);
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO');
  INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B'), (3, '9-C'), (4, '9-D');
  INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1), (1, 2), (1, 100), (2, 0), (2, 1), (2, 2), (2, 100),
    (3, 0), (3, 1), (4, 0), (4, 1);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (1, 'Matematik', 'MAT', 2, '[1,1]'),
    (2, 'Fizik', 'FİZ', 1, '[1]');
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 2, 2), (4, 4, 2), (5, 4, 1);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (1, 2), (2, 2), (2, 4);
  INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, 1, 0);
  INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 0);
  INSERT INTO schedule_blocked_hours (schedule_id, teacher_id, hour) VALUES (1, 1, 0), (1, 1, 1), (1, 2, 2);
  INSERT INTO schedule_blocked_hours (schedule_id, class_id, hour) VALUES (1, 2, 100);
)sql";

struct FlexCase {
  const char* what;
  std::vector<std::string_view> rows;
  std::string args;
  Answer::Kind kind;
  std::string answer;
};

TEST(FlexibilityCommand, Answers) {
  // Ayşe: hour 0 is pinned, so fixed although she blocked it; her own block at 1 is among
  // her own hours but not available; 9-B's Fizik loses 0 (she is pinned in 9-A), 1 and 2
  // (Bora's blocks) and 100 (9-B's block). Bora: Ayşe's blocks take 0 and 1 of 9-B's
  // Fizik, his own block at 2 stays among his own hours. 9-A ignores its lesson's pin in
  // the teacher test; 9-B's own block at 100 stays among its own hours. 9-C has no
  // lessons and 9-D an untaught one: no rows.
  const std::string full =
      R"({"teachers":[{"id":1,"load":3,"available":3,"fixed_hours":[0],"own_hours":[1,2,100]},)"
      R"({"id":2,"load":2,"available":2,"fixed_hours":[],"own_hours":[0,1,2]}],)"
      R"("classes":[{"id":1,"load":2,"available":3,"fixed_hours":[0],"own_hours":[2,100]},)"
      R"({"id":2,"load":1,"available":0,"fixed_hours":[],"own_hours":[100]}]})";
  const FlexCase cases[] = {
      {"the school", {kSchool}, R"({"scheduleId":1})", Answer::Resolved, full},
      {"9-D's lesson taught: 9-D gets its row", {kSchool, R"sql(
         INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 5);)sql"},
       R"({"scheduleId":1})", Answer::Resolved,
       R"({"teachers":[{"id":1,"load":3,"available":3,"fixed_hours":[0],"own_hours":[1,2,100]},)"
       R"({"id":2,"load":4,"available":2,"fixed_hours":[],"own_hours":[0,1,2]}],)"
       R"("classes":[{"id":1,"load":2,"available":3,"fixed_hours":[0],"own_hours":[2,100]},)"
       R"({"id":2,"load":1,"available":0,"fixed_hours":[],"own_hours":[100]},)"
       R"({"id":4,"load":3,"available":2,"fixed_hours":[],"own_hours":[0,1]}]})"},
      {"no school hours: the loads still count", {kSchool, "DELETE FROM school_hours;"}, R"({"scheduleId":1})",
       Answer::Resolved,
       R"({"teachers":[{"id":1,"load":3,"available":0,"fixed_hours":[],"own_hours":[]},)"
       R"({"id":2,"load":2,"available":0,"fixed_hours":[],"own_hours":[]}],)"
       R"("classes":[{"id":1,"load":2,"available":0,"fixed_hours":[],"own_hours":[]},)"
       R"({"id":2,"load":1,"available":0,"fixed_hours":[],"own_hours":[]}]})"},
      {"a version without classes", {"INSERT INTO schedules (id, name) VALUES (1, 'Güz');"}, R"({"scheduleId":1})",
       Answer::Resolved, R"({"teachers":[],"classes":[]})"},
      {"a missing version", {kSchool}, R"({"scheduleId":7})", Answer::Rejected, R"({"error_code":"NOT_FOUND"})"},
  };
  for (const auto& c : cases) {
    School school;
    for (std::string_view rows : c.rows) school.sql(rows);
    const Answer a = school.call("get_schedule_flexibility", c.args);
    EXPECT_EQ(a.kind, c.kind) << c.what << ": " << a.json;
    EXPECT_EQ(a.json, c.answer) << c.what;
  }
}

TEST(FlexibilityCommand, RefusesAnArgumentItCannotRead) {
  School school;
  for (const char* args : {R"({})", R"({"scheduleId":"1"})"})
    EXPECT_EQ(school.call("get_schedule_flexibility", args).kind, Answer::Rejected) << args;
}

}  // namespace
}  // namespace orv::test
