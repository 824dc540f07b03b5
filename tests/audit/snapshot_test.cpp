// The audit's two reads, the solver input and the placement context, see one state of the
// database: a write that commits between them does not reach the second.
#include <gtest/gtest.h>

#include "core/audit/audit.h"
#include "core/commands/grid/placement_context.h"
#include "core/db/read_snapshot.h"
#include "core/solver/build_input.h"
#include "master_data/school.h"

namespace orv::test {
namespace {

TEST(AuditSnapshot, AWriteBetweenTheInputAndTheContextIsNotSeen) {
  School school;
  school.sql(R"sql(
    INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY');
    INSERT INTO classes (id, name) VALUES (1, '9-A');
    INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1);
    INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (1, 'Matematik', 'MAT', 2, '[2]');
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
    INSERT INTO schedules (id, name) VALUES (1, 'Güz');
    INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 0), (1, 1, 1);
  )sql");
  auto conn = school.pool().acquire();
  ASSERT_TRUE(conn.ok());
  auto snapshot = db::ReadSnapshot::begin(conn->connection());
  ASSERT_TRUE(snapshot.ok());
  auto built = solver::build_solver_input(conn->connection(), 1, solver::SolveScope::full(), true);
  ASSERT_TRUE(built.ok());
  // Another connection takes the lesson's teacher and placements away and commits.
  school.sql("DELETE FROM schedule_assignments; DELETE FROM teacher_class_subjects;");
  auto ctx = placement_context::load(conn->connection(), 1);
  ASSERT_TRUE(ctx.ok());
  ASSERT_TRUE(snapshot->end().ok());
  const audit::AuditReport report = audit::audit_timetable(*ctx, built->input, built->untaught_class_subject_ids);
  EXPECT_EQ(report.findings, std::vector<audit::AuditFinding>{}) << codec::to_compact(report);
  EXPECT_EQ(report.summary.placed_hours, 2);
  // Read afresh, the version has lost both.
  auto after = placement_context::load(conn->connection(), 1);
  ASSERT_TRUE(after.ok());
  EXPECT_TRUE(after->placed_hours.empty());
}

}  // namespace
}  // namespace orv::test
