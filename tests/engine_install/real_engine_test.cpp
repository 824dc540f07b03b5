// Our own engine served by the stand-in as a signed package, installed through the
// command, then asked for its version and given a small timetable to solve.
#include <gtest/gtest.h>

#include "app/engine/run_engine.h"
#include "install_fixture.h"
#include "support/coded.h"

namespace orv::test {
namespace {

// Takes one package all the way: the engine is zipped, described by a manifest made from that
// archive, served, and installed by command. The version query and the solve then depend on what
// the install left, so the ASSERT on its answer ends the test before they run.
TEST(RealEngine, InstallsFromASignedPackageAndSolves) {
  InstallFixture f;
  std::filesystem::create_directories(f.work());
  auto zip = f.work() / "scheduler.zip";
  make_zip(zip, {{"scheduler.exe", read_file(SCHEDULER_EXE)}});
  // The archive must be finished first, because manifest_for reads it back for its digest,
  // signature and size.
  f.serve(zip, manifest_for(zip, "1.0.16.22"));

  Answer got = f.install();
  ASSERT_EQ(got.kind, Answer::Resolved) << got;
  EXPECT_EQ(got.json, R"({"installed":true,"version":"1.0.16.22"})");
  EXPECT_EQ(f.command("engine_version").json, "\"1.0.16.22\"") << "the installed engine answers for itself";

  std::vector<int> hours;
  // An hour is day times 100 plus period: day 2, period 3 gives 203, and the 30 entries run from 0
  // to 405.
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < 6; ++p) hours.push_back(d * 100 + p);
  Json lesson = {{"class_lesson_id", 1}, {"lesson_id", 1}, {"lesson_name", "Ders"}, {"duration", 2},
                 {"teacher_id", 7}, {"classroom_id", nullptr}, {"pattern", {2}},
                 {"blocked_lesson_hours", Json::array()}, {"nosplit_lesson_hours", Json::array()},
                 {"assigned_lesson_hours", Json::array()}, {"lesson_group", nullptr}};
  Json input = {{"classes", {{{"class_id", 1}, {"class_name", "9-A"}, {"lesson_hours", hours}, {"lessons", {lesson}}}}},
                {"lesson_groups", Json::array()}, {"school_hours", hours}, {"global_config", nullptr},
                {"teacher_config", Json::array()}, {"lesson_config", Json::array()}};
  auto run = engine::run_engine(std::uint64_t{10}, input.dump(), engine::kFullInputCopy, *f.control);
  // A failed run holds no result, so the test stops here before run-> is used.
  ASSERT_TRUE(run.ok()) << coded(run);
  EXPECT_TRUE(run->clean_exit);
  Json answer = Json::parse(run->output);
  EXPECT_EQ(answer["status"], "ok") << run->output;
  EXPECT_EQ(answer["lessons"].size(), 1u) << run->output;
}

}  // namespace
}  // namespace orv::test
