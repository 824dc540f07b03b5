// A small school entered through the commands of the real program over loopback HTTP,
// solved with our own engine, and the stored placements judged by the checker that the
// engine tests use.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/db/connection.h"
#include "core/db/paths.h"
#include "engine/checker.h"
#include "support/app_fixture.h"
#include "support/served_program.h"

namespace orv::test {
namespace {

// Enters a school by posting commands to a running copy of the program, has it solved by the real
// engine, then judges what the database holds. Ids returned by the create commands feed the later
// request bodies, so classes, teachers and the classroom come before the lessons, and the schedule
// before its blocked hours. The environment variables have to be set before the program starts,
// because it inherits them. At the end, the engine's input file and the stored rows are joined
// into one answer for the checker.
struct Env {
  Env(const char* name, const std::string& value) : name(name) { ::setenv(name, value.c_str(), 1); }
  ~Env() { ::unsetenv(name); }
  const char* name;
};

class Client {
 public:
  explicit Client(Endpoint at) : at_(std::move(at)) {}
  // A refused command is recorded as a failure but does not stop the test. The caller then gets a
  // null Json, which id() turns into -1.
  Json ok(const std::string& command, const std::string& body) {
    Reply r = invoke(at_, command, body);
    EXPECT_EQ(r.status, 200) << command << " " << body << " -> " << r.body;
    return r.status == 200 ? Json::parse(r.body) : Json();
  }
  std::int64_t id(const std::string& command, const std::string& body) {
    Json v = ok(command, body);
    // Calling value() on a Json that is not an object would throw, so the null from a refused
    // command is caught first.
    return v.is_object() ? v.value("id", std::int64_t{-1}) : -1;
  }

 private:
  Endpoint at_;
};

// Six lessons a day, Monday to Friday.
std::string week_hours() {
  std::string s = "[";
  // An hour is day * 100 + period, both from zero: Friday's last lesson is 4 * 100 + 5 = 405. The
  // list holds 30 hours, and the size test leaves out the comma before the first.
  for (int d = 0; d < 5; ++d)
    for (int p = 0; p < 6; ++p) s += (s.size() > 1 ? "," : "") + std::to_string(d * 100 + p);
  return s + "]";
}

TEST(EndToEnd, ASchoolEnteredThroughTheCommandsIsSolvedAndStoredWithinTheRules) {
  TempDir tmp;
  std::filesystem::create_directories(tmp.path() / "engine");
  // The engine is linked into the temporary folder so that its input file is written there, where
  // the end of the test reads it.
  std::filesystem::create_symlink(SCHEDULER_EXE, tmp.path() / "engine" / "scheduler.exe");
  Env exe("SCHEDULER_EXE_PATH", (tmp.path() / "engine" / "scheduler.exe").string());
  Env threads("SCHED_THREADS", "2");
  ServedProgram program(tmp.path() / "xdg", tmp.path() / "stderr.log");
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  Client c(*at);

  std::vector<std::int64_t> classes, teachers;
  for (const char* name : {"9-A", "9-B"})
    classes.push_back(c.id("create_class", std::string(R"({"input":{"name":")") + name + R"(","hours":)" +
                                               week_hours() + "}}"));
  for (const char* code : {"AY", "BO", "CE"})
    teachers.push_back(c.id("create_teacher", std::string(R"({"input":{"name":"Öğretmen )") + code +
                                                  R"(","code":")" + code + R"("}})"));
  const std::int64_t lab = c.id("create_classroom", R"({"input":{"name":"Laboratuvar","code":"LAB"}})");
  struct Subject {
    const char* name;
    const char* code;
    int hours;
    const char* pattern;
    int teacher;  // index into teachers
  };
  // Each pattern adds up to its weekly hours, as 2 + 2 = 4 for Matematik, and a class has 10 hours
  // in all. Teacher 1 takes both Fizik and Müzik, so 3 hours in each class must not collide.
  const Subject subjects[] = {{"Matematik", "MAT", 4, "[2,2]", 0},
                              {"Fizik", "FİZ", 2, "[2]", 1},
                              {"İngilizce", "İNG", 3, "[1,1,1]", 2},
                              {"Müzik", "MÜZ", 1, "[1]", 1}};
  for (const Subject& s : subjects) {
    const std::int64_t subject =
        c.id("create_subject", std::string(R"({"input":{"name":")") + s.name + R"(","code":")" + s.code +
                                   R"(","weekly_hours":)" + std::to_string(s.hours) + R"(,"pattern":)" + s.pattern +
                                   "}}");
    for (std::int64_t cls : classes) {
      // Fizik alone is tied to the laboratory, so both classes need the same room for their
      // two-hour blocks.
      const std::string rooms = std::string(s.code) == "FİZ" ? "[" + std::to_string(lab) + "]" : "[]";
      c.ok("save_lesson", R"({"input":{"class_id":)" + std::to_string(cls) + R"(,"subject_id":)" +
                              std::to_string(subject) + R"(,"teacher_ids":[)" + std::to_string(teachers[s.teacher]) +
                              R"(],"classroom_ids":)" + rooms + "}}");
    }
  }
  const std::int64_t version = c.id("create_schedule", R"({"input":{"name":"Güz"}})");
  const std::string v = std::to_string(version);
  // The first teacher never teaches on Monday morning; 9-A's first Friday hour is kept free if possible.
  c.ok("bulk_set_schedule_blocked_hours",
       R"({"scheduleId":)" + v + R"(,"teacherId":)" + std::to_string(teachers[0]) + R"(,"hours":[0,1]})");
  // Hour 400 is day 4, period 0. It goes in softHours with an empty hours list, so nothing is
  // strictly blocked for the class.
  c.ok("bulk_set_schedule_blocked_hours",
       R"({"scheduleId":)" + v + R"(,"classId":)" + std::to_string(classes[0]) + R"(,"hours":[],"softHours":[400]})");

