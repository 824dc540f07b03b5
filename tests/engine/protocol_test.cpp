// The engine's command line and result documents for every input variant.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/checker.h"
#include "engine/engine_process.h"
#include "engine/pigeon_week.h"
#include "support/school_generator.h"

namespace {

using engine_test::beside_single_hour_classes;
using engine_test::lesson;
using engine_test::run_engine;
using engine_test::solve;
using engine_test::streams_when_asked_for;
using engine_test::TempFolder;
using nlohmann::json;

// One class, a school day of `periods` hours on `days` days, and the given lessons.
json one_class(std::vector<json> lessons, int days = 5, int periods = 6) {
  std::vector<int> hours;
  for (int d = 0; d < days; ++d)
    for (int p = 0; p < periods; ++p) hours.push_back(d * 100 + p);
  return {{"classes", {{{"class_id", 1}, {"class_name", "9-A"}, {"lesson_hours", hours}, {"lessons", lessons}}}},
          {"lesson_groups", json::array()}, {"school_hours", hours}, {"global_config", nullptr},
          {"teacher_config", json::array()}, {"lesson_config", json::array()}};
}

std::vector<int> hours_of(const json& answer, int64_t id) {
  std::vector<int> out;
  for (const json& l : answer["lessons"])
    if (l["class_lesson_id"] == id)
      for (const json& b : l["lesson_hours"])
        for (int h = b[0]; h <= b[1].get<int>(); ++h) out.push_back(h);
  return out;
}

// Teachers' free hours as the audit counts them: on each day of three school hours or
// more, the school hours between a teacher's first and last busy hour that are not busy.
int teacher_gap_hours(const json& doc, const json& answer) {
  std::map<int, std::vector<int>> school;
  for (int h : doc["school_hours"]) school[h / 100].push_back(h);
  std::map<std::pair<int64_t, int>, std::set<int>> busy;
  for (const json& l : answer["lessons"])
    for (const json& b : l["lesson_hours"])
      for (int h = b[0]; h <= b[1].get<int>(); ++h)
        for (int64_t t : l["teacher_ids"]) busy[{t, h / 100}].insert(h);
  int gaps = 0;
  for (const auto& [key, hours] : busy) {
    const auto& day = school[key.second];
    if (day.size() < 3) continue;
    for (int h : day) gaps += h > *hours.begin() && h < *hours.rbegin() && !hours.count(h);
  }
  return gaps;
}

TEST(EngineProtocol, VersionReport) {
  auto run = run_engine({"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.answer(), json({{"engine_version", "1.0.16.22"}}));
}

TEST(EngineProtocol, BadInputAnswersInvalidInput) {
  json good = one_class({lesson(1, 1, 2, {2}, 7)});
  auto with = [&](auto edit) { json d = good; edit(d); return d.dump(); };
  std::string deep(100000, '[');
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"not JSON", "{classes:"},
      {"trailing text", good.dump() + " x"},
      {"top level array", "[]"},
      {"nested deeply", deep},
      {"classes missing", with([](json& d) { d.erase("classes"); })},
      {"classes not a list", with([](json& d) { d["classes"] = 5; })},
      {"duration text", with([](json& d) { d["classes"][0]["lessons"][0]["duration"] = "2"; })},
      {"duration fraction", with([](json& d) { d["classes"][0]["lessons"][0]["duration"] = 2.5; })},
      {"duration beyond a week", with([](json& d) { d["classes"][0]["lessons"][0]["duration"] = 100000; })},
      {"hour 700", with([](json& d) { d["school_hours"].push_back(700); })},
      {"negative hour", with([](json& d) { d["classes"][0]["lessons"][0]["blocked_lesson_hours"] = {-1}; })},
      {"teacher null", with([](json& d) { d["classes"][0]["lessons"][0]["teacher_id"] = nullptr; })},
      {"id beyond 64 bits", with([](json& d) { d["classes"][0]["class_id"] = 18446744073709551615ULL; })},
      {"pattern block 0", with([](json& d) { d["classes"][0]["lessons"][0]["pattern"] = {0, 2}; })},
      {"soft mode not an object", with([](json& d) { d["soft"] = true; })},
      {"global config a list", with([](json& d) { d["global_config"] = json::array(); })},
  };
  TempFolder tmp;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    auto run = run_engine({tmp.write("in.json", text)});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.answer()["status"], "invalid_input");
  }
  auto missing = run_engine({"/nonexistent/in.json"});
  EXPECT_EQ(missing.answer()["status"], "invalid_input");
  auto no_args = run_engine({});
  EXPECT_EQ(no_args.answer()["status"], "invalid_input");
}

