// The program as installed: the executable in usr/bin, its parts and engine in
// usr/lib/brenu-orvanta, started with no variable that names them. It is the unpacked
// Debian package when ORVANTA_INSTALLED_PROGRAM names its executable (the package check,
// tests/package/check_package.sh), else this build's files copied into that layout. Each
// check holds it against the build's own program, run as from the build folder.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless/server.h"
#include "core/json.h"
#include "support/app_fixture.h"
#include "support/private_display.h"
#include "support/processes.h"
#include "support/served_program.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// The build's files in the installed layout, or the package's when the check names it.
class InstalledLayout {
 public:
  InstalledLayout() {
    if (const char* given = std::getenv("ORVANTA_INSTALLED_PROGRAM"); given && *given) {
      program_ = given;
      return;
    }
    const fs::path bin = root_.path() / "usr" / "bin", lib = root_.path() / "usr" / "lib" / "brenu-orvanta";
    fs::create_directories(bin);
    fs::create_directories(lib);
    const fs::path built = fs::path(ORVANTA_EXE).parent_path();
    fs::copy_file(ORVANTA_EXE, bin / "brenu-orvanta");
    for (const char* part : {"brenu-orvanta-window.so", "brenu-orvanta-net.so"}) fs::copy_file(built / part, lib / part);
    fs::copy_file(SCHEDULER_EXE, lib / "scheduler.exe");
    program_ = bin / "brenu-orvanta";
  }
  const fs::path& program() const { return program_; }
  fs::path files() const { return (program_.parent_path() / "../lib/brenu-orvanta").lexically_normal(); }

 private:
  TempDir root_;
  fs::path program_;
};

std::string output_of(const fs::path& exe, const std::string& argument) {
  std::string text;
  FILE* pipe = ::popen(("'" + exe.string() + "' " + argument + " 2>&1").c_str(), "r");
  if (!pipe) return text;
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

Json call(const Endpoint& at, const std::string& name, const Json& args) {
  Reply reply = invoke(at, name, args.dump());
  EXPECT_EQ(reply.status, 200) << name << ": " << reply.body;
  return Json::parse(reply.body, nullptr, false);
}

// Two classes with maths and Turkish from two teachers over a five-day week of six hours,
// in one timetable version, solved; the placements as "class subject@hour", sorted.
struct Solved {
  Json placed;
  std::vector<std::string> placements;
  std::string interface_page;
};

Solved solve_small_school(const Endpoint& at) {
  Json week = Json::array();
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < 6; ++p) week.push_back(d * 100 + p);
  call(at, "update_school_hours", {{"hours", week}});
  auto subject = [&](const char* name, const char* code, int hours) {
    return call(at, "create_subject", {{"input", {{"name", name}, {"code", code}, {"weekly_hours", hours},
                                                  {"pattern", Json::array()}, {"group_name", nullptr}}}})["id"];
  };
  auto teacher = [&](const char* name, const char* code) {
    return call(at, "create_teacher", {{"input", {{"name", name}, {"code", code}, {"homeroom_class_id", nullptr},
                                                  {"social_club", nullptr}, {"branch", nullptr}}}})["id"];
  };
  const Json mat = subject("Matematik", "MAT", 4), tur = subject("Türkçe", "TUR", 3);
  const Json ay = teacher("Ayşe Yıldız", "AY"), bk = teacher("Bora Kaya", "BK");
  for (const char* name : {"9-A", "9-B"}) {
    const Json klass = call(at, "create_class", {{"input", {{"name", name}, {"hours", week}}}})["id"];
    for (const auto& [s, t] : {std::pair{mat, ay}, std::pair{tur, bk}})
      call(at, "save_lesson", {{"input", {{"id", nullptr}, {"class_id", klass}, {"subject_id", s}, {"group_id", nullptr},
                                          {"weekly_hours", nullptr}, {"pattern", nullptr}, {"teacher_ids", {t}},
                                          {"classroom_ids", Json::array()}, {"co_class_subject_ids", Json::array()}}}});
  }
  const Json version = call(at, "create_schedule", {{"input", {{"name", "Güz Dönemi"}, {"effective_from", nullptr},
                                                               {"effective_to", nullptr}}}})["id"];
  Solved solved;
  solved.placed = call(at, "solve_schedule", {{"scheduleId", version}, {"timeLimitSeconds", 180}});
  for (const Json& a : call(at, "list_schedule_assignments", {{"scheduleId", version}}))
    solved.placements.push_back(a["class_subject_id"].dump() + "@" + a["hour"].dump());
  std::sort(solved.placements.begin(), solved.placements.end());
  httplib::Client client("127.0.0.1", at.port);
  if (auto page = client.Get("/")) solved.interface_page = page->body;
  return solved;
}

TEST(InstalledProgram, AnswersTheBuildsVersionsAndItsEngineAnswersToo) {
  InstalledLayout installed;
  EXPECT_EQ(output_of(installed.program(), "--version"), output_of(ORVANTA_EXE, "--version"));
  const std::string engine = output_of(installed.files() / "scheduler.exe", "--version");
  EXPECT_NE(engine.find("\"engine_version\""), std::string::npos) << engine;
  EXPECT_EQ(engine, output_of(SCHEDULER_EXE, "--version"));
}

// Served with no variable naming the engine, the program finds its own; its folder
// refusing writes as the package manager's does, the run goes to "solver" in the data
// folder. The timetable and the interface are the build's.
TEST(InstalledProgram, ServesAndSolvesTheSmallSchoolWithItsOwnEngineAsTheBuildDoes) {
  InstalledLayout installed;
  ::unsetenv("SCHEDULER_EXE_PATH");
  TempDir xdg;
  const fs::path errors = xdg.path() / "errors.log";
  Solved own;
  {
    ReadOnlyFolder sealed(installed.files());
    ServedProgram program(xdg.path(), errors, installed.program().string());
    auto at = program.endpoint();
    ASSERT_TRUE(at);
    own = solve_small_school(*at);
    // A request to the (unreachable) update server loads the network part.
    invoke(*at, "check_app_update");
    if (sealed.refuses_writes()) {
      EXPECT_TRUE(fs::exists(xdg.path() / "brenu-orvanta" / "solver" / "last_solver_input.json"));
    }
  }
  EXPECT_EQ(own.placed, Json(14)) << read_file(errors);
  EXPECT_EQ(read_file(errors).find("cannot load the network part"), std::string::npos) << read_file(errors);

  ::setenv("SCHEDULER_EXE_PATH", SCHEDULER_EXE, 1);
  TempDir build_xdg;
  ServedProgram build(build_xdg.path());
  ::unsetenv("SCHEDULER_EXE_PATH");
  auto at = build.endpoint();
  ASSERT_TRUE(at);
  const Solved built = solve_small_school(*at);
  EXPECT_EQ(own.placed, built.placed);
  EXPECT_EQ(own.placements, built.placements);
  EXPECT_FALSE(own.interface_page.empty());
  EXPECT_EQ(own.interface_page, built.interface_page);
}

TEST(InstalledProgram, OpensItsWindowWithThePartFromItsLibFolder) {
  InstalledLayout installed;
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  TempDir xdg;
  const WindowRun run = run_window_until_loaded(installed.program().string(), display.name(), xdg.path(),
                                                (installed.files() / "brenu-orvanta-window.so").string());
  EXPECT_TRUE(run.loaded);
  EXPECT_FALSE(run.ended_by_itself) << "the program ended by itself, status " << run.status;
  EXPECT_TRUE(run.ended_on_sigterm && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
}

}  // namespace
}  // namespace orv::test
