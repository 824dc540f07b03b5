// The solve commands' input from a real database: the builder's document, its refusals.
#include "core/solver/load_input.h"

#include <gtest/gtest.h>

#include "solver_input/fixture.h"

namespace orv::test {
namespace {

using solver::SolveScope;

TEST_F(SolverInputTest, LoadSolverInputGivesTheBuiltDocumentOrTheBuildersError) {
  // An id with no record is refused as NOT_FOUND, ahead of the check on teachers below.
  EXPECT_EQ(coded(solver::load_solver_input(pool(), 99, SolveScope::full())), "NOT_FOUND");

  // Of the two class subjects just the first gets a teacher, and that one gap refuses the whole
  // input.
  sql(R"sql(
    INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 2, 2);
    INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1);
  )sql");
  EXPECT_EQ(coded(solver::load_solver_input(pool(), 1, SolveScope::full())), "MISSING_TEACHER_ASSIGNMENTS");

  sql("INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (2, 2);");
  // Once both have teachers, each scope must load the same document as the fixture's build gives
  // for it.
  for (SolveScope scope : {SolveScope::full(), SolveScope::teacher(2)}) {
    auto loaded = solver::load_solver_input(pool(), 1, scope);
    ASSERT_TRUE(loaded.ok()) << coded(loaded);
    EXPECT_EQ(*loaded, build(scope).input);
  }
}

}  // namespace
}  // namespace orv::test