TEST(EngineProtocol, ProvablyImpossibleInputsAnswerNoSolution) {
  auto all_blocked = one_class({lesson(1, 1, 2, {2}, 7)}, 1, 2);
  all_blocked["classes"][0]["lessons"][0]["blocked_lesson_hours"] = {0};
  auto overloaded = one_class({lesson(1, 1, 4, {2, 2}, 7), lesson(2, 2, 3, {1, 1, 1}, 7)}, 2, 3);
  auto class_full = one_class({lesson(1, 1, 4, {2, 2}, 7), lesson(2, 2, 3, {1, 1, 1}, 8)}, 2, 3);
  auto kept_clash = one_class({lesson(1, 1, 1, {1}, 7), lesson(2, 2, 1, {1}, 8)});
  kept_clash["classes"][0]["lessons"][0]["assigned_lesson_hours"] = {3};
  kept_clash["classes"][0]["lessons"][1]["assigned_lesson_hours"] = {3};
  auto shared_link = one_class({lesson(1, 1, 2, {2}, 7), lesson(2, 2, 2, {2}, 7)});
  for (json& l : shared_link["classes"][0]["lessons"]) {
    l["division_id"] = 1;
    l["sync_id"] = 5;
  }
  shared_link["classes"][0]["lessons"][0]["student_group_id"] = 1;
  shared_link["classes"][0]["lessons"][1]["student_group_id"] = 2;
  auto daily_min = one_class({lesson(1, 1, 1, {1}, 7)});
  daily_min["global_config"] = {{"teacher_daily_min_lesson_hour", 3}};
  auto spacing = one_class({lesson(1, 1, 3, {1, 1, 1}, 7)});
  spacing["classes"][0]["lessons"][0]["pattern_min_gap"] = 2;  // Monday, Thursday, then Sunday
  // Days that only the kept hours rule out: the spacing alone fits the week.
  auto kept_off_spacing = one_class({lesson(1, 1, 5, {2, 2, 1}, 7)});
  kept_off_spacing["classes"][0]["lessons"][0]["pattern_min_gap"] = 1;  // Monday, Wednesday, Friday only
  kept_off_spacing["classes"][0]["lessons"][0]["assigned_lesson_hours"] = {103};
  auto kept_midweek = one_class({lesson(1, 1, 2, {1, 1}, 7)});
  kept_midweek["classes"][0]["lessons"][0]["pattern_min_gap"] = 2;
  kept_midweek["classes"][0]["lessons"][0]["assigned_lesson_hours"] = {202};
  const std::pair<const char*, json> cases[] = {
      {"three blocks two days apart in five days", spacing},
      {"a kept hour on a day the spacing never uses", kept_off_spacing},
      {"a kept hour leaving no day far enough away", kept_midweek},
      {"every hour blocked", all_blocked}, {"teacher over the week", overloaded}, {"class over the week", class_full},
      {"kept hours collide", kept_clash},  {"parallel groups share a teacher", shared_link},
      {"daily minimum above the load", daily_min}};
  for (const auto& [name, doc] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(solve(doc).answer()["status"], "no_solution");
  }
}

