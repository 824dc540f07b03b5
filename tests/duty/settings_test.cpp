// A roster's cycle and distribution rules: their ranges, the weeks a shorter cycle drops,
// and the argument forms that the interface may and may not send.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::cell_args;
using test::cycle_args;
using test::fails;
using test::json_list;
using test::lock_args;
using test::ok;

// The rules text is spliced in unquoted, so it must already be a complete JSON object, as rules()
// below returns.
std::string rules_args(int roster, const std::string& rules) {
  return R"({"dutyScheduleId":)" + test::n(roster) + R"(,"rules":)" + rules + "}";
}

// Builds the three rule fields that the tests send each time, with values unlike those of a new
// roster, so a stored write can be told from a refused one. The extra text goes in just before the
// closing brace and must therefore start with its own comma, as in ,"vary_days":true.
std::string rules(int threshold, const std::string& extra = "") {
  return R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":)" + test::n(threshold) +
         extra + "}";
}

TEST(DutySettings, RulesThreshold2To8) {
  // An expectation is "ok", a bare error code, or a code and a field joined by a slash.
  struct Row {
    int threshold;
    const char* roster;  // "1" or an unknown id
    const char* expect;
  };
  // Both bounds are inclusive: 2 and 8 pass, 1 and 9 fail. The two rows for roster 99 fix the
  // order of the checks: with 9 the range error wins, and only a valid threshold of 5 gets as far
  // as NOT_FOUND.
  for (const Row& r : std::vector<Row>{
           {1, "1", "FIELD_OUT_OF_RANGE/few_lesson_threshold"},
           {2, "1", "ok"},
           {8, "1", "ok"},
           {9, "1", "FIELD_OUT_OF_RANGE/few_lesson_threshold"},
           {9, "99", "FIELD_OUT_OF_RANGE/few_lesson_threshold"},  // checked before the roster
           {5, "99", "NOT_FOUND"},
       }) {
    SCOPED_TRACE(r.threshold);
    // Each row needs its own school, because it expects the new roster to have id 1 and to start
    // from the default rules.
    test::School school;
    school.ok("create_duty_schedule", test::roster_args("Güz"));
    test::Answer a = school.call("set_duty_rules", std::string(R"({"dutyScheduleId":)") + r.roster +
                                                       R"(,"rules":)" + rules(r.threshold) + "}");
    // A resolved answer is reduced to "ok", while any other keeps its JSON, so a refusal is
    // compared as the full error text.
    std::string got = a.kind == test::Answer::Resolved ? "ok" : a.json;
    if (std::string(r.expect) == "ok") {
      EXPECT_EQ(got, "ok") << a.json;
      // The request left out both flags, so reading the rules back also proves their defaults:
      // prefer_long_day true and vary_days false.
      EXPECT_EQ(school.ok("get_duty_rules", test::roster_id(1)),
                R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":)" +
                    test::n(r.threshold) + R"(,"prefer_long_day":true,"vary_days":false})");
    } else {
      // FIELD_OUT_OF_RANGE/few_lesson_threshold becomes a code and a field. The field has to be
      // cut out first, since the next assignment shortens the string it is taken from. NOT_FOUND
      // has no slash, so its field stays empty.
      std::string code = r.expect, field;
      if (auto slash = code.find('/'); slash != std::string::npos) {
        field = code.substr(slash + 1);
        code = code.substr(0, slash);
      }
      // An empty field leaves the "field" key out of the expected JSON altogether, rather than
      // expecting it with an empty value.
      EXPECT_EQ(got, R"({"error_code":")" + code + "\"" + (field.empty() ? "" : R"(,"field":")" + field + "\"") + "}");
      // Whatever the reason for the refusal, and even when the call named roster 99, roster 1 must
      // still have the values it was created with.
      EXPECT_EQ(school.ok("get_duty_rules", test::roster_id(1)),
                R"({"no_lesson_days":"never","few_lesson_days":"last_resort","few_lesson_threshold":2,)"
                R"("prefer_long_day":true,"vary_days":false})");
    }
  }
}

