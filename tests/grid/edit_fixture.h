#pragma once
// Cases of grid writes on the grid school: rows of their own, then commands through the
// real dispatcher with the answers they must give, then the grid of version 1 as text.
#include <string>
#include <vector>

#include "grid/fixture.h"

namespace orv::test {

// Version 1's grid in one line: "a:" the placed lesson@hour pairs, then "c:", "t:", "r:"
// the class, teacher and classroom locks as id@hour, each list by hour then id.
inline std::string grid_state(School& school, std::int64_t schedule = 1) {
  const std::string v = std::to_string(schedule);
  auto list = [&](const std::string& id, const std::string& table) {
    auto text = school.pool().query_scalar<std::optional<std::string>>(
        "SELECT group_concat(p, ' ') FROM (SELECT " + id + " || '@' || hour AS p FROM " + table +
        " WHERE schedule_id = " + v + " ORDER BY hour, " + id + ")");
    return text.ok() ? text->value_or("") : "?";
  };
  return "a:" + list("class_subject_id", "schedule_assignments") + " c:" + list("class_id", "schedule_class_locks") +
         " t:" + list("teacher_id", "schedule_teacher_locks") + " r:" + list("classroom_id", "schedule_classroom_locks");
}

// A refusal with details: the whole error object as the answer gives it.
inline Step refused(std::string command, std::string args, std::string error) {
  return {std::move(command), std::move(args), Answer::Rejected, std::move(error)};
}

struct EditCase {
  std::string name;
  std::string sql;  // on top of the grid school
  std::vector<Step> steps;
  std::string grid;  // grid_state afterwards; empty: not compared
};

inline void run_edit_cases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridSchool school;
    school.sql(c.sql);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      Answer a = school.call(s.command, s.args);
      const std::string got = a.kind == Answer::Resolved ? without_time_stamps(a.json) : a.json;
      EXPECT_EQ(a.kind, s.kind) << "step " << i << ": " << s.command << " " << s.args << " -> " << a.json;
      if (!s.expect.empty() || s.kind != Answer::Resolved) { EXPECT_EQ(got, s.expect) << "step " << i << ": " << s.command; }
    }
    if (!c.grid.empty()) { EXPECT_EQ(grid_state(school), c.grid); }
  }
}

// Lesson 12 (9-B) taught together with 15 (group A of 9-A's first division), which runs
// parallel to 16 (group B): one co-move set of three.
inline const std::string kTrio = lesson_group(1, {12, 15}) +
                                 "INSERT INTO class_parallel_links (id, division_id) VALUES (1, 1);"
                                 "UPDATE class_subjects SET parallel_link_id = 1 WHERE id IN (15, 16);";

inline std::string class_lock(int class_id, int hour) {
  return "INSERT INTO schedule_class_locks (schedule_id, class_id, hour) VALUES (1, " + std::to_string(class_id) +
         ", " + std::to_string(hour) + ");";
}
inline std::string teacher_lock(int teacher_id, int hour) {
  return "INSERT INTO schedule_teacher_locks (schedule_id, teacher_id, hour) VALUES (1, " +
         std::to_string(teacher_id) + ", " + std::to_string(hour) + ");";
}
inline std::string classroom_lock(int classroom_id, int hour) {
  return "INSERT INTO schedule_classroom_locks (schedule_id, classroom_id, hour) VALUES (1, " +
         std::to_string(classroom_id) + ", " + std::to_string(hour) + ");";
}

}  // namespace orv::test