// Counts of what each day can hold prove these before any search; with one rule eased
// each has a timetable, so the counts do not refuse what fits.
TEST(EngineProtocol, DayCountsProveImpossibleWeeks) {
  auto two_hour_blocks = [](int teachers) {
    std::vector<json> lessons;
    for (int i = 0; i < 6; ++i) lessons.push_back(lesson(i + 1, i + 1, 4, {2, 2}, 7 + i % teachers));
    return lessons;
  };
  // One teacher owes 24 hours in blocks of two: five a day hold only four.
  auto teacher_daily = one_class(two_hour_blocks(1));
  teacher_daily["global_config"] = {{"teacher_daily_max_lesson_hour", 5}};
  auto teacher_daily_eased = teacher_daily;
  teacher_daily_eased["global_config"] = {{"teacher_daily_max_lesson_hour", 6}};
  // A class's five-hour days hold only four hours of two-hour blocks.
  auto class_days = one_class(two_hour_blocks(6), 5, 5);
  auto class_days_eased = one_class(two_hour_blocks(6), 5, 6);
  // A lesson of four blocks for a teacher who teaches on three days at most.
  auto too_many_blocks = one_class({lesson(1, 1, 4, {1, 1, 1, 1}, 7)});
  too_many_blocks["global_config"] = {{"teacher_max_days", 3}};
  auto too_many_blocks_eased = too_many_blocks;
  too_many_blocks_eased["global_config"] = {{"teacher_max_days", 4}};
  // Three single hours a day apart and a daily minimum of two: no day reaches it.
  auto minimum = one_class({lesson(1, 1, 3, {1, 1, 1}, 7)});
  minimum["global_config"] = {{"teacher_daily_min_lesson_hour", 2}};
  auto minimum_eased = one_class({lesson(1, 1, 3, {1, 1, 1}, 7), lesson(2, 2, 3, {1, 1, 1}, 7)});
  minimum_eased["global_config"] = {{"teacher_daily_min_lesson_hour", 2}};
  // Unavailable on two days and at most two hours on the others: 7 hours, room for 6.
  auto unavailable = one_class({lesson(1, 1, 4, {2, 2}, 7), lesson(2, 2, 3, {1, 1, 1}, 7)});
  unavailable["global_config"] = {{"teacher_daily_max_lesson_hour", 2}};
  std::vector<int> closed;
  for (int p = 0; p < 6; ++p) closed.insert(closed.end(), {300 + p, 400 + p});
  for (json& l : unavailable["classes"][0]["lessons"]) l["blocked_lesson_hours"] = closed;
  auto unavailable_eased = unavailable;
  unavailable_eased["global_config"] = {{"teacher_daily_max_lesson_hour", 3}};
  const std::tuple<const char*, json, json> cases[] = {
      {"24 hours of two-hour blocks, five a day", teacher_daily, teacher_daily_eased},
      {"two-hour blocks in five-hour days", class_days, class_days_eased},
      {"more blocks than teaching days", too_many_blocks, too_many_blocks_eased},
      {"no day reaches the daily minimum", minimum, minimum_eased},
      {"unavailable days leave too few hours", unavailable, unavailable_eased},
  };
  for (const auto& [name, impossible, eased] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(solve(impossible).answer()["status"], "no_solution");
    json answer = solve(eased).answer();
    EXPECT_EQ(answer["status"], "ok");
    EXPECT_EQ(checker::broken_rules(eased, answer), std::vector<std::string>{});
  }
}

