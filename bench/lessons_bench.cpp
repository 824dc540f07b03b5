// Times list_lessons (the lesson list of the whole school) on a large school built with
// SQL on a database file in a temporary folder, beside the raw SQLite statements that read
// the same rows in the same run, and prints both with their ratio. No pass or fail.
//
//   ./build/bench/lessons_bench [runs]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/codec/codec.h"
#include "core/commands/lessons.h"
#include "core/startup/open_database.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// 80 classes of 40 class hours; 60 subjects of 2 to 5 weekly hours; 200 teachers; 60
// classrooms. Each class has six whole-class lessons and a language division of three
// groups with one lesson each; pairs of classes share a co-taught lesson of their first
// subject, and the first two groups of every division are parallel-linked.
std::string school_sql() {
  std::string sql = "BEGIN;\n";
  for (int s = 1; s <= 60; ++s)
    sql += fmt::format("INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES ({0}, 'Ders {0}', 'D{0}', {1}, '[{1}]');\n",
                       s, 2 + s % 4);
  for (int t = 1; t <= 200; ++t)
    sql += fmt::format("INSERT INTO teachers (id, name, code) VALUES ({0}, 'Öğretmen {0}', 'T{0}');\n", t);
  for (int r = 1; r <= 60; ++r)
    sql += fmt::format("INSERT INTO classrooms (id, name, code) VALUES ({0}, 'Derslik {0}', 'R{0}');\n", r);
  int lesson = 0;
  for (int c = 1; c <= 80; ++c) {
    sql += fmt::format("INSERT INTO classes (id, name) VALUES ({0}, '{1}-{2}');\n", c, 9 + (c - 1) / 20,
                       static_cast<char>('A' + (c - 1) % 20));
    sql += fmt::format(
        "INSERT INTO class_hours (class_id, hour) WITH RECURSIVE h(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM h "
        "WHERE x < 39) SELECT {}, (x / 8) * 100 + x % 8 FROM h;\n",
        c);
    for (int k = 0; k < 6; ++k) {
      ++lesson;
      const int subject = (c / 2 * 7 + k * 5) % 48 + 1;  // two classes of a pair share their first subject
      sql += fmt::format("INSERT INTO class_subjects (id, class_id, subject_id) VALUES ({}, {}, {});\n", lesson, c, subject);
      sql += fmt::format("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES ({}, {});\n",
                         (lesson * 7) % 200 + 1, lesson);
      if (k % 3 == 0)
        sql += fmt::format("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES ({}, {});\n",
                           (lesson * 7 + 1) % 200 + 1, lesson);
      sql += fmt::format("INSERT INTO classroom_class_subjects (classroom_id, class_subject_id) VALUES ({}, {});\n",
                         lesson % 60 + 1, lesson);
      if (k == 0 && c % 2 == 1)
        sql += fmt::format("INSERT INTO lesson_groups (id, subject_id) VALUES ({}, {});\n", c, subject);
      if (k == 0)
        sql += fmt::format("INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES ({}, {});\n",
                           c % 2 == 1 ? c : c - 1, lesson);
    }
    sql += fmt::format("INSERT INTO class_divisions (id, class_id, name) VALUES ({0}, {0}, 'Dil');\n", c);
    sql += fmt::format("INSERT INTO class_parallel_links (id, division_id) VALUES ({0}, {0});\n", c);
    for (int g = 0; g < 3; ++g) {
      const int group = c * 3 + g;
      ++lesson;
      sql += fmt::format("INSERT INTO class_groups (id, division_id, name) VALUES ({}, {}, '{}');\n", group, c,
                         static_cast<char>('A' + g));
      sql += fmt::format(
          "INSERT INTO class_subjects (id, class_id, subject_id, group_id, parallel_link_id) VALUES ({}, {}, {}, {}, {});\n",
          lesson, c, 49 + g, group, g < 2 ? fmt::format("{}", c) : "NULL");
      sql += fmt::format("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES ({}, {});\n",
                         (lesson * 11) % 200 + 1, lesson);
    }
  }
  return sql + "COMMIT;\n";
}