// The setter's answer and a later read are compared with the same text, so an answer that merely
// echoed the request, without the defaults filled in, would fail. Sending the same rules twice
// shows that a repeat is accepted and changes nothing.
TEST(DutySettings, RulesAnswerWhatWasStored) {
  test::run_cases(
      {
          {"absent flags are true and false, in the answer and in the row",
           {ok("set_duty_rules", rules_args(1, rules(3)),
               R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":3,)"
               R"("prefer_long_day":true,"vary_days":false})"),
            ok("get_duty_rules", test::roster_id(1),
               R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":3,)"
               R"("prefer_long_day":true,"vary_days":false})")}},
          {"both flags, twice; vary_days on a one-week roster is stored too",
           {ok("set_duty_rules", rules_args(1, rules(4, R"(,"prefer_long_day":false,"vary_days":true)"))),
            ok("set_duty_rules", rules_args(1, rules(4, R"(,"prefer_long_day":false,"vary_days":true)")),
               R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":4,)"
               R"("prefer_long_day":false,"vary_days":true})"),
            ok("get_duty_rules", test::roster_id(1),
               R"({"no_lesson_days":"any","few_lesson_days":"never","few_lesson_threshold":4,)"
               R"("prefer_long_day":false,"vary_days":true})")}},
          {"an unknown roster", {fails("get_duty_rules", test::roster_id(9), "NOT_FOUND")}},
      },
      {ok("create_duty_schedule", test::roster_args("Güz"))});
}

// Accepted lengths run from 1 to 4 weeks. The roster is looked up only after the range check:
// roster 9 with 0 weeks gets the range error, and with 2 weeks it gets NOT_FOUND.
TEST(DutySettings, CycleRangeAndAnswer) {
  test::run_cases(
      {
          {"a new roster's cycle", {ok("get_duty_cycle", test::roster_id(1), R"({"cycle_weeks":1,"rotation":"location"})")}},
          {"the cycle given comes back and is stored; the roster shows it",
           {ok("set_duty_cycle", cycle_args(1, 2, "day_and_location"), R"({"cycle_weeks":2,"rotation":"day_and_location"})"),
            ok("get_duty_cycle", test::roster_id(1), R"({"cycle_weeks":2,"rotation":"day_and_location"})"),
            ok("get_duty_schedule", R"({"id":1})", test::roster_json(1, "Güz", "null", "null", false, 2, "day_and_location"))}},
          {"0 and 5 weeks; 0 for an unknown roster is refused by its range first",
           {fails("set_duty_cycle", cycle_args(1, 0), "FIELD_OUT_OF_RANGE", "cycle_weeks"),
            fails("set_duty_cycle", cycle_args(1, 5), "FIELD_OUT_OF_RANGE", "cycle_weeks"),
            fails("set_duty_cycle", cycle_args(9, 0), "FIELD_OUT_OF_RANGE", "cycle_weeks"),
            ok("set_duty_cycle", cycle_args(1, 4))}},
          {"an unknown roster", {fails("set_duty_cycle", cycle_args(9, 2), "NOT_FOUND"),
                                 fails("get_duty_cycle", test::roster_id(9), "NOT_FOUND")}},
      },
      {ok("create_duty_schedule", test::roster_args("Güz"))});
}

// Cells and locks in weeks 0, 1 and 2 of a three-week roster, and what each new cycle
// leaves of them.
TEST(DutySettings, AShorterCycleDropsItsWeeks) {
  // The cycle is the whole argument text of the final set_duty_cycle call, and weeks_left names
  // the weeks whose cells and locks must survive it.
  struct Row {
    const char* what;
    std::string cycle;
    std::vector<int> weeks_left;
  };
  // Weeks count from 0, so a cycle of n weeks keeps weeks 0 to n-1: shortening three weeks to two
  // drops week 2 alone. Growing the cycle, changing just the rotation or sending a refused length
  // must drop nothing.
  for (const Row& r : std::vector<Row>{
           {"one week", cycle_args(1, 1), {0}},
           {"two weeks", cycle_args(1, 2), {0, 1}},
           {"only the rotation", cycle_args(1, 3, "day_and_location"), {0, 1, 2}},
           {"four weeks", cycle_args(1, 4), {0, 1, 2}},
           {"a refused length", cycle_args(1, 0), {0, 1, 2}},
       }) {
    SCOPED_TRACE(r.what);
    test::School school;
    for (const test::Step& s : test::duty_school()) school.ok(s.command, s.args);
    // The roster needs its three weeks before the loop below fills weeks 0, 1 and 2.
    school.ok("set_duty_cycle", cycle_args(1, 3));
    // Cells are written in week order, which gives them ids 1, 2 and 3. The expected lists further
    // down count on this when they compute a cell's id as week + 1.
    for (int week = 0; week < 3; ++week) {
      school.ok("set_duty_assignment", cell_args(1, 1, 2, 1, 1, week));
      school.ok("set_duty_lock", lock_args(1, 2, 4, true, test::n(week)));
    }
    // The other roster's week 1 is not this roster's.
    school.ok("set_duty_cycle", cycle_args(2, 2));
    // This cell is written after the three of roster 1, so it does not shift their ids.
    school.ok("set_duty_assignment", cell_args(2, 1, 2, 1, 3, 1));
    // Uses call rather than ok because the last row is meant to be refused. The answer itself is
    // not compared here, only what remains afterwards.
    school.call("set_duty_cycle", r.cycle);

    std::vector<std::string> cells, locks;
    for (int week : r.weeks_left) {
      cells.push_back(test::cell_json(week + 1, 1, week, 1, 2, 1, 1));
      locks.push_back(test::lock_json(week, 2, 4));
    }
    EXPECT_EQ(school.ok("list_duty_assignments", test::roster_id(1)), json_list(cells));
    EXPECT_EQ(school.ok("list_duty_locks", test::roster_id(1)), json_list(locks));
    // Roster 2 has its cell in week 1, a week that the one-week row drops from roster 1. A delete
    // that matched on the week alone would bring this count to 0.
    EXPECT_EQ(school.count("SELECT COUNT(*) FROM duty_assignments WHERE duty_schedule_id = 2"), 1);
  }
}