// A kept hour belongs to whichever block of the lesson's pattern can hold it: only
// single free hours are left late in the week, so the kept hour must sit in the block
// of two (or, with its neighbours closed, in the single one).
TEST(EngineProtocol, KeptHoursMayStandInAnyBlockThatHoldsThem) {
  struct Case {
    const char* name;
    std::vector<int> blocked;
  };
  const Case cases[] = {
      {"in the block of two", {301, 303, 305, 401, 403, 405, 0, 1, 2, 3, 4, 5, 200, 201, 202, 203, 204, 205}},
      {"in the single block", {103, 105, 0, 1, 2, 3, 4, 5, 200, 201, 202, 203, 204, 205}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = one_class({lesson(1, 1, 3, {2, 1}, 7)});
    json& l = doc["classes"][0]["lessons"][0];
    l["pattern_min_gap"] = 1;
    l["assigned_lesson_hours"] = {104};
    l["blocked_lesson_hours"] = c.blocked;
    auto answer = solve(doc, {{"SCHED_BOOL_MAX_TIME", "20"}}).answer();
    ASSERT_EQ(answer["status"], "ok");
    EXPECT_EQ(checker::broken_rules(doc, answer), std::vector<std::string>{});
    auto hours = hours_of(answer, 1);
    EXPECT_NE(std::find(hours.begin(), hours.end(), 104), hours.end());
  }
}

// Three single hours that pairwise share a class or a teacher may only use two hours:
// each class and teacher alone has room, so no count shows it and the chains search until
// their limit.
json three_hours_in_two() {
  auto doc = one_class({lesson(1, 1, 1, {1}, 7), lesson(2, 2, 1, {1}, 8)});
  json second = doc["classes"][0];
  second["class_id"] = 2;
  json shared = lesson(3, 3, 1, {1}, 7);
  shared["teacher_ids"] = {7, 8};
  second["lessons"] = {shared};
  doc["classes"].push_back(second);
  for (json& c : doc["classes"])
    for (json& l : c["lessons"]) {
      std::vector<int> blocked;
      for (int h : doc["school_hours"])
        if (h > 1) blocked.push_back(h);
      l["blocked_lesson_hours"] = blocked;
    }
  return doc;
}

TEST(EngineProtocol, UnsolvedWithinTheLimitAnswersTimeout) {
  const json doc = three_hours_in_two();
  auto run = solve(doc, {{"SCHED_BOOL_MAX_TIME", "1"}, {"SCHED_METHOD", "chains"}});
  EXPECT_EQ(run.answer()["status"], "timeout");
  EXPECT_GT(run.answer()["search"]["hard"].get<int>(), 0);
  // The complete method proves it, alone or beside the chains.
  for (const char* method : {"complete", ""}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(solve(doc, {{"SCHED_METHOD", method}, {"SCHED_THREADS", "2"}}).answer()["status"], "no_solution");
  }
}

// The niceness of each thread of a running process, by thread id.
std::map<std::string, int> thread_niceness(pid_t pid) {
  std::map<std::string, int> out;
  std::error_code ec;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(task.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 19 && rest >> field; ++i) {
    }
    out[task.path().filename().string()] = std::stoi(field);
  }
  return out;
}

// The niceness of every thread of an engine solving `doc` with three threads (as many as
// the cores allow), by thread id, once each stream has said in its log that it is built
// (with the chains alone; it has set its niceness by then, and all the threads are started
// before stream 0 builds), or with both methods once stream 0's first turn of the
// complete method has ended (it has made the others nicer or not by then).
struct StreamNiceness {
  std::map<std::string, int> seen;
  std::string main_thread, log;
};

StreamNiceness niceness_of_streams(const json& doc, int streams, const std::string& method = "chains") {
  TempFolder tmp;
  const std::string log_path = tmp.write("engine.log", "");
  auto started = engine_test::start_engine({tmp.write("input.json", doc.dump())},
                                           {{"SCHED_BOOL_MAX_TIME", "600"}, {"SCHED_METHOD", method},
                                            {"SCHED_THREADS", "3"}},
                                           log_path);
  if (started.pid <= 0) return {};
  auto logged = [&](const std::string& line) {
    std::ifstream in(log_path);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return log.find(line) != std::string::npos;
  };
  auto built = [&](int stream) { return logged("stream " + std::to_string(stream) + " built"); };
  StreamNiceness out;
  orv::test::eventually([&] {
    if (method != "chains") {
      if (!logged("stream 0: satisfiability paused")) return false;
      out.seen = thread_niceness(started.pid);
      return true;
    }
    if (!built(0)) return false;
    out.seen = thread_niceness(started.pid);
    if (out.seen.size() != size_t(streams)) return true;  // fewer or more threads than streams: no use waiting
    for (int i = 1; i < streams; ++i)
      if (!built(i)) return false;
    out.seen = thread_niceness(started.pid);
    return true;
  });
  kill(started.pid, SIGKILL);
  out.log = engine_test::finish_engine(started).log;
  out.main_thread = std::to_string(started.pid);
  return out;
}

