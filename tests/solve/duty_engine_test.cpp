// A two-week duty roster of a generated school filled by solve_duty_schedule through the
// real dispatcher with our own engine, and the answer judged by the engine tests' own
// duty checker: the document that was sent, the answer that came back, and the roster
// that was written from it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "app/command_table.h"
#include "bench/large_school.h"
#include "engine/duty_checker.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"

namespace orv::test {
namespace {

std::string rule_breaks(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}

using Cell = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;  // week, teacher, day, location

struct RotationCase {
  std::string name, rotation;
  bool vary_days;
};

TEST(DutyEngine, ATwoWeekRosterOfAGeneratedSchoolIsFilledWithinEveryRule) {
  const std::vector<RotationCase> cases = {
      {"the same days each week", "location", false},
      {"days that change from week to week", "day_and_location", true},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    auto school = bench::generate_school(tmp.path() / "school", bench::SchoolSize::medium());
    ASSERT_TRUE(school.ok()) << to_diagnostic(school.error());
    const std::filesystem::path engine_dir = tmp.path() / "engine";
    std::filesystem::create_directories(engine_dir);
    std::filesystem::create_symlink(SCHEDULER_EXE, engine_dir / "scheduler.exe");
    ScopedEnv exe("SCHEDULER_EXE_PATH", (engine_dir / "scheduler.exe").string());

    AppFixture fx;
    fx.app->manage(school->db.pool);
    fx.app->manage(std::make_shared<SolveControl>());
    dispatch::Dispatcher d(command_table());
    auto ok = [&](const std::string& command, const std::string& args) {
      Answer a = call(d, *fx.app, command, args);
      EXPECT_EQ(a.kind, Answer::Resolved) << command << " " << args << " -> " << a.json;
      return a.kind == Answer::Resolved ? Json::parse(a.json) : Json();
    };

    ok("create_duty_locations_bulk", R"({"inputs":[["Bahçe","BH"],["Kantin","KN"],["Koridor","KR"],["Kapı","KP"]]})");
    const std::int64_t roster =
        ok("create_duty_schedule", R"({"input":{"name":"Nöbet","effective_from":null,"effective_to":null}})")["id"];
    const std::string r = std::to_string(roster);
    ok("set_duty_cycle",
       R"({"dutyScheduleId":)" + r + R"(,"cycle":{"cycle_weeks":2,"rotation":")" + c.rotation + R"("}})");
    ok("set_duty_rules", R"({"dutyScheduleId":)" + r + R"(,"rules":{"no_lesson_days":"never",)" +
                             R"("few_lesson_days":"last_resort","few_lesson_threshold":2,"vary_days":)" +
                             (c.vary_days ? "true" : "false") + "}}");
    const Json locations = ok("list_duty_locations", "{}");
    ok("set_duty_location_config", R"({"dutyScheduleId":)" + r + R"(,"dutyLocationId":)" +
                                       std::to_string(locations[0]["id"].get<std::int64_t>()) + R"(,"requiredCount":2})");
    const Json slots = ok("list_duty_time_slots", R"({"dutyScheduleId":)" + r + "}");
    const std::int64_t evening_slot = slots[1]["id"];
    // A fixed duty in each week, in the later slot, and a teacher-day locked without one.
    const Json teachers = ok("list_teachers", "{}");
    const std::int64_t t0 = teachers[0]["id"], t1 = teachers[1]["id"];
    const std::int64_t kept_location = locations[1]["id"];
    for (int week : {0, 1}) {
      ok("set_duty_assignment", R"({"dutyScheduleId":)" + r + R"(,"input":{"week":)" + std::to_string(week) +
                                    R"(,"teacher_id":)" + std::to_string(t0) + R"(,"day":2,"duty_location_id":)" +
                                    std::to_string(kept_location) + R"(,"time_slot_id":)" +
                                    std::to_string(evening_slot) + "}}");
      ok("set_duty_lock", R"({"dutyScheduleId":)" + r + R"(,"teacherId":)" + std::to_string(t0) +
                              R"(,"day":2,"locked":true,"week":)" + std::to_string(week) + "}");
    }
    ok("set_duty_lock", R"({"dutyScheduleId":)" + r + R"(,"teacherId":)" + std::to_string(t1) +
                            R"(,"day":0,"locked":true,"week":1})");

    const Json count = ok("solve_duty_schedule", R"({"dutyScheduleId":)" + r + R"(,"lessonScheduleId":)" +
                                                     std::to_string(school->schedule_id) + "}");
    const Json input = Json::parse(read_file(engine_dir / "last_duty_input.json"));
    const Json answer = Json::parse(read_file(engine_dir / "last_solver_result.json"));
    ASSERT_EQ(answer["status"], "ok") << answer.dump().substr(0, 300);
    EXPECT_EQ(input["weeks"], 2);
    EXPECT_EQ(input["fixed_days"], c.rotation == "location");
    EXPECT_EQ(input.contains("vary_days"), c.vary_days);
    EXPECT_EQ(rule_breaks(engine_test::check_duty_answer(input, answer)), "");
    ASSERT_EQ(count, answer["assignments"].size());
    // "ok" is every place of every day filled, the fixed duties among them.
    std::size_t places = 0;
    for (const Json& l : input["locations"]) places += l["count"].get<std::size_t>() * input["days"].size();
    EXPECT_EQ(count, places);

    // The roster holds exactly the answer: weeks laid end to end, the fixed duties in
    // their own slot, every other cell in the first slot, and nothing on the bare lock.
    std::set<Cell> answered;
    for (const Json& a : answer["assignments"]) {
      const std::int64_t day = a["day"];
      answered.insert({day / 7, a["teacher_id"], day % 7, a["location_id"]});
    }
    auto stored = school->db.pool->query_all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
        "SELECT week, teacher_id, day, duty_location_id, time_slot_id FROM duty_assignments WHERE duty_schedule_id = ?",
        roster);
    ASSERT_TRUE(stored.ok());
    std::set<Cell> written;
    for (auto [week, teacher, day, location, slot] : *stored) {
      written.insert({week, teacher, day, location});
      const bool fixed = teacher == t0 && day == 2;
      EXPECT_EQ(slot, fixed ? evening_slot : slots[0]["id"].get<std::int64_t>()) << teacher << "/" << day;
      EXPECT_FALSE(teacher == t1 && week == 1 && day == 0);
    }
    EXPECT_EQ(written, answered);
    EXPECT_TRUE(written.count({0, t0, 2, kept_location}) && written.count({1, t0, 2, kept_location}));
  }
}

}  // namespace
}  // namespace orv::test