// A grown cycle starts with empty weeks: what was dropped does not come back.
TEST(DutySettings, AGrownCycleStartsEmpty) {
  // The cell in week 1 is written first and gets id 1, the one in week 0 gets id 2. Shrinking to
  // one week removes id 1, so after growing to four weeks only id 2 may be listed.
  test::run_cases(
      {
          {"week 1 of two, dropped, then the cycle grows again",
           {ok("set_duty_cycle", cycle_args(1, 2)), ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1, 1)),
            ok("set_duty_assignment", cell_args(1, 2, 0, 1, 1, 0)), ok("set_duty_cycle", cycle_args(1, 1)),
            ok("set_duty_cycle", cycle_args(1, 4)),
            ok("list_duty_assignments", test::roster_id(1), json_list({test::cell_json(2, 1, 0, 2, 0, 1, 1)}))}},
      },
      test::duty_school());
}

// What the command interface refuses before a body runs.
TEST(DutySettings, ArgumentsOfTheWrongShape) {
  // The roster exists, so none of the refusals below can come from an unknown id.
  test::School school;
  school.ok("create_duty_schedule", test::roster_args("Güz"));
  // In turn: a missing rotation, a rotation outside the known words, and a fractional number of
  // weeks.
  for (const char* args : {
           R"({"dutyScheduleId":1,"cycle":{"cycle_weeks":2}})",
           R"({"dutyScheduleId":1,"cycle":{"cycle_weeks":2,"rotation":"week"}})",
           R"({"dutyScheduleId":1,"cycle":{"cycle_weeks":1.5,"rotation":"location"}})",
       }) {
    test::Answer a = school.call("set_duty_cycle", args);
    EXPECT_EQ(a.kind, test::Answer::Rejected) << args;
    // A result of 0 from rfind with start position 0 means the text begins with this prefix. The
    // rest of the message is left free.
    EXPECT_EQ(a.json.rfind("\"invalid args `cycle`", 0), 0u) << a.json;
  }
  // In turn: an unknown word, a missing no_lesson_days, a fractional threshold, and a number where
  // a flag is expected. The flags may be absent, but when sent they must be booleans.
  for (const char* args : {
           R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"sometimes","few_lesson_days":"any","few_lesson_threshold":2}})",
           R"({"dutyScheduleId":1,"rules":{"few_lesson_days":"any","few_lesson_threshold":2}})",
           R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":2.5}})",
           R"({"dutyScheduleId":1,"rules":{"no_lesson_days":"any","few_lesson_days":"any","few_lesson_threshold":2,"vary_days":1}})",
       }) {
    test::Answer a = school.call("set_duty_rules", args);
    EXPECT_EQ(a.kind, test::Answer::Rejected) << args;
    EXPECT_EQ(a.json.rfind("\"invalid args `rules`", 0), 0u) << a.json;
  }
  // The week must be a JSON number; the same digit sent as a string is refused.
  test::Answer week = school.call("set_duty_lock", R"({"dutyScheduleId":1,"teacherId":1,"day":0,"locked":true,"week":"1"})");
  EXPECT_EQ(week.json.rfind("\"invalid args `week`", 0), 0u) << week.json;
  // After all these refusals the roster still has the cycle it was created with.
  EXPECT_EQ(school.ok("get_duty_cycle", test::roster_id(1)), R"({"cycle_weeks":1,"rotation":"location"})");
}

}  // namespace
}  // namespace orv
