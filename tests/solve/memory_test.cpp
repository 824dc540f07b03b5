// A request to store lessons, or an engine answer, far larger than the school: it is
// refused, takes memory in proportion to the stored lessons and not to its own size, and
// leaves nothing resident behind.
#include <gtest/gtest.h>

#include "fixture.h"
#include "resident_memory.h"

namespace orv::test {
namespace {

// `count` lessons that the database does not hold, each in a class and with a teacher of
// its own, so that no two of them meet at an hour.
std::string unknown_lessons(int count, const std::string& blocks) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(1000 + i);
    out += (i ? "," : "") + std::string(R"({"class_lesson_id":)") + id + R"(,"class_id":)" + id +
           R"(,"lesson_id":1,"teacher_id":)" + id + R"(,"duration":1,"lesson_hours":)" + blocks + "}";
  }
  return out + "]";
}

// Matematik with the same block `count` times.
std::string one_lesson_repeating(const std::string& block, int count) {
  std::string blocks = "[";
  for (int i = 0; i < count; ++i) (blocks += i ? "," : "") += block;
  return "[" + placed(1, 1, 2, blocks + "]", 1) + "]";
}

// Matematik with the whole week in each of `count` blocks.
std::string one_lesson_repeating_the_week(int count) { return one_lesson_repeating("[0,699]", count); }

struct OversizedCase {
  std::string name;
  std::string engine_answer;  // "" for none
  std::string command, args, error;
};

TEST(Memory, ARequestOrAnswerFarLargerThanTheSchoolIsRefusedWithoutTakingMemory) {
  // At least 600 MiB each before the bounds held: far above the limits below.
  const std::string week_apart = unknown_lessons(4000, "[[0,699]]");
  const std::string huge_answer = answer_ok(unknown_lessons(200000, "[[0,0]]"));
  const std::string invalid_output = R"({"error_code":"SOLVER_INVALID_OUTPUT"})";
  const std::vector<OversizedCase> cases = {
      {"lessons the database does not hold, over the whole week", "", "apply_solve_output",
       R"({"scheduleId":1,"lessons":)" + week_apart + "}", R"({"error_code":"FK_VIOLATION"})"},
      {"one lesson naming every hour again and again", "", "apply_solve_output",
       R"({"scheduleId":1,"lessons":)" + one_lesson_repeating_the_week(40000) + "}", invalid_output},
      {"a full solve answered with far more lessons than asked for", huge_answer, "solve_schedule",
       R"({"scheduleId":1})", invalid_output},
      {"a partial solve answered with far more lessons than asked for", huge_answer, "solve_schedule_partial",
       R"({"scheduleId":1})", invalid_output},
  };
  constexpr std::int64_t kPeakMib = 256, kKeptMib = 96;
  for (const OversizedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    s.place_earlier();
    if (!c.engine_answer.empty()) {
      // Kept apart from the script, which the engine reads on its version call too.
      const std::filesystem::path file = s.engine.dir() / "answer.json";
      write_file(file, c.engine_answer);
      s.engine.script({{"stdout_file", file.string()}, {"exit_code", 0}});
    }
    MemoryWatch watch;
    if (!watch.usable()) GTEST_SKIP() << "the kernel does not reset the peak resident size";
    Answer a = s.call(c.command, c.args);
    EXPECT_EQ(a.kind, Answer::Rejected);
    EXPECT_EQ(a.json.substr(0, 200), c.error);  // an answer taken whole would be megabytes
    EXPECT_LT(watch.peak_growth(), kPeakMib);
    EXPECT_LT(watch.kept(), kKeptMib);
    EXPECT_EQ(s.placements(), kEarlier);
  }
}

// `count` duty cells of teacher 1 on Monday at the garden: one row of them could stand,
// the rest repeat it.
std::string repeated_duty_cells(std::size_t count) {
  const std::string cell = R"({"teacher_id":1,"day":0,"location_id":1})";
  std::string out = R"({"status":"ok","assignments":[)";
  out.reserve(out.size() + count * (cell.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) (out += i ? "," : "") += cell;
  return out + "]}";
}

// An engine answer of hundreds of megabytes, under the output cap, is refused while it
// is decoded at no more cost than its own text: reading it from the engine takes up to
// twice its size while the buffer grows (the old buffer and the new one are both held
// while it is copied), decoding it next to nothing, so the peak stays within twice the
// answer and the school's own few megabytes (taken whole, the duty cells of this one cost over 5 GB). Both
// engines' answers are read the same way, so the timetable's, one lesson naming the
// first hour again and again, is refused alike.
TEST(Memory, AnEngineAnswerOfHundredsOfMegabytesCostsNoMoreThanItsOwnSize) {
  struct Case {
    std::string name, command, args;
    std::string (*answer)();
  };
  const Case cases[] = {
      {"a duty solve answered with five million cells", "solve_duty_schedule",
       R"({"dutyScheduleId":1,"lessonScheduleId":1})", [] { return repeated_duty_cells(5'000'001); }},
      {"a full solve answered with one lesson of eight million blocks", "solve_schedule", R"({"scheduleId":1})",
       [] { return answer_ok(one_lesson_repeating("[0,0]", 8'000'000)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolveSchool s;
    s.place_earlier();
    s.add_duty_roster();
    const std::filesystem::path file = s.engine.dir() / "answer.json";
    std::int64_t answer_mib = 0;
    {
      const std::string answer = c.answer();
      answer_mib = static_cast<std::int64_t>(answer.size() >> 20);
      write_file(file, answer);
    }
    s.engine.script({{"stdout_file", file.string()}, {"exit_code", 0}});
    MemoryWatch watch;
    if (!watch.usable()) GTEST_SKIP() << "the kernel does not reset the peak resident size";
    Answer a = s.call(c.command, c.args);
    EXPECT_EQ(a.json, R"({"error_code":"SOLVER_INVALID_OUTPUT"})");
    RecordProperty(c.command + "_answer_mib", static_cast<int>(answer_mib));
    RecordProperty(c.command + "_peak_growth_mib", static_cast<int>(watch.peak_growth()));
    constexpr std::int64_t kBesideTheAnswerMib = 32;
    EXPECT_LT(watch.peak_growth(), answer_mib * 2 + kBesideTheAnswerMib) << answer_mib << " MiB answered";
    EXPECT_LT(watch.kept(), 96);
    EXPECT_EQ(s.placements(), kEarlier);
    EXPECT_EQ(s.duty_cells().size(), 0u);
  }
}

}  // namespace
}  // namespace orv::test
