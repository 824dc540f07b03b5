// The engine's result documents and the decoders' outcomes, as the solve commands see them.
#include <gtest/gtest.h>

#include "core/solver/output.h"
#include "support/coded.h"

namespace orv::test {
namespace {

using namespace solver;

// One engine answer with its expected outcome. clean_exit matters when the text can't be decoded:
// an empty answer is SOLVER_INVALID_OUTPUT after a clean exit and SOLVER_FAILED otherwise. A
// readable status such as no_solution decides by itself, even after an unclean exit.
struct DecodeCase {
  std::string text;
  bool clean_exit;
  std::string code;  // "ok" or the error code
  std::string line;  // the diagnostic line, "" for none; a prefix when it ends in '*'
};

// Runs each case through the decoder and checks its outcome and its one diagnostic line.
template <class Decoder>
void expect_outcomes(const std::vector<DecodeCase>& cases, Decoder decode) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    auto r = decode(c.text, c.clean_exit);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), c.code);
    // With a '*' just the start of the output is compared, so the tail of a parser's message may
    // vary, and "*" alone accepts whatever was printed. Without it the whole output must match,
    // and an empty line demands silence.
    if (!c.line.empty() && c.line.back() == '*')
      EXPECT_EQ(err.rfind(c.line.substr(0, c.line.size() - 1), 0), 0u) << err;
    else
      EXPECT_EQ(err, c.line.empty() ? "" : c.line + "\n");
  }
}

TEST(DecodeSolverResult, StatusesAndShapes) {
  // The status is matched by case, so "OK" is not ok, and a status the decoder doesn't know is
  // logged with its error_code as None or Some("..."). Unknown keys are skipped, but a known key
  // of the wrong type fails the whole document, whatever its status. A partial answer needs stats,
  // and null counts as none. The array form starts with version and status, and [3,"ok"] shows
  // that the later elements may be left off.
  const std::vector<DecodeCase> cases = {
      {"", true, "SOLVER_INVALID_OUTPUT", "[solver] stdout JSON parse failed: *"},
      {"", false, "SOLVER_FAILED", "[solver] stdout JSON parse failed: *"},
      {R"({"status":"ok"})", true, "ok", ""},
      {" \t\r\n{\"status\":\"ok\"}\n ", true, "ok", ""},
      {R"({"status":"OK"})", true, "SOLVER_FAILED", "[solver] non-ok status: OK (None)"},
      {R"({"status":"weird","error_code":"E\"1"})", true, "SOLVER_FAILED", R"([solver] non-ok status: weird (Some("E\"1")))"},
      {R"({"status":"timeout"})", true, "SOLVER_TIMEOUT", ""},
      {R"({"status":"no_solution"})", false, "SOLVER_NO_SOLUTION", ""},
      {R"({"status":"invalid_input","error_code":"bad_hours"})", true, "SOLVER_INVALID_INPUT",
       R"([solver] invalid_input (Some("bad_hours")))"},
      {R"({"status":"invalid_input","error_code":null})", true, "SOLVER_INVALID_INPUT", "[solver] invalid_input (None)"},
      {R"({"status":"ok"} {"status":"ok"})", true, "SOLVER_INVALID_OUTPUT", "[solver] stdout JSON parse failed: *"},
      {R"({"status":"ok"} x)", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"({"status":"ok","status":"ok"})", true, "SOLVER_INVALID_OUTPUT", "[solver] stdout JSON parse failed: duplicate field `status`*"},
      {R"({"version":"1","status":"ok"})", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"({"status":"ok","error_code":5})", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"({"status":"ok","lessons":null})", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"({"version":1})", true, "SOLVER_INVALID_OUTPUT", "[solver] stdout JSON parse failed: missing field `status`*"},
      {R"({"status":"ok","search":{"a":1},"future":[1,{"x":null}]})", true, "ok", ""},
      {R"({"status":"partial","stats":null})", true, "SOLVER_INVALID_OUTPUT", "[solver] partial durumu stats olmadan geldi"},
      {R"({"status":"partial"})", true, "SOLVER_INVALID_OUTPUT", "[solver] partial durumu stats olmadan geldi"},
      {R"({"status":"partial","stats":{"bound_hours":12}})", true, "ok", ""},
      {R"({"status":"ok","stats":{"bound_hours":null}})", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"([3,"ok"])", true, "ok", ""},
      {R"([3])", true, "SOLVER_INVALID_OUTPUT",
       "[solver] stdout JSON parse failed: invalid length 1, expected struct SolverResult with 5 elements*"},
      {R"("ok")", true, "SOLVER_INVALID_OUTPUT", "[solver] stdout JSON parse failed: invalid type: string \"ok\", expected struct SolverResult*"},
      {R"({"status":"ok","lessons":[{"class_lesson_id":1}]})", true, "SOLVER_INVALID_OUTPUT",
       "[solver] stdout JSON parse failed: missing field `class_id`*"},
      {"{\"status\":\"ok\",\"error_code\":\"\xEF\xBF\xBD\"}", true, "ok", ""},
      {"\xEF\xBF\xBD{\"status\":\"ok\"}", true, "SOLVER_INVALID_OUTPUT", "*"},
  };
  expect_outcomes(cases, decode_solver_result);
}

