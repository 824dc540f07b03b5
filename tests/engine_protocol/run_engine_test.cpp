// One solve pass against the fake engine, run as a real child process.
#include "app/engine/run_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/engine/child_process.h"
#include "app/engine/engine_paths.h"
#include "app/platform/program_files.h"
#include "fake_engine.h"
#include "support/coded.h"
#include "support/fake_servers.h"
#include "support/hang_guard.h"
#include "support/processes.h"

namespace orv::test {
namespace {

using engine::run_engine;

const std::string kInput = R"({"classes":[],"lesson_groups":[],"school_hours":[0,1]})";
const std::string kDocument = R"({"status":"ok","lessons":[]})";

struct RunCase {
  const char* name;
  Json script;
  std::string code;  // "ok" or the error code
  bool clean_exit;
  std::string output;
  // The engine's time: its default, or the hang guard where the run must end on something
  // else first, however slowly a loaded machine lets the engine write.
  engine::EngineTime time = std::nullopt;
};

TEST(RunEngine, OutcomesOfTheEngineRun) {
  const std::vector<RunCase> cases = {
      {"clean answer", {{"stdout", kDocument}}, "ok", true, kDocument},
      {"non-zero exit after a document", {{"stdout", kDocument}, {"exit_code", 3}}, "ok", false, kDocument},
      {"garbage bytes kept unaltered", {{"stdout_hex", "ff00fe7b"}}, "ok", true, std::string("\xff\0\xfe{", 4)},
      {"empty output", Json::object(), "ok", true, ""},
      {"crash after writing", {{"stdout", "{\"sta"}, {"crash", true}}, "ok", false, "{\"sta"},
      {"output flood", {{"flood", true}}, "SOLVER_INVALID_OUTPUT", false, "",
       static_cast<std::uint64_t>(kHangGuard.count())},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine fake;
    fake.script(c.script);
    auto r = run_engine(c.time, kInput, engine::kFullInputCopy, fake.control);
    ASSERT_EQ(coded(r), c.code);
    if (r.ok()) {
      EXPECT_EQ(r->output, c.output);
      EXPECT_EQ(r->clean_exit, c.clean_exit);
      EXPECT_EQ(read_file(fake.dir() / "last_solver_result.json"), c.output);
      EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_solver_input.json", "last_solver_result.json"}));
    } else {
      EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_solver_input.json"}));
    }
    EXPECT_EQ(read_file(fake.dir() / "last_solver_input.json"), kInput);
  }
}

TEST(RunEngine, StartsTheEngineInItsFolderWithTheFileTheLimitAndTheLeadArgument) {
  FakeEngine fake;
  ::unsetenv("SCHED_BOOL_MAX_TIME");
  fake.answer_stdout(kDocument);
  ASSERT_TRUE(run_engine(300, kInput, engine::kFullInputCopy, fake.control).ok());
  ASSERT_TRUE(run_engine(std::nullopt, kInput, "last_duty_input.json", fake.control, "duty").ok());
  ASSERT_TRUE(run_engine(std::nullopt, kInput, "plain_copy", fake.control).ok());

  auto calls = fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  const std::string pid = std::to_string(::getpid());
  std::string first = calls[0]["args"][0];
  ASSERT_EQ(calls[0]["args"].size(), 1u);
  std::string prefix = (fake.dir() / ("last_solver_input." + pid + "-")).string();
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  const std::uint64_t n = std::stoull(first.substr(prefix.size()));
  EXPECT_EQ(first, prefix + std::to_string(n) + ".json");
  EXPECT_EQ(calls[0]["input"], kInput);
  EXPECT_EQ(calls[0]["cwd"], fake.dir().string());
  EXPECT_EQ(calls[0]["max_time"], "300");

  EXPECT_EQ(calls[1]["args"], Json::array({"duty", (fake.dir() / ("last_duty_input." + pid + "-" + std::to_string(n + 1) +
                                                                   ".json")).string()}));
  EXPECT_EQ(calls[1]["max_time"], nullptr);
  // A copy name without ".json" is the stem whole.
  EXPECT_EQ(calls[2]["args"][0], (fake.dir() / ("plain_copy." + pid + "-" + std::to_string(n + 2) + ".json")).string());
  EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_duty_input.json", "last_solver_input.json",
                                                        "last_solver_result.json", "plain_copy"}));
}

TEST(RunEngine, ANamedEngineThatCannotStart) {
  struct Case {
    const char* name;
    std::string code;
  };
  for (const Case& c : {Case{"missing", "SOLVER_EXE_NOT_FOUND"}, Case{"folder", "SOLVER_EXE_NOT_FOUND"},
                        Case{"not executable", "ENGINE_NOT_RUNNABLE"}}) {
    SCOPED_TRACE(c.name);
    FakeEngine fake;
    std::filesystem::path target = fake.dir() / "other.exe";
    if (std::string(c.name) == "folder") std::filesystem::create_directory(target);
    if (std::string(c.name) == "not executable") {
      write_file(target, "#!/bin/sh\necho hi\n");
      ::chmod(target.c_str(), 0644);
    }
    fake.point_at(target.string());
    testing::internal::CaptureStderr();
    auto r = run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), c.code);
    EXPECT_NE(err.find("[solver] spawn failed: "), std::string::npos) << err;
    // The per-run file, written beside the named path, is gone again.
    auto files = fake.run_files();
    files.erase(std::remove(files.begin(), files.end(), "other.exe"), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"last_solver_input.json"}));
  }
}

