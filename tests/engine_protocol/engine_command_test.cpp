// Short engine queries and the process runner's own bounds, against the fake engine.
#include "app/engine/engine_command.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "app/engine/child_process.h"
#include "app/platform/descriptors.h"
#include "app/platform/file_modes.h"
#include "fake_engine.h"
#include "support/app_fixture.h"
#include "support/coded.h"
#include "support/hang_guard.h"
#include "support/inheritable_connection.h"
#include "support/private_modes.h"

namespace orv::test {
namespace {

using engine::run_engine_command;

TEST(EngineCommand, AnswersTheOutputAsTextWhateverTheExit) {
  struct Case {
    const char* name;
    Json version;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"version with a line break", {{"stdout", "{\"engine_version\":\"1.0.16\"}\n"}}, "{\"engine_version\":\"1.0.16\"}\n"},
      {"non-zero exit", {{"stdout", "1.0.3"}, {"exit_code", 2}}, "1.0.3"},
      {"nothing printed", Json::object(), ""},
      {"error output is not part of it", {{"stdout", "a"}, {"stderr", "noise"}}, "a"},
      {"bytes that are not UTF-8", {{"stdout_hex", "61ff62"}}, "a\xEF\xBF\xBD" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine fake;
    fake.script({{"version", c.version}});
    testing::internal::CaptureStderr();
    auto r = run_engine_command({"--version"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(r.ok()) << coded(r);
    EXPECT_EQ(*r, c.text);
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0]["args"], Json::array({"--version"}));
    EXPECT_EQ(fake.calls()[0]["cwd"], std::filesystem::current_path().string());
  }
}

TEST(EngineCommand, AnEngineThatCannotStart) {
  FakeEngine fake;
  write_file(fake.dir() / "plain", "not a program");
  for (auto [target, code] : {std::pair{fake.dir(), "SOLVER_EXE_NOT_FOUND"},
                              std::pair{fake.dir() / "missing", "SOLVER_EXE_NOT_FOUND"},
                              std::pair{fake.dir() / "plain", "ENGINE_NOT_RUNNABLE"}}) {
    fake.point_at(target.string());
    testing::internal::CaptureStderr();
    auto r = run_engine_command({"--version"});
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[scheduler-bin] spawn failed: ", 0), 0u);
    EXPECT_EQ(coded(r), code) << target;
  }
}

// While it waits, the query's engine runs at the solver's low priority too.
TEST(EngineCommand, AQueryRunsAtTheSolversLowPriority) {
  FakeEngine fake;
  fake.script({{"version", {{"hang", true}}}});
  auto query = std::async(std::launch::async, [] { return run_engine_command({"--version"}); });
  ASSERT_TRUE(eventually([&] { return !fake.calls().empty(); }));
  const int pid = fake.calls()[0]["pid"].get<int>();
  EXPECT_EQ(niceness_of(std::to_string(pid)), engine::kEngineNice);
  ::kill(pid, SIGKILL);  // an ending of its own, so the query need not wait out its limit
  EXPECT_EQ(coded(query.get()), "ok");
}

TEST(EngineCommand, AHungEngineIsStoppedAfterTheTimeLimit) {
  FakeEngine fake;
  fake.script({{"version", {{"hang", true}}}});
  testing::internal::CaptureStderr();
  auto r = run_engine_command({"--version"}, engine::kEngineOutputCap, std::chrono::seconds(1));
  EXPECT_EQ(coded(r), "ENGINE_NOT_RUNNABLE");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[scheduler-bin] no answer within 1 s; engine stopped\n");
}

// The runner's bounds themselves, with small limits so that the cases stay short. (A
// flood against the query's own time limit would race it, so the cap is tested here and
// in the solve runner, which has no time limit.)
// A kernel without close_range: the walk over the descriptors /proc lists closes each of
// them from 3 up, far-off numbers and those opened without close-on-exec among them.
// Run in a child, which then tells what it still holds by its exit status.
TEST(ChildProcess, TheListedWalkClosesEveryDescriptorFromThree) {
  InheritableConnection connection;
  ASSERT_TRUE(connection.open());
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  ASSERT_EQ(::dup2(pipe_fds[0], 900), 900);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::close_listed_descriptors_from(3);
    int still_open = 0;
    for (int fd = 0; fd < 1024; ++fd) still_open += ::fcntl(fd, F_GETFD) >= 0 && fd >= 3;
    ::_exit(still_open == 0 && ::fcntl(2, F_GETFD) >= 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(900);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child still held a descriptor from 3 up, or lost standard error";
}

TEST(ChildProcess, BoundsEndTheWholeGroupAndReapTheChild) {
  FakeEngine fake;
  fake.script({{"stdout", "abcdef"}, {"hang", true}});
  engine::ChildCommand command{fake.exe(), {"x"}, std::nullopt, {}, false};

  auto timed = engine::run_child(command, {std::chrono::milliseconds(200), engine::kEngineOutputCap, -1});
  EXPECT_EQ(timed.end, engine::ChildOutcome::End::TimedOut);

  auto capped = engine::run_child(command, {std::nullopt, 5, -1});
  EXPECT_EQ(capped.end, engine::ChildOutcome::End::OutputTooLarge);

  fake.script({{"stdout", "abcde"}});
  auto exact = engine::run_child(command, {std::nullopt, 5, -1});
  EXPECT_EQ(exact.end, engine::ChildOutcome::End::Exited);
  EXPECT_TRUE(exact.clean_exit);
  EXPECT_EQ(exact.output, "abcde");

  // No child is left unreaped: waitpid finds none.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

// The program makes what it writes private from the start of main; the engine it runs
// writes into the data folder as the program does, while a program started for the user
// (the browser of a link) makes the user's files as the session would.
TEST(ChildProcess, AnEngineRunKeepsThePrivateUmaskAndAProgramStartedForTheUserTheSessions) {
  TempDir dir;
  const std::filesystem::path detached_umask = dir.path() / "umask";
  UsualUmask session;
  platform::keep_created_files_private();
  const engine::ChildCommand engine_run{"/bin/sh", {"-c", "umask"}, std::nullopt, {}, false};
  const engine::ChildOutcome run = engine::run_child(engine_run, {std::nullopt, engine::kEngineOutputCap, -1});
  const std::optional<pid_t> detached =
      engine::start_detached("/bin/sh", {"-c", "umask > '" + detached_umask.string() + "'"});
  ASSERT_TRUE(detached.has_value());
  int status = 0;
  ASSERT_EQ(::waitpid(*detached, &status, 0), *detached);
  std::stringstream written;
  written << std::ifstream(detached_umask).rdbuf();

  EXPECT_EQ(run.output, "0077\n");
  EXPECT_EQ(written.str(), "0022\n");
}

}  // namespace
}  // namespace orv::test