TEST(DecodeSolverResult, CarriesLessonsStatsAndThePartialMark) {
  auto ok = decode_solver_result(
      R"({"status":"ok","lessons":[{"class_lesson_id":7,"class_id":1,"lesson_id":3,"duration":2,"lesson_hours":[[100,101]]}]})",
      true);
  ASSERT_TRUE(ok.ok());
  ASSERT_EQ(ok->lessons.size(), 1u);
  EXPECT_EQ(ok->lessons[0].class_lesson_id, 7);
  EXPECT_FALSE(ok->partial);
  // Absent statistics stay empty instead of turning into a set of zeros.
  EXPECT_FALSE(ok->stats);

  // The unknown key "new" is ignored, and counters the engine left out keep their defaults, which
  // is why the expected value sets two fields only.
  auto partial = decode_solver_result(R"({"status":"partial","stats":{"placed_hours":4,"bound_hours":12.5,"new":1}})", true);
  ASSERT_TRUE(partial.ok());
  EXPECT_TRUE(partial->partial);
  PartialStats expected;
  expected.placed_hours = 4;
  expected.bound_hours = 12.5;
  EXPECT_EQ(partial->stats, expected);

  // The full solve never asked for partial mode.
  testing::internal::CaptureStderr();
  // The same kind of answer that decode_solver_result accepts as partial is refused here, even
  // though it carries stats.
  EXPECT_EQ(coded(parse_solver_result(R"({"status":"partial","stats":{}})", true)), "SOLVER_INVALID_OUTPUT");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[solver] beklenmeyen 'partial' durumu (kismi mod istenmemisti)\n");
  // Statistics in an ok answer do no harm: the result is the lesson list alone, empty here because
  // the document has no lessons.
  EXPECT_EQ(parse_solver_result(R"({"status":"ok","stats":{"total_hours":1}})", true)->size(), 0u);
}

TEST(ParseCompactResult, NeedsCompactStatistics) {
  // Shared by the cases whose status is ok but whose stats are missing, null or of another mode.
  // It has no '*', so it must match exactly.
  const std::string old_engine = "[solver] compact istendi ama motor compact istatistigi dondurmedi (eski motor)";
  // The mode is matched by case, so "Compact" counts as no compact statistics. The status is
  // judged first: timeout keeps its own code, and partial is just another non-ok status here. The
  // array form has four elements and no version: status, error code, lessons, stats.
  const std::vector<DecodeCase> cases = {
      {R"({"status":"ok","stats":{"mode":"compact","gaps_before":9,"gaps_after":4}})", true, "ok", ""},
      {R"({"status":"ok"})", true, "ENGINE_TOO_OLD", old_engine},
      {R"({"status":"ok","stats":null})", true, "ENGINE_TOO_OLD", old_engine},
      {R"({"status":"ok","stats":{"mode":"Compact"}})", true, "ENGINE_TOO_OLD", old_engine},
      {R"({"status":"partial","stats":{"mode":"compact"}})", true, "SOLVER_FAILED", "[solver] non-ok status: partial (None)"},
      {R"({"status":"timeout"})", true, "SOLVER_TIMEOUT", ""},
      {R"(["ok",null,[],{"mode":"compact"}])", true, "ok", ""},
      {R"([])", false, "SOLVER_FAILED", "[solver] stdout JSON parse failed: invalid length 0, expected struct Raw with 4 elements*"},
  };
  expect_outcomes(cases, parse_compact_result);
  // Fields left out of the statistics, such as gaps_after here, don't stop the answer from being
  // read.
  auto r = parse_compact_result(R"({"status":"ok","stats":{"mode":"compact","gaps_before":9,"stage2":true}})", true);
  EXPECT_EQ(r->stats.gaps_before, 9);
  EXPECT_TRUE(r->stats.stage2);
}

