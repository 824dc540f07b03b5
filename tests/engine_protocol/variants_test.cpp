// The engine input of each kind of run, as golden text, and the decisions around a solve:
// scope, version gates, time limits, warm start and the search statistics.
#include "core/solver/variants.h"

#include <gtest/gtest.h>

#include "app/engine/warm_start.h"
#include "support/coded.h"

namespace orv::test {
namespace {

using namespace solver;
using engine::apply_warm_start;

// One class with a lesson that has soft and current hours and one that has neither.
SolverInput two_lessons() {
  SolverLesson soft;
  soft.class_lesson_id = 11;
  soft.lesson_id = 3;
  soft.lesson_name = "Mat";
  soft.duration = 2;
  soft.teacher_id = 5;
  // The order 7, 3 matters: a document that merges the soft hours writes this list sorted, while
  // one that lists them apart or drops them writes it as [7,3].
  soft.blocked_lesson_hours = {7, 3};
  // Repeats 5 and shares 3 with the hard list, so a merge has to drop duplicates within one list
  // and across the two: {7, 3} and {5, 3, 5} give [3,5,7].
  soft.soft_blocked_lesson_hours = {5, 3, 5};
  soft.current_lesson_hours = {101, 100};
  SolverLesson plain;
  plain.class_lesson_id = 12;
  plain.lesson_id = 4;
  plain.lesson_name = "Fiz";
  plain.duration = 1;
  plain.teacher_id = 6;
  // Unsorted, with no soft hours beside it. It comes out as [9,2] even in the documents that
  // merge, so a list is sorted where there is something to merge and left alone otherwise.
  plain.blocked_lesson_hours = {9, 2};
  SolverInput in;
  in.classes = {SolverClass{1, "9A", {0, 1}, {soft, plain}}};
  in.school_hours = {0, 1};
  return in;
}

const std::string kPlainLesson =
    R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[9,2],"class_lesson_id":12,"classroom_id":null,)"
    R"("duration":1,"lesson_group":null,"lesson_id":4,"lesson_name":"Fiz","nosplit_lesson_hours":[],"pattern":[],)"
    R"("teacher_id":6})";

TEST(InputVariants, HardDocumentMergesSoftHours) {
  // The soft hours go into blocked_lesson_hours and get no key of their own. The current hours are
  // left out as well, so two inputs that differ just in current hours give the same text; the warm
  // start test leans on that.
  EXPECT_EQ(*build_hard_input_json(two_lessons()),
            R"({"classes":[{"class_id":1,"class_name":"9A","lesson_hours":[0,1],"lessons":[)"
            R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[3,5,7],"class_lesson_id":11,"classroom_id":null,)"
            R"("duration":2,"lesson_group":null,"lesson_id":3,"lesson_name":"Mat","nosplit_lesson_hours":[],)"
            R"("pattern":[],"teacher_id":5},)" +
                kPlainLesson +
                R"(]}],"global_config":null,"lesson_config":[],"lesson_groups":[],"school_hours":[0,1],)"
                R"("teacher_config":[]})");
}

TEST(InputVariants, SoftDocumentKeepsSoftHoursApart) {
  // The 600.0 passed in arrives as budget_seconds. Top-level keys are in alphabetical order, which
  // puts the soft object between school_hours and teacher_config.
  EXPECT_EQ(*build_soft_input_json(two_lessons(), 600.0),
            R"({"classes":[{"class_id":1,"class_name":"9A","lesson_hours":[0,1],"lessons":[)"
            R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[7,3],"class_lesson_id":11,"classroom_id":null,)"
            R"("duration":2,"lesson_group":null,"lesson_id":3,"lesson_name":"Mat","nosplit_lesson_hours":[],)"
            R"("pattern":[],"soft_blocked_lesson_hours":[5,3,5],"teacher_id":5},)" +
                kPlainLesson +
                R"(]}],"global_config":null,"lesson_config":[],"lesson_groups":[],"school_hours":[0,1],)"
                R"("soft":{"budget_seconds":600.0,"enabled":true},"teacher_config":[]})");
}