TEST(RunEngine, AnEmptyEnginePathHasNoFolderAndWritesNothing) {
  FakeEngine fake;
  fake.point_at("");
  testing::internal::CaptureStderr();
  auto r = run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[solver] exe path has no parent: \n");
  EXPECT_EQ(coded(r), "SOLVER_EXE_NOT_FOUND");
  EXPECT_TRUE(fake.run_files().empty());
}

TEST(RunEngine, AMissingEngineFolderFailsBeforeTheStart) {
  FakeEngine fake;
  fake.point_at((fake.tmp.path() / "no-such-folder" / "scheduler.exe").string());
  auto r = run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control);
  EXPECT_EQ(coded(r), "SOLVER_FAILED");
  EXPECT_TRUE(fake.calls().empty());
}

TEST(RunEngine, ACancelStopsTheWaitingRunsAndKeepsThePreviousResult) {
  FakeEngine fake;
  fake.script({{"answers", Json::array({{{"stdout", kDocument}}, {{"hang", true}}, {{"close_and_hang", true}}})}});
  ASSERT_TRUE(run_engine(std::nullopt, "previous", engine::kFullInputCopy, fake.control).ok());

  // Two runs wait, one with its output still open and one whose output has ended but
  // which has not exited: one cancel stops both.
  auto hung = std::async(std::launch::async, [&] { return run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control); });
  ASSERT_TRUE(eventually([&] { return fake.calls().size() == 2; }));
  auto closed = std::async(std::launch::async, [&] { return run_engine(std::nullopt, kInput, engine::kSoftInputCopy, fake.control); });
  ASSERT_TRUE(eventually([&] { return fake.calls().size() == 3; }));
  fake.control.request_cancel();
  EXPECT_EQ(coded(hung.get()), "SOLVER_CANCELLED");
  EXPECT_EQ(coded(closed.get()), "SOLVER_CANCELLED");

  EXPECT_EQ(read_file(fake.dir() / "last_solver_result.json"), kDocument);
  EXPECT_EQ(read_file(fake.dir() / "last_solver_input.json"), kInput);
  EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_soft_input.json", "last_solver_input.json",
                                                        "last_solver_result.json"}));
}

// A helper that the engine left behind holds the output open; the cancel ends it too,
// wherever it went: in the engine's group, in a session of its own below the running
// engine, or in a session of its own with its parent gone, so that only the output it
// holds leads to it.
TEST(RunEngine, ACancelEndsTheEnginesWholeTree) {
  struct Case {
    const char* name;
    Json script;
  };
  const std::vector<Case> cases = {
      {"in the engine's group, the engine gone", {{"helper", true}}},
      {"in a session of its own, the engine running", {{"helper", "setsid"}, {"hang", true}}},
      {"orphaned in a session of its own", {{"helper", "orphan"}, {"hang", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine fake;
    fake.script(c.script);
    auto run = std::async(std::launch::async, [&] { return run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control); });
    const auto pid_file = fake.record_dir() / "helper.pid";
    ASSERT_TRUE(eventually([&] { return !read_file(pid_file).empty(); }));
    fake.control.request_cancel();
    EXPECT_EQ(coded(run.get()), "SOLVER_CANCELLED");
    EXPECT_TRUE(eventually([&] { return process_ended(read_file(pid_file)); }));
    EXPECT_TRUE(process_ended(std::to_string(fake.calls().at(0)["pid"].get<int>())));
  }
}

// While it works the engine runs below the program's priority; the program itself and
// other children it starts keep theirs.
TEST(RunEngine, TheEngineRunsAtLowPriorityAndTheProgramKeepsItsOwn) {
  FakeEngine fake;
  fake.script({{"hang", true}});
  const int own = niceness_of(std::to_string(::getpid()));
  ASSERT_LT(own, engine::kEngineNice) << "the test must not itself run at the engine's niceness";
  auto run = std::async(std::launch::async, [&] { return run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control); });
  ASSERT_TRUE(eventually([&] { return fake.calls().size() == 1; }));
  const std::string engine_pid = std::to_string(fake.calls().at(0)["pid"].get<int>());
  EXPECT_EQ(niceness_of(engine_pid), engine::kEngineNice);
  EXPECT_EQ(niceness_of(std::to_string(::getpid())), own);
  fake.control.request_cancel();
  EXPECT_EQ(coded(run.get()), "SOLVER_CANCELLED");
}

// An engine that ignores SCHED_BOOL_MAX_TIME is stopped, with the helper it left, once the
// limit and the grace have passed (here a limit of 0: the grace alone).
TEST(RunEngine, AnEngineBeyondItsTimeLimitIsStoppedWithItsTree) {
  FakeEngine fake;
  fake.script({{"helper", "setsid"}, {"hang", true}});
  testing::internal::CaptureStderr();
  auto r = run_engine(0, kInput, engine::kFullInputCopy, fake.control);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(coded(r), "SOLVER_TIMEOUT");
  EXPECT_NE(err.find("[solver] no answer within the engine's 0 s and 30 s more; engine stopped\n"), std::string::npos) << err;
  EXPECT_EQ(fake.calls().at(0)["max_time"], "0");
  EXPECT_TRUE(eventually([&] { return process_ended(read_file(fake.record_dir() / "helper.pid")); }));
  EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_solver_input.json"}));
}

// An engine in a folder the user may not write (installed by the system): the run's
// files go to the program's data folder, and the engine runs there.
TEST(RunEngine, AnEngineInAReadOnlyFolderRunsInTheDataFolder) {
  FakeEngine fake;
  fake.answer_stdout(kDocument);
  ScopedEnv xdg("XDG_DATA_HOME", (fake.tmp.path() / "xdg").string());
  ReadOnlyFolder read_only(fake.dir());
  if (!read_only.refuses_writes()) GTEST_SKIP() << "no way to make a folder refuse writes here";

  auto r = run_engine(300, kInput, engine::kFullInputCopy, fake.control);
  ASSERT_EQ(coded(r), "ok");
  EXPECT_EQ(r->output, kDocument);
  const std::filesystem::path run_dir = fake.tmp.path() / "xdg" / "brenu-orvanta" / "solver";
  auto calls = fake.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["cwd"], run_dir.string());
  EXPECT_EQ(std::filesystem::path(calls[0]["args"][0].get<std::string>()).parent_path(), run_dir);
  EXPECT_EQ(calls[0]["input"], kInput);
  EXPECT_EQ(read_file(run_dir / "last_solver_input.json"), kInput);
  EXPECT_EQ(read_file(run_dir / "last_solver_result.json"), kDocument);
  EXPECT_EQ(fake.run_files(), std::vector<std::string>{});
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(run_dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"last_solver_input.json", "last_solver_result.json"}));
}