TEST(ParseDutyResult, AssignmentsAndDutyLines) {
  // An assignment may be an object or an array of teacher, day and location. Day 9 passes, since
  // reading sets no bound on days; map_duty_assignments splits them into weeks later. Lines start
  // with [duty], except the one for invalid_input, which keeps [solver].
  const std::vector<DecodeCase> cases = {
      {R"({"status":"ok","assignments":[{"teacher_id":1,"day":9,"location_id":2},[3,4,5]]})", true, "ok", ""},
      {"nope", true, "SOLVER_INVALID_OUTPUT", "[duty] stdout JSON parse failed: *"},
      {R"({"status":"partial"})", true, "SOLVER_FAILED", "[duty] non-ok status: partial (None)"},
      {R"({"status":"invalid_input"})", true, "SOLVER_INVALID_INPUT", "[solver] invalid_input (None)"},
      {R"({"status":"ok","assignments":null})", true, "SOLVER_INVALID_OUTPUT", "*"},
      {R"({"status":"ok","assignments":[{"teacher_id":1,"day":2}]})", true, "SOLVER_INVALID_OUTPUT",
       "[duty] stdout JSON parse failed: missing field `location_id`*"},
      {R"({"status":"ok","assignments":[[1,2]]})", true, "SOLVER_INVALID_OUTPUT",
       "[duty] stdout JSON parse failed: invalid length 2, expected struct DutyAssignmentOut with 3 elements*"},
  };
  expect_outcomes(cases, parse_duty_result);
  auto r = parse_duty_result(R"({"status":"ok","assignments":[{"teacher_id":1,"day":9,"location_id":2},[3,4,5]]})", true);
  EXPECT_EQ(*r, (std::vector<DutyAssignmentOut>{{1, 9, 2}, {3, 4, 5}}));
  // A cell holds week, teacher, weekday and location. In a cycle of two weeks day 9 is 7 + 2,
  // hence week 1, weekday 2, while day 4 stays in week 0. With one week or none given, days pass
  // through unchanged in week 0, so 9 stays 9.
  EXPECT_EQ(map_duty_assignments(*r, 2), (std::vector<DutyCell>{{1, 1, 2, 2}, {0, 3, 4, 5}}));
  EXPECT_EQ(map_duty_assignments(*r, 1), (std::vector<DutyCell>{{0, 1, 9, 2}, {0, 3, 4, 5}}));
  EXPECT_EQ(map_duty_assignments(*r, std::nullopt), (std::vector<DutyCell>{{0, 1, 9, 2}, {0, 3, 4, 5}}));
  // Across a multi-week cycle the weekday stays 0..6 at the week edges, and a day before
  // the cycle's start falls into the week before it rather than giving a negative weekday.
  const std::vector<DutyAssignmentOut> edges = {{1, 0, 2}, {1, 6, 2}, {1, 7, 2}, {1, 13, 2}, {1, -1, 2}, {1, -7, 2}};
  // The division rounds down: day 13 is week 1, weekday 6, day -1 is week -1, weekday 6, and day
  // -7 is week -1, weekday 0. The negative week is handed on as it is and not clipped to 0.
  EXPECT_EQ(map_duty_assignments(edges, 3), (std::vector<DutyCell>{{0, 1, 0, 2}, {0, 1, 6, 2}, {1, 1, 0, 2},
                                                                    {1, 1, 6, 2}, {-1, 1, 6, 2}, {-1, 1, 0, 2}}));
  // A cycle of 0 weeks leaves days unsplit, as one week does, so the fifth edge keeps its day of
  // -1.
  EXPECT_EQ(map_duty_assignments(edges, 0)[4], (DutyCell{0, 1, -1, 2}));
  EXPECT_TRUE(map_duty_assignments({}, 2).empty());
}