TEST(InputVariants, PartialDocumentCarriesNoSoftHours) {
  // Soft hours are neither merged nor listed, so lesson 11 keeps [7,3] and its soft hour 5 is
  // lost. The budget of 30.0 comes from the builder, which is given none.
  EXPECT_EQ(*build_partial_input_json(two_lessons()),
            R"({"classes":[{"class_id":1,"class_name":"9A","lesson_hours":[0,1],"lessons":[)"
            R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[7,3],"class_lesson_id":11,"classroom_id":null,)"
            R"("duration":2,"lesson_group":null,"lesson_id":3,"lesson_name":"Mat","nosplit_lesson_hours":[],)"
            R"("pattern":[],"teacher_id":5},)" +
                kPlainLesson +
                R"(]}],"global_config":null,"lesson_config":[],"lesson_groups":[],)"
                R"("partial":{"budget_seconds":30.0,"enabled":true},"school_hours":[0,1],"teacher_config":[]})");
}

TEST(InputVariants, CompactDocumentMergesAndAddsCurrentHours) {
  // Merges like the hard document and then adds the current hours in their given order, 101 before
  // 100. Lesson 12 has none and gets no such key.
  EXPECT_EQ(*build_compact_input_json(two_lessons()),
            R"({"classes":[{"class_id":1,"class_name":"9A","lesson_hours":[0,1],"lessons":[)"
            R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[3,5,7],"class_lesson_id":11,"classroom_id":null,)"
            R"("current_lesson_hours":[101,100],"duration":2,"lesson_group":null,"lesson_id":3,"lesson_name":"Mat",)"
            R"("nosplit_lesson_hours":[],"pattern":[],"teacher_id":5},)" +
                kPlainLesson +
                R"(]}],"compact":{"budget_seconds":60.0,"enabled":true},"global_config":null,"lesson_config":[],)"
                R"("lesson_groups":[],"school_hours":[0,1],"teacher_config":[]})");
}

TEST(InputVariants, CurrentHoursOverThePlainTextSortTheKeys) {
  const SolverInput in = two_lessons();
  const std::string plain = solver_input_to_json(in);
  // Takes finished text and looks up the hours in the input, so the two must describe the same
  // classes. Blocked hours keep their order 7, 3; it is the keys that are sorted.
  auto with_current = add_current_lesson_hours(plain, in);
  ASSERT_TRUE(with_current.ok());
  EXPECT_EQ(with_current->rfind(R"({"classes":[{"class_id":1,"class_name":"9A","lesson_hours":[0,1],"lessons":[)"
                                R"({"assigned_lesson_hours":[],"blocked_lesson_hours":[7,3],"class_lesson_id":11,)"
                                R"("classroom_id":null,"current_lesson_hours":[101,100],)",
                                0),
            0u)
      << *with_current;
  EXPECT_EQ(coded(add_current_lesson_hours("{not json", in)), "INTERNAL_ERROR");
  // Well-formed JSON is refused too when it does not match the input: the text has no class where
  // the input has one.
  EXPECT_EQ(coded(add_current_lesson_hours(R"({"classes":[]})", in)), "INTERNAL_ERROR");
  EXPECT_TRUE(has_soft_blocked_hours(in));
  SolverInput none = in;
  none.classes[0].lessons[0].soft_blocked_lesson_hours.clear();
  EXPECT_FALSE(has_soft_blocked_hours(none));
}

TEST(SolveScopeArgument, WordsAndIds) {
  using K = SolveScope::Kind;
  EXPECT_EQ(*parse_solve_scope(std::nullopt), SolveScope::full());
  EXPECT_EQ(*parse_solve_scope(SolveScopeArg{"teacher", 5}), (SolveScope{K::Teacher, 5}));
  EXPECT_EQ(*parse_solve_scope(SolveScopeArg{"class", 6}), (SolveScope{K::Class, 6}));
  EXPECT_EQ(*parse_solve_scope(SolveScopeArg{"classroom", 7}), (SolveScope{K::Classroom, 7}));
  EXPECT_EQ(parse_solve_scope(SolveScopeArg{"fill_unplaced", 7})->kind, K::FillUnplaced);
  // The full scope is asked for by leaving the argument out, so the word full is refused like an
  // unknown one. Words are case-sensitive, and class needs an id.
  for (const SolveScopeArg& bad : {SolveScopeArg{"full", std::nullopt}, SolveScopeArg{"Teacher", 5},
                                   SolveScopeArg{"class", std::nullopt}, SolveScopeArg{"", 1}})
    EXPECT_EQ(coded(parse_solve_scope(bad)), "VALIDATION_FAILED") << bad.kind;
}