TEST(RunEngine, ACancelRequestedBeforeTheWaitEndsTheRunAfterTheEngine) {
  FakeEngine fake;
  fake.answer_stdout(kDocument);
  fake.control.cancel_requested = true;  // the signal found no waiter and was lost
  EXPECT_EQ(coded(run_engine(std::nullopt, kInput, engine::kFullInputCopy, fake.control)), "SOLVER_CANCELLED");
  EXPECT_EQ(fake.calls().size(), 1u);  // the engine ran to its end
  EXPECT_EQ(fake.run_files(), (std::vector<std::string>{"last_solver_input.json"}));
}

// The program's own engine, beside a program in bin/, is in the installed layout's test.
TEST(EnginePath, EnvironmentThenInstalledThenTheProgramsOwn) {
  ::setenv("SCHEDULER_EXE_PATH", "  /x/y.exe ", 1);
  EXPECT_EQ(engine::resolve_engine_path(), "  /x/y.exe ");
  ::unsetenv("SCHEDULER_EXE_PATH");
  const std::string unset = engine::resolve_engine_path();
  ::setenv("SCHEDULER_EXE_PATH", "/x/\xff.exe", 1);  // not UTF-8: as if unset
  EXPECT_EQ(engine::resolve_engine_path(), unset);
  ::unsetenv("SCHEDULER_EXE_PATH");
  // Neither the recorded engine nor the program's own is there: the recorded one is named.
  engine::set_installed_engine_path("/first/engine/scheduler.exe");
  engine::set_installed_engine_path("/second/engine/scheduler.exe");
  EXPECT_EQ(engine::resolve_engine_path(), "/first/engine/scheduler.exe");
}

// A run of an engine in such a folder goes to "solver" in the data folder even when the
// folder could be written (a program run as root).
TEST(EnginePath, OnlyFoldersBelowUsrButNotUsrLocalAreThePackageManagers) {
  const std::pair<const char*, bool> cases[] = {
      {"/usr/lib/brenu-orvanta", true},         {"/usr/bin", true},
      {"/usr", true},                           {"/usr/lib/../local/lib", false},
      {"/usr/local/lib/brenu-orvanta", false},  {"/usr/local", false},
      {"/usrx/lib", false},                     {"/tmp/root/usr/lib/brenu-orvanta", false},
      {"/opt/brenu-orvanta", false},            {"usr/lib", false},
  };
  for (const auto& [folder, owned] : cases) EXPECT_EQ(platform::package_manager_folder(folder), owned) << folder;
}

TEST(EnginePath, SpawnErrorCodeTellsAFileFromAFolderOrNothing) {
  TempDir tmp;
  write_file(tmp.path() / "file", "x");
  EXPECT_EQ(engine::spawn_error_code(tmp.path() / "file"), ErrorCode::EngineNotRunnable);
  EXPECT_EQ(engine::spawn_error_code(tmp.path()), ErrorCode::SolverExeNotFound);
  EXPECT_EQ(engine::spawn_error_code(tmp.path() / "none"), ErrorCode::SolverExeNotFound);
}

}  // namespace
}  // namespace orv::test