// The four statements of the lesson list, every row stepped and every column read.
double raw_read(sqlite3* db, std::size_t& rows) {
  static const char* statements[] = {
      "SELECT cs.id, cs.class_id, c.name, cs.subject_id, s.name, s.code, cs.group_id, g.name, g.division_id, d.name,"
      " COALESCE(cs.weekly_hours, s.weekly_hours), COALESCE(cs.pattern, s.pattern),"
      " CASE WHEN cs.weekly_hours IS NOT NULL THEN 1 ELSE 0 END, cs.parallel_link_id,"
      " (SELECT m.lesson_group_id FROM lesson_group_members m WHERE m.class_subject_id = cs.id)"
      " FROM class_subjects cs JOIN classes c ON c.id = cs.class_id JOIN subjects s ON s.id = cs.subject_id"
      " LEFT JOIN class_groups g ON g.id = cs.group_id LEFT JOIN class_divisions d ON d.id = g.division_id"
      " ORDER BY cs.id",
      "SELECT l.class_subject_id, t.id, t.name, t.code FROM teacher_class_subjects l"
      " JOIN teachers t ON t.id = l.teacher_id ORDER BY l.id",
      "SELECT l.class_subject_id, r.id, r.name, r.code FROM classroom_class_subjects l"
      " JOIN classrooms r ON r.id = l.classroom_id ORDER BY l.id",
      "SELECT m.lesson_group_id, m.class_subject_id, c.name FROM lesson_group_members m"
      " JOIN class_subjects cs ON cs.id = m.class_subject_id JOIN classes c ON c.id = cs.class_id"
      " ORDER BY c.sort_order IS NULL, c.sort_order, c.name COLLATE TR, c.id",
  };
  auto start = Clock::now();
  rows = 0;
  for (const char* sql : statements) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int i = 0; i < sqlite3_column_count(st); ++i) bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, i));
    }
    sqlite3_finalize(st);
    if (bytes == 0) std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int run(int runs) {
  char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path dir = tmpl;
  {
    auto opened = startup::open_database(dir / "data");
    if (!opened.ok()) {
      std::fprintf(stderr, "%s\n", to_diagnostic(opened.error()).c_str());
      return 1;
    }
    db::DbPool& pool = *opened->pool;
    {
      auto conn = pool.acquire();
      if (!conn.ok() || !conn->connection().exec_batch(school_sql()).ok()) {
        std::fprintf(stderr, "could not build the school\n");
        return 1;
      }
    }
    auto hours = pool.query_scalar<std::int64_t>(
        "SELECT SUM(COALESCE(cs.weekly_hours, s.weekly_hours)) FROM class_subjects cs JOIN subjects s ON s.id = cs.subject_id");
    std::printf("school: 80 classes, 200 teachers, %lld weekly lesson hours\n",
                static_cast<long long>(hours.ok() ? *hours : -1));

    std::vector<double> listed, raw;
    std::size_t lessons = 0, raw_rows = 0, bytes = 0;
    auto conn = pool.acquire();
    if (!conn.ok()) return 1;
    for (int i = 0; i < runs; ++i) {
      auto start = Clock::now();
      auto list = lessons::list(pool, std::nullopt);
      if (!list.ok()) {
        std::fprintf(stderr, "%s\n", to_diagnostic(list.error()).c_str());
        return 1;
      }
      bytes = codec::to_compact(*list).size();
      listed.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      lessons = list->size();
      raw.push_back(raw_read(conn->handle(), raw_rows));
    }
    const double a = median(listed), b = median(raw);
    std::printf("list_lessons and its JSON (%zu lessons, %zu bytes) median %8.3f ms\n", lessons, bytes, a);
    std::printf("raw SQLite, the same 4 statements (%zu rows)    median %8.3f ms\n", raw_rows, b);
    std::printf("ratio %.2f\n", a / b);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  return orv::run(runs < 1 ? 1 : runs);
}
