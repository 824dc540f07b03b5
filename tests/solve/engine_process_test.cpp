// The engine as a process of its own under a solve: it runs where its files can be
// written, and it does not outlive the program that started it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/solve/full_solve.h"
#include "fixture.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"
#include "support/processes.h"
#include "support/served_program.h"

namespace orv::test {
namespace {

// An engine installed by the system's package manager lies in a folder the user cannot
// write; the solve still runs, with its files in the program's data folder.
TEST(EngineProcess, ASolveWithTheEngineInAReadOnlyFolderSucceeds) {
  SolveSchool s;
  s.engine.script(answer(answer_ok()));
  ScopedEnv xdg("XDG_DATA_HOME", (s.engine.tmp.path() / "xdg").string());
  ReadOnlyFolder read_only(s.engine.dir());
  if (!read_only.refuses_writes()) GTEST_SKIP() << "no way to make a folder refuse writes here";

  auto r = solve::run_full_solve(s.pool(), *s.control, 1, solver::SolveScope::full(), 300, s.host);
  ASSERT_EQ(coded(r), "ok");
  EXPECT_EQ(s.placements(), kGood);
  EXPECT_EQ(s.host.words(), std::vector<std::string>{"full/ok"});
  const std::filesystem::path run_dir = s.engine.tmp.path() / "xdg" / "brenu-orvanta" / "solver";
  EXPECT_EQ(s.engine.calls().at(0)["cwd"], run_dir.string());
  EXPECT_TRUE(std::filesystem::exists(run_dir / "last_solver_input.json"));
  EXPECT_EQ(read_file(run_dir / "last_solver_result.json"), answer_ok());
}

// The smallest school the real program will solve: one class, one teacher, one lesson.
std::string enter_school(const Endpoint& at) {
  auto id = [&](const std::string& command, const std::string& body) {
    Reply r = invoke(at, command, body);
    EXPECT_EQ(r.status, 200) << command << " -> " << r.body;
    return r.status == 200 ? std::to_string(Json::parse(r.body).value("id", std::int64_t{-1})) : std::string("-1");
  };
  const std::string cls = id("create_class", R"({"input":{"name":"9-A","hours":[0,1,2,3]}})");
  const std::string teacher = id("create_teacher", R"({"input":{"name":"Ayşe","code":"AY"}})");
  const std::string subject =
      id("create_subject", R"({"input":{"name":"Matematik","code":"MAT","weekly_hours":1,"pattern":[1]}})");
  EXPECT_EQ(invoke(at, "save_lesson", R"({"input":{"class_id":)" + cls + R"(,"subject_id":)" + subject +
                                          R"(,"teacher_ids":[)" + teacher + R"(],"classroom_ids":[]}})")
                .status,
            200);
  return id("create_schedule", R"({"input":{"name":"Güz"}})");
}

// An engine named by a path relative to the folder the program was started in (as from a
// checkout: "engine/scheduler.exe") runs in its own folder all the same, and reads the
// input that the program wrote there.
TEST(EngineProcess, AnEngineNamedRelativeToTheProgramsFolderSolves) {
  FakeEngine fake;
  fake.script(answer(R"({"status":"ok","lessons":[{"class_lesson_id":1,"class_id":1,"lesson_id":1,"teacher_id":1,)"
                     R"("duration":1,"lesson_hours":[[0,0]]}]})"));
  fake.point_at("engine/scheduler.exe");  // relative to fake.tmp, where the program starts
  ServedProgram program(fake.tmp.path() / "xdg", fake.tmp.path() / "stderr.log", ORVANTA_EXE, fake.tmp.path());
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  const std::string version = enter_school(*at);
  Reply solved = invoke(*at, "solve_schedule", R"({"scheduleId":)" + version + "}");
  EXPECT_EQ(solved.status, 200) << solved.body << "\n" << read_file(fake.tmp.path() / "stderr.log");

  std::vector<Json> runs;
  for (const Json& call : fake.calls())
    if (call["args"] != Json::array({"--version"})) runs.push_back(call);
  ASSERT_EQ(runs.size(), 1u);
  const std::filesystem::path engine_dir = std::filesystem::absolute(fake.dir());
  EXPECT_EQ(runs[0]["cwd"], std::filesystem::canonical(engine_dir).string());
  const std::filesystem::path input = runs[0]["args"].back().get<std::string>();
  EXPECT_TRUE(input.is_absolute()) << input;
  EXPECT_EQ(input.parent_path(), engine_dir);
  EXPECT_FALSE(runs[0]["input"].is_null()) << "the engine could not read " << input;
}

// Killed outright during a solve, the program leaves no engine behind to run on.
TEST(EngineProcess, AKilledProgramTakesItsEngineAlong) {
  FakeEngine fake;  // named by SCHEDULER_EXE_PATH, which the program inherits
  fake.script({{"hang", true}});
  ServedProgram program(fake.tmp.path() / "xdg", fake.tmp.path() / "stderr.log");
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  const std::string version = enter_school(*at);
  auto solving = std::async(std::launch::async, [&] {
    return invoke(*at, "solve_schedule", R"({"scheduleId":)" + version + R"(,"timeLimitSeconds":180})");
  });
  std::string engine_pid;
  ASSERT_TRUE(eventually([&] {
    for (const Json& call : fake.calls())
      if (call["args"] != Json::array({"--version"})) engine_pid = std::to_string(call["pid"].get<int>());
    return !engine_pid.empty();
  })) << read_file(fake.tmp.path() / "stderr.log");

  program.end_with(SIGKILL);
  EXPECT_EQ(solving.get().status, 0);  // no answer from a killed program
  EXPECT_TRUE(eventually([&] { return process_ended(engine_pid); }));
  if (!process_ended(engine_pid)) ::kill(std::stoi(engine_pid), SIGKILL);  // leave nothing running
}

}  // namespace
}  // namespace orv::test