  // The command answers with the number of hours placed, not of lessons: two classes of 10 hours
  // give 20, though only 8 lessons were saved.
  Json written = c.ok("solve_schedule", R"({"scheduleId":)" + v + R"(,"timeLimitSeconds":180})");
  EXPECT_EQ(written, 2 * (4 + 2 + 3 + 1));
  Json version_row = c.ok("get_schedule", R"({"id":)" + v + "}");
  EXPECT_EQ(version_row.value("status", ""), "solved");

  // The stored placements, made an answer to the input the engine was given.
  Json input = Json::parse(read_file(tmp.path() / "engine" / "last_solver_input.json"));
  auto conn = db::Connection::open(db::database_path(tmp.path() / "xdg" / db::kAppFolderName));
  ASSERT_TRUE(conn.ok());
  auto rows = conn->query_all<std::tuple<std::int64_t, std::int64_t>>(
      "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ? ORDER BY 1, 2", version);
  ASSERT_TRUE(rows.ok());
  std::map<std::int64_t, Json> blocks;
  // Each stored hour becomes a block of its own, so a double lesson at 0 and 1 reads
  // [[0,0],[1,1]]. The first push turns the null entry into an array.
  for (const auto& [cs, hour] : *rows) blocks[cs].push_back({hour, hour});
  Json answer = {{"status", "ok"}, {"lessons", Json::array()}};
  for (const Json& cls : input["classes"])
    for (const Json& l : cls["lessons"])
      answer["lessons"].push_back({{"class_lesson_id", l["class_lesson_id"]},
                                   {"class_id", cls["class_id"]},
                                   {"lesson_id", l["lesson_id"]},
                                   {"duration", l["duration"]},
                                   {"lesson_hours", blocks[l["class_lesson_id"].get<std::int64_t>()]}});
  // The answer is built from the lessons of the input, so a stored row of any other class lesson
  // would not reach the checker. It would still show in the row count below.
  EXPECT_EQ(checker::broken_rules(input, answer), std::vector<std::string>{});
  EXPECT_EQ(rows->size(), 20u);
}

}  // namespace
}  // namespace orv::test