// The same three hours in two beside 180 classes of 29 single hours: more block starts
// (over 150,000) than the complete method runs on from the start.
json three_hours_in_two_in_a_large_school() { return beside_single_hour_classes(three_hours_in_two(), 180, 29); }

// On a school too large for the complete method from the start, stream 0 (the engine's
// main thread, the one that solves such schools) must not share its core evenly with the
// others where there are more streams than free cores.
TEST(EngineProtocol, OnALargeSchoolOtherStreamsRunNicerThanStreamZero) {
  const int own = getpriority(PRIO_PROCESS, 0);
  const int streams = streams_when_asked_for(3);
  const StreamNiceness run = niceness_of_streams(three_hours_in_two_in_a_large_school(), streams);
  ASSERT_EQ(run.seen.size(), size_t(streams)) << run.log;
  for (const auto& [tid, nice] : run.seen)
    EXPECT_EQ(nice, tid == run.main_thread ? own : std::min(19, own + 5)) << "thread " << tid << " of " << streams;
}

// On a smaller school any stream may be the one that finds the timetable (the solver's
// streams find the tight full weeks), so none yields to stream 0.
TEST(EngineProtocol, OnASmallerSchoolTheStreamsRunAsEquals) {
  const int own = getpriority(PRIO_PROCESS, 0);
  const int streams = streams_when_asked_for(3);
  const StreamNiceness run = niceness_of_streams(three_hours_in_two(), streams);
  ASSERT_EQ(run.seen.size(), size_t(streams)) << run.log;
  for (const auto& [tid, nice] : run.seen) EXPECT_EQ(nice, own) << "thread " << tid << " of " << streams;
}

// n single hours that pairwise share a teacher, each in a class of its own, in a week of
// n - 1: no count shows it, the chains stall a rule short, and the complete method needs
// more than one turn to prove it (from 14 on, longer than any test waits).
json pigeons(int n) { return engine_test::pigeon_week(n); }

// Where stream 0's chains first stall a rule short of a timetable on a large encoding,
// its fresh chains are the ones to find it: from then on the other streams yield to it.
// On a small encoding the solver shows such a week impossible soon, any stream's.
TEST(EngineProtocol, OnceStreamZerosChainsStallCloseOnALargeEncodingTheOthersRunNicer) {
  const int own = getpriority(PRIO_PROCESS, 0);
  const int streams = streams_when_asked_for(3);
  const std::tuple<const char*, json, int> cases[] = {
      // 182 placements and 70 classes of 156 more.
      {"beside 70 classes of 12 single hours", beside_single_hour_classes(pigeons(14), 70, 12), 5},
      {"alone", pigeons(14), 0},
  };
  for (const auto& [name, doc, nicer] : cases) {
    SCOPED_TRACE(name);
    const StreamNiceness run = niceness_of_streams(doc, streams, "");
    ASSERT_EQ(run.seen.size(), size_t(streams)) << run.log;
    for (const auto& [tid, nice] : run.seen)
      EXPECT_EQ(nice, tid == run.main_thread ? own : std::min(19, own + nicer)) << "thread " << tid << " of " << streams;
  }
}

// One thread must come back from the complete method to fresh chains between turns, and
// still prove it in the end.
TEST(EngineProtocol, OneThreadTakesTurnsBetweenChainsAndCompleteMethod) {
  const json doc = pigeons(10);
  auto run = solve(doc, {{"SCHED_THREADS", "1"}}, true);
  EXPECT_EQ(run.answer()["status"], "no_solution");
  const size_t paused = run.log.find("stream 0: satisfiability paused");
  EXPECT_NE(paused, std::string::npos) << run.log;
  EXPECT_NE(run.log.find("stream 0: satisfiability impossible", paused == std::string::npos ? 0 : paused),
            std::string::npos)
      << run.log;
}

