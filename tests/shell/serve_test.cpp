// The real executable with --serve, driven over HTTP on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>

#include <future>

#include "app/headless/server.h"
#include "app/platform/system.h"
#include "engine_protocol/fake_engine.h"
#include "support/app_fixture.h"
#include "support/served_program.h"

namespace orv {
namespace {

using test::Endpoint;
using test::Reply;
using test::ServedProgram;

Reply post_to_path(const Endpoint& at, const std::string& path, const std::string& body,
           httplib::Headers headers = {}, bool with_token = true) {
  httplib::Client client("127.0.0.1", at.port);
  client.set_read_timeout(60, 0);
  if (with_token) headers.emplace(std::string(headless::kTokenHeader), at.token);
  auto res = client.Post(path.c_str(), headers, body, "application/json");
  if (!res) return {};
  return {res->status, res->body};
}

class ServeTest : public testing::Test {
 protected:
  void SetUp() override {
    at_ = program.endpoint();
    ASSERT_TRUE(at_);
    at = *at_;
  }
  test::TempDir xdg;
  ServedProgram program{xdg.path()};
  std::optional<Endpoint> at_;
  Endpoint at;
};

TEST_F(ServeTest, CallsWithoutTheTokenOrWithAForeignHostAreRefusedBeforeAnythingRuns) {
  const std::string set = R"({"state":"granted"})";
  EXPECT_EQ(post_to_path(at, "/invoke/set_consent", set, {}, /*with_token=*/false).status, 403);
  EXPECT_EQ(post_to_path(at, "/invoke/set_consent", set, {{std::string(headless::kTokenHeader), at.token + "0"}}, false).status,
            403);
  EXPECT_EQ(post_to_path(at, "/invoke/set_consent", set, {{std::string(headless::kTokenHeader), ""}}, false).status, 403);
  Reply foreign = post_to_path(at, "/invoke/set_consent", set, {{"Host", "evil.example:" + std::to_string(at.port)}});
  EXPECT_EQ(foreign.status, 403);
  EXPECT_EQ(foreign.body, R"("forbidden")");
  EXPECT_EQ(post_to_path(at, "/invoke/nope", "{}", {}, false).status, 403);  // not even the name is looked at
  EXPECT_FALSE(std::filesystem::exists(xdg.path() / "brenu-orvanta" / "consent.json"));

  // localhost with the port is the other name of this server.
  EXPECT_EQ(post_to_path(at, "/invoke/get_consent", "{}", {{"Host", "localhost:" + std::to_string(at.port)}}).status, 200);
}

TEST_F(ServeTest, CommandsOverHttp) {
  struct Case {
    std::string name;
    std::string body;
    int status;
    std::string answer;
  };
  const Case cases[] = {
      {"machine_info", "{}", 200, R"({"cpu_cores":)" + std::to_string(platform::logical_processor_count()) + "}"},
      {"get_consent", "{}", 200, R"("unanswered")"},
      {"set_consent", R"({"state":"granted"})", 200, "null"},
      {"get_consent", "", 200, R"("granted")"},
      {"set_consent", R"({"state":"yes"})", 400,
       R"("invalid args `state` for command `set_consent`: unknown variant `yes`, expected one of `unanswered`, `granted`, `denied`")"},
      {"set_consent", R"(["granted"])", 400,
       R"("invalid args `state` for command `set_consent`: command set_consent missing required key state")"},
      {"report_telemetry_event", R"({"eventType":"export","durationMs":1.5})", 400,
       R"("invalid args `durationMs` for command `report_telemetry_event`: invalid type: floating point `1.5`, expected i64")"},
      {"report_telemetry_event", R"({"eventType":"app_ready","context":"/"})", 200, "null"},
      {"list_nothing", "{}", 404, R"("Command list_nothing not found")"},
      {"Machine_info", "{}", 404, R"("Command Machine_info not found")"},
      {"machine_info", "{not json", 400, R"("the request body is not JSON")"},
  };
  for (const auto& c : cases) {
    Reply r = post_to_path(at, "/invoke/" + c.name, c.body);
    EXPECT_EQ(r.status, c.status) << c.name << " " << c.body;
    EXPECT_EQ(r.body, c.answer) << c.name << " " << c.body;
  }
  EXPECT_EQ(test::read_file(xdg.path() / "brenu-orvanta" / "consent.json"), "{\n  \"usage_data\": \"granted\"\n}");
}

// A headless run never loads the window libraries (they cost most of the start-up time
// and memory): only the window part brings them in.
TEST(ServeStart, MapsNoWindowLibrary) {
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  ASSERT_TRUE(program.endpoint());
  const std::string maps = test::read_file("/proc/" + std::to_string(program.pid()) + "/maps");
  ASSERT_NE(maps.find("libsqlite3"), std::string::npos) << "the map is read";
  for (const char* library : {"libgtk-3", "libwebkit2gtk", "libjavascriptcoregtk", "brenu-orvanta-window"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
}

TEST_F(ServeTest, SigtermEndsTheRunCleanly) {
  EXPECT_EQ(post_to_path(at, "/invoke/machine_info", "{}").status, 200);
  int status = program.end_with(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ServeTest, SigintEndsTheRunCleanly) {
  int status = program.end_with(SIGINT);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The page that asked for the restart holds the address and the token: the new run keeps
// both, twice over (a run that took them over hands them on again), and answers there.
TEST_F(ServeTest, RestartAppStartsTheProgramAgainWithItsArgumentsOnTheSameAddressAndToken) {
  EXPECT_EQ(post_to_path(at, "/invoke/set_consent", R"({"state":"denied"})").status, 200);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(post_to_path(at, "/invoke/restart_app", "{}").status, 204) << round;
    auto again = program.endpoint();  // the same process, its image replaced, serves anew
    ASSERT_TRUE(again) << round;
    EXPECT_EQ(again->port, at.port) << round;
    EXPECT_EQ(again->token, at.token) << round;
    EXPECT_EQ(post_to_path(at, "/invoke/get_consent", "{}").body, R"("denied")") << round;
    EXPECT_EQ(post_to_path(at, "/invoke/get_consent", "{}", {}, /*with_token=*/false).status, 403) << round;
  }
  // The token went over in a pipe: other processes can read a process's arguments and
  // environment.
  const std::string proc = "/proc/" + std::to_string(program.pid());
  EXPECT_NE(test::read_file(proc + "/environ").find("ORVANTA_SERVE_HANDOVER="), std::string::npos) << "a run that took over";
  EXPECT_EQ(test::read_file(proc + "/environ").find(at.token), std::string::npos);
  EXPECT_EQ(test::read_file(proc + "/cmdline").find(at.token), std::string::npos);
  int status = program.end_with(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The processes whose working folder is `dir`: the engine runs in its own folder.
std::vector<pid_t> processes_working_in(const std::filesystem::path& dir) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    if (std::filesystem::read_symlink(entry.path() / "cwd", gone) == dir) found.push_back(std::stoi(name));
  }
  return found;
}

// Kills what is left of the engines when the test ends, whatever its outcome.
struct KillEnginesOnExit {
  std::filesystem::path dir;
  ~KillEnginesOnExit() {
    for (pid_t pid : processes_working_in(dir)) kill(pid, SIGKILL);
  }
};

// A new timetable version on the served program: its id as text, empty when none was made.
std::string new_schedule(const Endpoint& at) {
  Reply schedule = post_to_path(at, "/invoke/create_schedule", R"({"input":{"name":"Güz"}})");
  EXPECT_EQ(schedule.status, 200) << schedule.body;
  return schedule.status == 200 ? std::to_string(Json::parse(schedule.body)["id"].get<std::int64_t>()) : "";
}

TEST(ServeSolve, SigtermWhileTheEngineRunsEndsTheEngineAndThenTheRun) {
  test::FakeEngine engine;  // named by SCHEDULER_EXE_PATH, which the program inherits
  engine.script({{"hang", true}});  // runs until it is killed
  KillEnginesOnExit cleanup{std::filesystem::canonical(engine.dir())};
  test::TempDir xdg;
  ServedProgram program(xdg.path());
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  const std::string id = new_schedule(*at);
  ASSERT_FALSE(id.empty());

  auto solving = std::async(std::launch::async, [&] {
    return post_to_path(*at, "/invoke/solve_schedule", R"({"scheduleId":)" + id + R"(,"timeLimitSeconds":1800})");
  });
  auto engine_runs = [&] {
    auto calls = engine.calls();
    return std::count_if(calls.begin(), calls.end(), [](const Json& c) { return c["args"] != Json::array({"--version"}); });
  };
  ASSERT_TRUE(test::eventually([&] { return engine_runs() == 1 && !processes_working_in(cleanup.dir).empty(); }));

  std::optional<int> status = program.end_within(SIGTERM, test::kHangGuard);
  ASSERT_TRUE(status) << "the program still runs a minute after SIGTERM";
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(processes_working_in(cleanup.dir), std::vector<pid_t>{});
  Reply solved = solving.get();
  EXPECT_EQ(solved.status, 400);
  EXPECT_NE(solved.body.find("SOLVER_CANCELLED"), std::string::npos) << solved.body;
}

// Each engine run holds its three streams and nothing else of the program's: neither the
// listening socket nor the connection whose call started it, which the HTTP library
// opens without close-on-exec; in a run that was restarted as in the first.
TEST(ServeEngine, AnEngineRunHoldsOnlyItsThreeStreamsBeforeAndAfterARestart) {
  test::FakeEngine engine;  // named by SCHEDULER_EXE_PATH, which the program inherits
  test::TempDir xdg;
  ServedProgram program(xdg.path());
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  const std::string id = new_schedule(*at);
  ASSERT_FALSE(id.empty());
  const std::string solve = R"({"scheduleId":)" + id + "}";
  for (int round = 0; round < 2; ++round) {
    // Both calls on one kept-alive connection: it is open while the second one runs too.
    httplib::Client kept("127.0.0.1", at->port);
    kept.set_keep_alive(true);
    kept.set_read_timeout(120, 0);
    const httplib::Headers token{{std::string(headless::kTokenHeader), at->token}};
    ASSERT_TRUE(kept.Post("/invoke/engine_version", token, "{}", "application/json")) << round;
    ASSERT_TRUE(kept.Post("/invoke/solve_schedule", token, solve, "application/json")) << round;
    if (round == 0) {
      ASSERT_EQ(post_to_path(*at, "/invoke/restart_app", "{}").status, 204);
      ASSERT_TRUE(program.endpoint());
    }
  }
  const std::vector<Json> calls = engine.calls();
  ASSERT_GE(calls.size(), 4u);
  for (const Json& call : calls) EXPECT_EQ(call["fds"], Json::array({0, 1, 2})) << call["args"];
}

// The start stops when the database cannot be opened: a file that is no database, or a
// data folder that another instance holds.
TEST(ServeStart, StopsWhenTheDatabaseCannotBeOpened) {
  test::TempDir xdg;
  test::write_file(xdg.path() / "brenu-orvanta" / "brenu-orvanta.db", std::string(4096, 'x'));
  ServedProgram program(xdg.path(), xdg.path() / "errors");
  EXPECT_EQ(program.next_line(), "");  // nothing served
  int status = program.end_with(0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(test::read_file(xdg.path() / "errors").rfind("failed to initialize sqlite pool: ", 0), 0u)
      << test::read_file(xdg.path() / "errors");
}

TEST(ServeStart, ASecondInstanceOnTheSameDataFolderStops) {
  test::TempDir xdg;
  ServedProgram first(xdg.path());
  ASSERT_TRUE(first.endpoint());
  ServedProgram second(xdg.path(), xdg.path() / "errors");
  EXPECT_EQ(second.next_line(), "");
  int status = second.end_with(0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(test::read_file(xdg.path() / "errors").rfind("failed to initialize sqlite pool: ", 0), 0u);
}

}  // namespace
}  // namespace orv
