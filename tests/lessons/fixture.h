#pragma once
// A small school for the lesson commands: three classes (9-A and 9-B with 30 class hours,
// 9-C with none), five subjects, three teachers, two classrooms, and two divisions of 9-A.
#include <string>
#include <string_view>

#include "master_data/school.h"

namespace orv::test {

inline constexpr std::string_view kLessonSchool = R"(
  INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B'), (3, '9-C');
  INSERT INTO class_hours (class_id, hour)
    WITH RECURSIVE h(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM h WHERE x < 29)
    SELECT c.id, x FROM h, classes c WHERE c.id IN (1, 2);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES
    (1, 'Matematik', 'MAT', 6, '[2,2,2]'), (2, 'Fizik', 'FİZ', 4, '[2,2]'),
    (3, 'İngilizce', 'İNG', 4, '[4]'), (4, 'Almanca', 'ALM', 4, '[2,2]'), (5, 'Müzik', 'MÜZ', 2, '[]');
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO'), (3, 'Cem', 'CE');
  INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'LAB'), (2, 'Salon', 'SAL');
  INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil'), (2, 1, 'Lab');
  INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A'), (2, 1, 'B'), (3, 2, 'G'), (4, 2, 'H');
)";

class LessonSchool : public School {
 public:
  explicit LessonSchool(std::size_t workers = 2) : School(workers) { sql(kLessonSchool); }

  // The error object of a call that must fail.
  std::string refused(std::string_view command, std::string_view args) {
    Answer a = call(command, args);
    EXPECT_EQ(a.kind, Answer::Rejected) << command << " " << args << " -> " << a.json;
    return a.json;
  }

  // The id of the lesson a save answers.
  std::int64_t save(std::string_view input) {
    Json v = ok_json("save_lesson", std::string(R"({"input":)") + std::string(input) + "}");
    return v.is_object() ? v.value("id", std::int64_t{-1}) : -1;
  }
};

// {"error_code":"CODE"} or {"error_code":"CODE","field":"f"}.
inline std::string error_json(std::string_view code, std::string_view field = "") {
  std::string e = R"({"error_code":")" + std::string(code) + "\"";
  if (!field.empty()) e += R"(,"field":")" + std::string(field) + "\"";
  return e + "}";
}

}  // namespace orv::test