TEST(ExtractSearchStats, TheSearchObjectOrNothing) {
  EXPECT_EQ(extract_search_stats(R"({"status":"ok","search":{"nodes":5,"b":{"c":[1]}}})"),
            Json::parse(R"({"nodes":5,"b":{"c":[1]}})"));
  EXPECT_EQ(extract_search_stats(R"({"search":{}} )"), Json::object());
  // When the key repeats, the last object replaces the earlier one; the two are not merged.
  EXPECT_EQ(extract_search_stats(R"({"search":{"a":1},"lessons":[],"search":{"b":[2,{"c":null}]}})"),
            Json::parse(R"({"b":[2,{"c":null}]})"));
  // 126 nested arrays inside the outer object make 127 levels, which are still read. The last
  // refused text below adds one more array, and at 128 levels the whole document yields nothing,
  // although its search object is sound.
  const std::string nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); }(126);
  EXPECT_EQ(extract_search_stats(R"({"search":{},"deep":)" + nested + "}"), Json::object());
  // Only a search object at the top level of an object document counts, and the whole text must
  // parse: trailing words lose it. In the repeated case the last value is 1, so the earlier object
  // doesn't stand in for it.
  for (const std::string& text : std::vector<std::string>{R"({"search":5})", R"({"search":[1]})", R"({"status":"ok"})", "not json",
                                 R"([{"search":{}}])", R"({"search":{}} trailing)", R"({"search":{},"search":1})",
                                 R"({"x":{"search":{}}})", R"({"search":{},"deep":[)" + nested + "]}"})
    EXPECT_EQ(extract_search_stats(text), std::nullopt) << text;
}

TEST(CheckLessonCount, RefusesAnAnswerWithMoreLessonsThanTheInput) {
  struct Case {
    std::string text;
    LessonDocument document;
    bool clean_exit;
    std::string code;  // "ok" or the error code
  };
  // The bound is 2 lessons. Entries are counted without being decoded, so {} and plain numbers
  // count, while lists inside an entry or under another key don't. Repeated "lessons" keys add up:
  // one and two make three, which is refused. In array form the document kind sets the place of
  // the list, index 3 for SolverResult and 2 for Raw, so ["ok",null,[1,2,3]] is refused as Raw but
  // passes as SolverResult.
  const std::vector<Case> cases = {
      {R"({"status":"ok","lessons":[{},{}]})", LessonDocument::SolverResult, true, "ok"},
      {R"({"status":"ok","lessons":[{},{},{}]})", LessonDocument::SolverResult, true, "SOLVER_INVALID_OUTPUT"},
      {R"({"status":"ok","lessons":[{},{},{}]})", LessonDocument::Raw, false, "SOLVER_FAILED"},
      {R"({"lessons":[1],"status":"ok","lessons":[2,3]})", LessonDocument::SolverResult, true, "SOLVER_INVALID_OUTPUT"},
      {R"({"other":{"lessons":[1,2,3]},"lessons":[[1,2,3],{"x":[4,5,6]}],"stats":[7,8,9]})",
       LessonDocument::SolverResult, true, "ok"},
      {R"([0,"ok",null,[1,2,3]])", LessonDocument::SolverResult, true, "SOLVER_INVALID_OUTPUT"},
      {R"([0,"ok",null,[1,2],[9,9,9]])", LessonDocument::SolverResult, true, "ok"},
      {R"(["ok",null,[1,2,3]])", LessonDocument::Raw, true, "SOLVER_INVALID_OUTPUT"},
      {R"(["ok",null,[1,2,3]])", LessonDocument::SolverResult, true, "ok"},
      // A fault before the entry past the bound is the decoder's to report; reading
      // stops at that entry, whatever follows.
      {R"({"status":"ok","lessons":[1,)", LessonDocument::SolverResult, true, "ok"},
      {R"({"status":"ok","lessons":[1,2,3,)", LessonDocument::SolverResult, true, "SOLVER_INVALID_OUTPUT"},
      {R"("lessons")", LessonDocument::SolverResult, true, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    auto r = check_lesson_count(c.text, c.clean_exit, c.document, 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(coded(r), c.code);
    // The message names the input's count, the 2 passed above, and is the same whether the code is
    // SOLVER_INVALID_OUTPUT or SOLVER_FAILED.
    EXPECT_EQ(err, c.code == "ok" ? "" : "[solver] tutarsiz cikti: cevap girdideki 2 dersten fazlasini tasiyor\n");
  }
  // An input without lessons takes none back.
  EXPECT_EQ(coded(check_lesson_count(R"({"status":"ok","lessons":[]})", true, LessonDocument::SolverResult, 0)), "ok");
}

}  // namespace
}  // namespace orv::test