// A first construction that cannot place every block runs for a while (a few tenths of a
// second on a tight full week): the other streams, which run the complete method that
// finds such weeks, must not wait for it to end.
TEST(EngineProtocol, TheOtherStreamsStartOnceTheFirstConstructionHasSpentHalfItsSteps) {
  if (streams_when_asked_for(2) < 2) GTEST_SKIP() << "one core: the engine runs one stream";
  auto run = solve(pigeons(10), {}, true);
  EXPECT_EQ(run.answer()["status"], "no_solution");
  const size_t others = run.log.find("stream 0: half the construction's steps spent");
  const size_t built = run.log.find("stream 0 built after");
  ASSERT_NE(others, std::string::npos) << run.log;
  EXPECT_LT(others, built) << run.log;
}

// Weeks that only the complete method shows impossible (no count before the search sees
// them); with the rule eased each has a timetable, which it finds.
TEST(EngineProtocol, CompleteMethodProvesOrFindsWeeks) {
  // Two blocks on different days of a two-day week, for a teacher who may not teach on
  // two days running.
  auto consecutive = one_class({lesson(1, 1, 2, {1, 1}, 7)}, 2, 3);
  consecutive["teacher_config"] = {{{"teacher_id", 7}, {"teacher_no_consecutive_days", true}}};
  const std::tuple<const char*, json, std::function<void(json&)>> cases[] = {
      {"no consecutive days", consecutive, [](json& d) { d["teacher_config"][0]["teacher_no_consecutive_days"] = false; }},
  };
  for (const auto& [name, doc, ease] : cases) {
    SCOPED_TRACE(name);
    const std::map<std::string, std::string> complete = {{"SCHED_METHOD", "complete"}};
    EXPECT_EQ(solve(doc, complete).answer()["status"], "no_solution");
    json eased = doc;
    ease(eased);
    auto answer = solve(eased, complete).answer();
    ASSERT_EQ(answer["status"], "ok");
    EXPECT_EQ(checker::broken_rules(eased, answer), std::vector<std::string>{});
  }
}

TEST(EngineProtocol, AnswerNamesEveryLessonWithItsTeachersAndRooms) {
  auto l = lesson(5, 3, 2, {1, 1}, 7);
  l["teacher_ids"] = {7, 8};
  l["classroom_id"] = 4;
  l["classroom_ids"] = {4, 6};
  auto empty = lesson(6, 4, 0, {}, 9);
  auto doc = one_class({l, empty});
  auto answer = solve(doc).answer();
  ASSERT_EQ(answer["status"], "ok");
  ASSERT_EQ(answer["lessons"].size(), 2u);
  const json& out = answer["lessons"][0];
  EXPECT_EQ(out["class_id"], 1);
  EXPECT_EQ(out["teacher_id"], 7);
  EXPECT_EQ(out["teacher_ids"], json({7, 8}));
  EXPECT_EQ(out["classroom_ids"], json({4, 6}));
  EXPECT_EQ(answer["lessons"][1]["lesson_hours"], json::array());
  EXPECT_TRUE(answer["search"].is_object());
  EXPECT_EQ(checker::broken_rules(doc, answer), std::vector<std::string>{});
}

TEST(EngineProtocol, SoftPassAvoidsSoftHoursWhereItCan) {
  auto doc = one_class({lesson(1, 1, 2, {1, 1}, 7), lesson(2, 2, 2, {2}, 8)});
  std::vector<int> soft;
  for (int h : doc["school_hours"])
    if (h % 100 != 5) soft.push_back(h);  // only the last period of each day is free of them
  for (json& l : doc["classes"][0]["lessons"]) l["soft_blocked_lesson_hours"] = soft;
  doc["soft"] = {{"budget_seconds", 60.0}, {"enabled", true}};
  auto answer = solve(doc).answer();
  ASSERT_EQ(answer["status"], "ok");
  EXPECT_EQ(checker::broken_rules(doc, answer), std::vector<std::string>{});
  for (int h : hours_of(answer, 1)) EXPECT_EQ(h % 100, 5) << h;
  // The two-hour block cannot avoid them: it uses one soft hour at most.
  auto two = hours_of(answer, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1] % 100, 5);
}