TEST(VersionGates, TheHighestVersionTheInputNeeds) {
  struct Case {
    const char* name;
    void (*shape)(SolverInput&);
    std::optional<std::string> version;
  };
  // Gates look at values as well as at presence: a daily minimum of 1 needs nothing and 2 needs
  // 1.0.14, yet teacher_no_consecutive_days needs 1.0.6 even when false, and a group counts once
  // it lists lessons. The highest need wins: two teachers alone give 1.0.9, with a division added
  // 1.0.10. Versions must be compared number by number, since as text 1.0.10 sorts below 1.0.9.
  const std::vector<Case> cases = {
      {"nothing gated", [](SolverInput&) {}, std::nullopt},
      {"daily minimum 1", [](SolverInput& in) { in.global_config = SolverGlobalConfig{}; in.global_config->teacher_daily_min_lesson_hour = 1; }, std::nullopt},
      {"daily minimum 2", [](SolverInput& in) { in.global_config = SolverGlobalConfig{}; in.global_config->teacher_daily_min_lesson_hour = 2; }, "1.0.14"},
      {"teacher daily minimum 3", [](SolverInput& in) { in.teacher_config = {SolverTeacherConfig{}}; in.teacher_config[0].teacher_daily_min_lesson_hour = 3; }, "1.0.14"},
      {"no consecutive days false", [](SolverInput& in) { in.global_config = SolverGlobalConfig{}; in.global_config->teacher_no_consecutive_days = false; }, "1.0.6"},
      {"teacher max days", [](SolverInput& in) { in.teacher_config = {SolverTeacherConfig{}}; in.teacher_config[0].teacher_max_days = 4; }, "1.0.6"},
      {"lesson's own gap", [](SolverInput& in) { in.classes[0].lessons[0].pattern_min_gap = 1; }, "1.0.6"},
      {"empty group lessons", [](SolverInput& in) { in.lesson_groups = {SolverLessonGroup{3, {1, 2}, {}}}; }, std::nullopt},
      {"group lessons", [](SolverInput& in) { in.lesson_groups = {SolverLessonGroup{3, {1}, {11, 12}}}; }, "1.0.10"},
      {"two teachers", [](SolverInput& in) { in.classes[0].lessons[0].teacher_ids = {5, 6}; }, "1.0.9"},
      {"two classrooms", [](SolverInput& in) { in.classes[0].lessons[1].classroom_ids = {1, 2}; }, "1.0.9"},
      {"division and two teachers", [](SolverInput& in) { in.classes[0].lessons[0].teacher_ids = {5, 6}; in.classes[0].lessons[1].division_id = 2; }, "1.0.10"},
      {"parallel link", [](SolverInput& in) { in.classes[0].lessons[0].sync_id = 9; }, "1.0.10"},
      {"ungated settings", [](SolverInput& in) {
         in.global_config = SolverGlobalConfig{};
         in.global_config->teacher_max_gap = 2;
         // Ungated in the global config, although the same setting on a lesson of its own needs
         // 1.0.6 in a case above.
         in.global_config->pattern_min_gap = 1;
         in.global_config->split_two_hour_blocks = true;
         in.lesson_config = {SolverLessonConfig{3, 1, true}};
         in.classes[0].lessons[0].student_group_id = 4;
       }, std::nullopt},
  };
  for (const Case& c : cases) {
    SolverInput in = two_lessons();
    c.shape(in);
    EXPECT_EQ(required_engine_version(in), c.version) << c.name;
  }

  SolverInput daily = two_lessons();
  daily.global_config = SolverGlobalConfig{};
  daily.global_config->teacher_daily_min_lesson_hour = 3;
  EXPECT_EQ(coded(check_engine_version_for_input(std::string("1.0.13"), daily)), "ENGINE_TOO_OLD");
  EXPECT_EQ(coded(check_engine_version_for_input(std::string(""), daily)), "ENGINE_TOO_OLD");
  // Having no version value at all passes the gate, even though this input needs 1.0.14.
  EXPECT_EQ(coded(check_engine_version_for_input(std::nullopt, daily)), "ok");
  EXPECT_EQ(coded(check_engine_version_for_input(std::string("1.0.14.9"), daily)), "ok");
  EXPECT_EQ(coded(check_engine_version_for_input(std::string(""), two_lessons())), "ok");

  // The result is the higher of what the kind of run needs and what the input needs. A partial
  // solve stays at 1.0.7 beside an input that needs nothing or 1.0.6; for the compact solve the
  // input's 1.0.14 decides.
  EXPECT_EQ(minimum_engine_version(kPartialSolveVersion, std::nullopt), "1.0.7");
  EXPECT_EQ(minimum_engine_version(kPartialSolveVersion, "1.0.6"), "1.0.7");
  EXPECT_EQ(minimum_engine_version(kCompactSolveVersion, "1.0.14"), "1.0.14");
}

