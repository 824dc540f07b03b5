#pragma once
// A migrated database in a temporary folder, opened by the program's start-up (which
// seeds the week 0..7, 100..107, ..., 400..407), filled by SQL, and the builder run on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/solver/build_input.h"
#include "core/startup/open_database.h"
#include "support/app_fixture.h"
#include "support/coded.h"

namespace orv::test {

// The school every case starts from: classes 9-A (1) and 10-A
// (2), three teachers, two classrooms, three subjects and version 1 without rules.
inline constexpr const char* kBaseSchool = R"sql(
INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'T1'), (2, 'Cem', 'T2'), (3, 'Gül', 'T3');
INSERT INTO classrooms (id, name, code) VALUES (1, 'Lab', 'R1'), (2, 'Spor', 'R2');
INSERT INTO classes (id, name) VALUES (1, '9-A'), (2, '10-A');
INSERT INTO class_hours (class_id, hour) VALUES (1, 205), (1, 3), (1, 104), (1, 101), (1, 102), (1, 203), (1, 305);
INSERT INTO subjects (id, name, code, weekly_hours, pattern, group_name) VALUES
  (1, 'Matematik', 'MAT', 4, '[2,2]', NULL),
  (2, 'Fizik "ileri" \ 1', 'FIZ', 2, '[2] ', ' Sayısal'),
  (3, 'Kimya', 'KIM', 3, '[2,"1"]', '  ');
INSERT INTO schedules (id, name) VALUES (1, 'Güz');
)sql";

class SolverInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = startup::open_database(dir_.path() / "data");
    ASSERT_TRUE(opened.ok()) << to_diagnostic(opened.error());
    db_ = std::make_unique<startup::OpenedDatabase>(std::move(*opened));
    sql(kBaseSchool);
  }

  db::DbPool& pool() { return *db_->pool; }

  void sql(const std::string& text) {
    auto st = pool().with_connection([&](db::Connection& c) { return c.exec_batch(text); });
    ASSERT_TRUE(st.ok()) << to_diagnostic(st.error()) << "\n" << text;
  }

  solver::BuiltSolverInput build(solver::SolveScope scope = solver::SolveScope::full(), bool skip_untaught = false) {
    auto built = solver::build_solver_input(pool(), 1, scope, skip_untaught);
    EXPECT_TRUE(built.ok()) << coded(built);
    return built.ok() ? std::move(*built) : solver::BuiltSolverInput{};
  }

  const solver::SolverLesson* lesson(const solver::SolverInput& in, std::int64_t class_lesson_id) {
    for (const auto& c : in.classes)
      for (const auto& l : c.lessons)
        if (l.class_lesson_id == class_lesson_id) return &l;
    return nullptr;
  }

  std::string lesson_json(const solver::SolverInput& in, std::int64_t class_lesson_id) {
    const solver::SolverLesson* l = lesson(in, class_lesson_id);
    if (!l) return "absent";
    std::string out;
    solver::append_json(out, *l);
    return out;
  }

  TempDir dir_;
  std::unique_ptr<startup::OpenedDatabase> db_;
};

// The seeded week as the document writes it.
inline std::string seeded_school_hours() {
  std::string s = "[";
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < 8; ++p) s += (s.size() > 1 ? "," : "") + std::to_string(d * 100 + p);
  return s + "]";
}

}  // namespace orv::test