TEST(EngineProtocol, PartialPlacesWhatItCanAndCounts) {
  auto doc = one_class({lesson(1, 1, 2, {2}, 7), lesson(2, 2, 3, {1, 1, 1}, 8), lesson(3, 3, 2, {2}, 9)});
  std::vector<int> all = doc["school_hours"];
  doc["classes"][0]["lessons"][2]["blocked_lesson_hours"] = all;
  doc["partial"] = {{"budget_seconds", 30.0}, {"enabled", true}};
  auto answer = solve(doc).answer();
  ASSERT_EQ(answer["status"], "partial");
  EXPECT_EQ(checker::broken_rules(doc, answer, true), std::vector<std::string>{});
  const json& stats = answer["stats"];
  EXPECT_EQ(stats["total_hours"], 7);
  EXPECT_EQ(stats["placed_hours"], 5);
  EXPECT_EQ(stats["unplaced_hours"], 2);
  EXPECT_EQ(stats["unplaced_lessons"], 1);
  EXPECT_EQ(stats["incomplete_lessons"], 0);
  EXPECT_TRUE(hours_of(answer, 3).empty());

  doc["classes"][0]["lessons"][2]["blocked_lesson_hours"] = json::array();
  auto whole = solve(doc).answer();
  EXPECT_EQ(whole["status"], "ok");
  EXPECT_EQ(whole["stats"]["placed_hours"], 7);
}

TEST(EngineProtocol, CompactingKeepsTheRulesAndNeverAddsGaps) {
  json doc = school_gen::generate({.classes = 8, .divisions = true, .co_taught = true, .seed = 41});
  json first = solve(doc).answer();
  ASSERT_EQ(first["status"], "ok");
  for (json& c : doc["classes"])
    for (json& l : c["lessons"]) l["current_lesson_hours"] = hours_of(first, l["class_lesson_id"]);
  // Every fourth lesson kept where it stands, with no current hours of its own: its hours
  // still count among the gaps before, and it does not move.
  int k = 0;
  for (json& c : doc["classes"])
    for (json& l : c["lessons"])
      if (++k % 4 == 0) {
        l["assigned_lesson_hours"] = l["current_lesson_hours"];
        l["current_lesson_hours"] = json::array();
      }
  doc["compact"] = {{"budget_seconds", 60.0}, {"enabled", true}};
  auto answer = solve(doc).answer();
  ASSERT_EQ(answer["status"], "ok");
  EXPECT_EQ(checker::broken_rules(doc, answer), std::vector<std::string>{});
  const json& stats = answer["stats"];
  EXPECT_EQ(stats["mode"], "compact");
  EXPECT_EQ(stats["gaps_before"], teacher_gap_hours(doc, first));
  EXPECT_EQ(stats["gaps_after"], teacher_gap_hours(doc, answer));
  // The first answer has room (its teachers have dozens of gap hours), which compacting
  // finds; it stops once it proves no fewer are possible, long before this budget.
  EXPECT_LT(stats["gaps_after"].get<int>(), stats["gaps_before"].get<int>());
  if (stats["gaps_after"] == 0) { EXPECT_TRUE(stats["optimal"].get<bool>()); }
  k = 0;
  for (json& c : doc["classes"])
    for (json& l : c["lessons"])
      if (++k % 4 == 0) { EXPECT_EQ(json(hours_of(answer, l["class_lesson_id"])), l["assigned_lesson_hours"]); }
}

TEST(EngineProtocol, DutyDocumentWithoutItsListsIsInvalidInput) {
  TempFolder tmp;
  auto run = run_engine({"duty", tmp.write("duty.json", "{}")});
  EXPECT_EQ(run.answer()["status"], "invalid_input");
}

}  // namespace