TEST(TimeLimits, ClampAndSoftBudget) {
  for (auto [given, expected] : {std::pair<std::uint64_t, std::uint64_t>{0, 180}, {179, 180}, {180, 180}, {1800, 1800}, {5000, 1800}})
    EXPECT_EQ(clamp_time_limit(given, 1800), expected) << given;
  EXPECT_EQ(clamp_time_limit(std::nullopt, 1800), std::nullopt);
  // The cap of 100 lies below the floor of 180, and the floor wins. Capping first and raising
  // second takes 5000 to 100 and then to 180; the reverse order would end at 100. std::clamp is no
  // substitute, as its behaviour is undefined when the lower bound exceeds the upper.
  for (std::uint64_t given : {0u, 150u, 5000u}) EXPECT_EQ(clamp_time_limit(given, 100), 180u);
  EXPECT_EQ(soft_budget_seconds(900), 600.0);
  EXPECT_EQ(soft_budget_seconds(300), 300.0);
  EXPECT_EQ(soft_budget_seconds(std::nullopt), 60.0);
}

TEST(WarmStart, OnlyAnUnchangedFullScopeInputWithARecentEngine) {
  SolveControl control;
  const SolverInput in = two_lessons();
  const std::string text = *build_hard_input_json(in);
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cULL);

  auto first = apply_warm_start(control, 7, SolveScope::full(), std::string("1.0.12"), in, text);
  EXPECT_EQ(first->text, text);
  EXPECT_FALSE(first->current_added);
  EXPECT_EQ(first->input_hash, fnv1a_64(text));
  engine::remember_input_hash(control, 7, first->input_hash);

  auto second = apply_warm_start(control, 7, SolveScope::full(), std::string("1.0.12"), in, text);
  EXPECT_TRUE(second->current_added);
  EXPECT_EQ(second->text, *add_current_lesson_hours(text, in));
  // Hashing the extended text instead would make the next run of the same input look changed,
  // since that run again arrives without current hours.
  EXPECT_EQ(second->input_hash, fnv1a_64(text));  // of the text as it came in

  // From here one condition is broken per call, with the hash for 7 still stored: an engine one
  // step below 1.0.12, an unknown version, a key without a stored hash, and a narrower scope.
  EXPECT_FALSE(apply_warm_start(control, 7, SolveScope::full(), std::string("1.0.11"), in, text)->current_added);
  EXPECT_FALSE(apply_warm_start(control, 7, SolveScope::full(), std::nullopt, in, text)->current_added);
  EXPECT_FALSE(apply_warm_start(control, 8, SolveScope::full(), std::string("1.0.12"), in, text)->current_added);
  auto teacher = apply_warm_start(control, 7, SolveScope::teacher(5), std::string("1.0.12"), in, text);
  EXPECT_FALSE(teacher->current_added);
  EXPECT_EQ(teacher->input_hash, std::nullopt);

  SolverInput no_current = in;
  no_current.classes[0].lessons[0].current_lesson_hours.clear();
  // The hard document omits current hours, so this text equals the earlier one. The hash matches
  // and the engine is recent enough; what stops the warm start is that no lesson has current hours
  // to add.
  const std::string other = *build_hard_input_json(no_current);
  engine::remember_input_hash(control, 9, fnv1a_64(other));
  auto unchanged = apply_warm_start(control, 9, SolveScope::full(), std::string("1.0.16"), no_current, other);
  EXPECT_FALSE(unchanged->current_added);
  EXPECT_EQ(unchanged->input_hash, fnv1a_64(other));

  engine::remember_input_hash(control, 7, std::nullopt);  // stores nothing
  EXPECT_EQ(control.last_input_hashes.at(7), fnv1a_64(text));
}

TEST(WarmStart, SearchStatisticsAreTakenOnce) {
  SolveControl control;
  EXPECT_EQ(engine::take_search_stats(control), std::nullopt);
  engine::put_search_stats(control, Json{{"nodes", 5}});
  EXPECT_EQ(engine::take_search_stats(control), (Json{{"search", {{"nodes", 5}}}}));
  // The take before this one emptied the slot, so the statistics of one solve cannot show up with
  // a later one.
  EXPECT_EQ(engine::take_search_stats(control), std::nullopt);
}

}  // namespace
}  // namespace orv::test
