// Times list_lessons (the lesson list of the whole school, with its JSON) on the large
// school of the benchmark generator, beside the raw SQLite statements that read the same
// rows in the same run, and prints both with their ratio. No pass or fail.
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


#include "bench/large_school.h"
#include "core/codec/codec.h"
#include "core/commands/lessons/lessons.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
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
    auto school = bench::large_school_or_report(dir / "data");
    if (!school) return 1;
    db::DbPool& pool = *school->db.pool;
    std::printf("school: 80 classes, 200 teachers, %lld lessons, %lld weekly lesson hours, %lld lesson groups, "
                "%lld group lessons\n",
                static_cast<long long>(school->lessons), static_cast<long long>(school->weekly_hours),
                static_cast<long long>(school->lesson_groups), static_cast<long long>(school->group_lessons));

    std::vector<double> read, listed, raw;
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
      read.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      bytes = codec::to_compact(*list).size();
      listed.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      lessons = list->size();
      raw.push_back(raw_read(conn->handle(), raw_rows));
    }
    const double r = median(read), a = median(listed), b = median(raw);
    std::printf("raw SQLite, the same 4 statements (%zu rows)    median %8.3f ms\n", raw_rows, b);
    std::printf("list_lessons, records (%zu lessons)             median %8.3f ms  ratio %.2f\n", lessons, r, r / b);
    std::printf("list_lessons with its JSON answer (%zu bytes) median %8.3f ms  ratio %.2f\n", bytes, a, a / b);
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
