#pragma once
// A small school for the placement check: a week of 5 days x 8 periods, 9-A and 9-B with
// every school hour, 9-C with none, six subjects, four teachers, two classrooms, two
// divisions of 9-A with two groups each, timetable version 1 and a set of lessons
// (nothing placed). Cases add placements, locks, rules and ties with SQL of their own.
#include <string>
#include <string_view>

#include "core/codec/codec.h"
#include "core/commands/grid/placement_context.h"
#include "core/grid/placement_check.h"
#include "master_data/school.h"
#include "support/coded.h"

namespace orv::test {

inline constexpr std::string_view kGridSchool = R"(
  DELETE FROM school_hours;
  INSERT INTO school_hours (hour)
    WITH RECURSIVE d(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM d WHERE x < 4),
                   p(y) AS (SELECT 0 UNION ALL SELECT y + 1 FROM p WHERE y < 7)
    SELECT x * 100 + y FROM d, p;
  INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '9-B'), (3, '9-C');
  INSERT INTO class_hours (class_id, hour) SELECT c.id, h.hour FROM school_hours h, classes c WHERE c.id IN (1, 2);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern, group_name) VALUES
    (1, 'Matematik', 'MAT', 6, '[2,2,2]', NULL), (2, 'Fizik', 'FİZ', 4, '[2,2]', NULL),
    (3, 'Biyoloji', 'BİY', 2, '[2]', ' Fen '), (4, 'Kimya', 'KİM', 2, '[2]', 'Fen'),
    (5, 'Müzik', 'MÜZ', 2, '[]', '   '), (6, 'Tarih', 'TAR', 2, '[1,1]', NULL);
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO'), (3, 'Cem', 'CE'), (4, 'Defne', 'DE');
  INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'LAB'), (2, 'Salon', 'SAL');
  INSERT INTO class_divisions (id, class_id, name) VALUES (1, 1, 'Dil'), (2, 1, 'Lab');
  INSERT INTO class_groups (id, division_id, name) VALUES (1, 1, 'A'), (2, 1, 'B'), (3, 2, 'G'), (4, 2, 'H');
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
  INSERT INTO class_subjects (id, class_id, subject_id, group_id, weekly_hours, pattern) VALUES
    (10, 1, 1, NULL, NULL, NULL), (11, 1, 2, NULL, NULL, NULL), (12, 2, 1, NULL, NULL, NULL),
    (13, 3, 1, NULL, NULL, NULL), (14, 1, 5, NULL, NULL, NULL), (15, 1, 3, 1, NULL, NULL),
    (16, 1, 4, 2, NULL, NULL), (17, 1, 3, 3, NULL, NULL), (18, 2, 2, NULL, NULL, NULL),
    (19, 2, 3, NULL, NULL, NULL), (20, 2, 4, NULL, 5, '[2,2,1]'), (21, 2, 6, NULL, 4, '[1,3]'),
    (22, 2, 5, NULL, NULL, NULL), (23, 1, 6, NULL, NULL, NULL), (24, 1, 4, NULL, NULL, NULL),
    (25, 1, 3, NULL, NULL, NULL);
  INSERT INTO teacher_class_subjects (class_subject_id, teacher_id) VALUES
    (10, 1), (11, 2), (12, 1), (13, 3), (15, 3), (16, 4), (17, 4), (18, 2), (19, 3), (20, 3), (21, 4),
    (22, 4), (23, 1), (24, 2), (25, 3);
  INSERT INTO classroom_class_subjects (class_subject_id, classroom_id) VALUES (10, 1), (18, 1);
)";

// "INSERT INTO schedule_assignments ..." for the lesson at each hour of version 1.
inline std::string place(int lesson, std::initializer_list<int> hours) {
  std::string sql;
  for (int h : hours)
    sql += "INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, " +
           std::to_string(lesson) + ", " + std::to_string(h) + ");";
  return sql;
}

// Lesson group `id` of subject 1 with the given members.
inline std::string lesson_group(int id, std::initializer_list<int> members) {
  std::string sql = "INSERT INTO lesson_groups (id, subject_id) VALUES (" + std::to_string(id) + ", 1);";
  for (int m : members)
    sql += "INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (" + std::to_string(id) +
           ", " + std::to_string(m) + ");";
  return sql;
}

class GridSchool : public School {
 public:
  GridSchool() { sql(kGridSchool); }

  Result<grid::PlacementContext> context(std::int64_t schedule_id = 1) {
    auto conn = pool().acquire();
    if (!conn.ok()) return std::move(conn).error();
    return placement_context::load(conn->connection(), schedule_id);
  }

  // The check of the lesson at the hour as compact JSON, or the code of its error.
  std::string check(std::int64_t lesson, std::int64_t hour) {
    auto ctx = context();
    if (!ctx.ok()) return coded(ctx.error());
    auto result = grid::check_placement(*ctx, lesson, hour);
    return result.ok() ? codec::to_compact(*result) : coded(result.error());
  }
};

}  // namespace orv::test
