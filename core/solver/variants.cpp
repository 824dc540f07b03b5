/*
 * Derives the engine's input texts, version needs and time limits from a SolverInput, with no
 * state kept between calls. Most documents start as the tree that `to_value` makes; lessons in it
 * are found again by class and lesson position, so the tree must keep the input's order. The
 * compact document is layered instead: hard text, then current hours, then its budget. The version
 * functions map features to a required version, which is then compared with the engine's version
 * or a command's floor.
 */
#include "core/solver/variants.h"

#include <algorithm>
#include <limits>

#include "core/validation.h"

namespace orv::solver {
namespace {

// The braces make an object, not an array, because each inner pair starts with a string.
Json budget(double seconds) { return Json{{"budget_seconds", seconds}, {"enabled", true}}; }

Result<std::string> to_text(const Json& tree) { return value_to_text(tree); }

// The hours of an integer list in the tree, dropping anything that is not an integer in
// the signed 64-bit range.
std::vector<std::int64_t> integers_of(const Json* list) {
  std::vector<std::int64_t> out;
  if (!list || !list->is_array()) return out;
  for (const Json& e : *list) {
    // Json stores signed and unsigned integers apart, and `is_number_integer` is true for both.
    // Reading an unsigned value above 2^63 - 1 as signed would turn it into a negative hour, so
    // that case is bounded on its own and dropped, while an unsigned 5 is kept.
    if (e.is_number_integer() && !e.is_number_unsigned()) out.push_back(e.get<std::int64_t>());
    else if (e.is_number_unsigned() && e.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      out.push_back(static_cast<std::int64_t>(e.get<std::uint64_t>()));
  }
  return out;
}

// The tree's lesson at the input's positions (i, j), or null when the tree lacks it.
Json* lesson_at(Json& tree, std::size_t i, std::size_t j) {
  // Each level is checked for type and size because the tree may have been parsed from a caller's
  // text. The result points into `tree`, so it must not be used after the surrounding arrays
  // change.
  auto classes = tree.find("classes");
  if (classes == tree.end() || !classes->is_array() || i >= classes->size()) return nullptr;
  Json& cls = (*classes)[i];
  if (!cls.is_object()) return nullptr;
  auto lessons = cls.find("lessons");
  if (lessons == cls.end() || !lessons->is_array() || j >= lessons->size()) return nullptr;
  Json& lesson = (*lessons)[j];
  return lesson.is_object() ? &lesson : nullptr;
}

// The walk ignores what `f` returns and cannot be stopped early; the searches below therefore
// carry a `found` flag that stays true once set.
template <class F>
void each_lesson(const SolverInput& input, F&& f) {
  for (std::size_t i = 0; i < input.classes.size(); ++i)
    for (std::size_t j = 0; j < input.classes[i].lessons.size(); ++j) f(i, j, input.classes[i].lessons[j]);
}

Json hard_tree(const SolverInput& input) {
  Json tree = to_value(input);
  each_lesson(input, [&](std::size_t i, std::size_t j, const SolverLesson& lesson) {
    if (lesson.soft_blocked_lesson_hours.empty()) return;
    Json& entry = *lesson_at(tree, i, j);  // the tree was written from this input
    auto it = entry.find("blocked_lesson_hours");
    std::vector<std::int64_t> hours = integers_of(it == entry.end() ? nullptr : &*it);
    hours.insert(hours.end(), lesson.soft_blocked_lesson_hours.begin(), lesson.soft_blocked_lesson_hours.end());
    // `unique` removes only neighbouring equals, so the sort must come first: hard [3, 1] with
    // soft [1, 104] becomes [1, 1, 3, 104], then [1, 3, 104].
    std::sort(hours.begin(), hours.end());
    hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
    entry["blocked_lesson_hours"] = hours;
  });
  return tree;
}

// The version gates, highest first; the first that the input meets decides.
bool needs_daily_minimum(const SolverInput& in) {
  // A minimum that is unset, 0 or 1 asks nothing of the engine version; 2 is the first value that
  // does.
  auto above_one = [](const std::optional<std::int64_t>& v) { return v && *v > 1; };
  if (in.global_config && above_one(in.global_config->teacher_daily_min_lesson_hour)) return true;
  return std::any_of(in.teacher_config.begin(), in.teacher_config.end(),
                     [&](const SolverTeacherConfig& t) { return above_one(t.teacher_daily_min_lesson_hour); });
}

bool needs_divisions_or_links(const SolverInput& in) {
  bool found = false;
  each_lesson(in, [&](std::size_t, std::size_t, const SolverLesson& l) { found = found || l.division_id || l.sync_id; });
  // A lesson group that lists no lessons does not raise the requirement.
  return found || std::any_of(in.lesson_groups.begin(), in.lesson_groups.end(),
                              [](const SolverLessonGroup& g) { return !g.class_lesson_ids.empty(); });
}

bool needs_shared_lessons(const SolverInput& in) {
  bool found = false;
  each_lesson(in, [&](std::size_t, std::size_t, const SolverLesson& l) {
    found = found || l.teacher_ids.size() > 1 || l.classroom_ids.size() > 1;
  });
  return found;
}

// A template, so that the global settings and a teacher's own are tested by the same four fields.
template <class C>
bool has_day_rules(const C& c) {
  return c.teacher_min_days || c.teacher_max_days || c.teacher_weekly_max_free || c.teacher_no_consecutive_days;
}

bool needs_day_rules_or_lesson_settings(const SolverInput& in) {
  if (in.global_config && has_day_rules(*in.global_config)) return true;
  if (std::any_of(in.teacher_config.begin(), in.teacher_config.end(), [](const auto& t) { return has_day_rules(t); }))
    return true;
  bool found = false;
  each_lesson(in, [&](std::size_t, std::size_t, const SolverLesson& l) {
    found = found || l.pattern_min_gap || l.split_two_hour_blocks;
  });
  return found;
}

}  // namespace

Result<SolveScope> parse_solve_scope(const std::optional<SolveScopeArg>& arg) {
  if (!arg) return SolveScope::full();
  const std::string& kind = arg->kind;
  if (kind == "fill_unplaced") return SolveScope::fill_unplaced();
  if (arg->id) {
    if (kind == "teacher") return SolveScope::teacher(*arg->id);
    if (kind == "class") return SolveScope::of_class(*arg->id);
    if (kind == "classroom") return SolveScope::classroom(*arg->id);
  }
  return ErrorCode::ValidationFailed;
}

bool has_soft_blocked_hours(const SolverInput& input) {
  bool found = false;
  each_lesson(input, [&](std::size_t, std::size_t, const SolverLesson& l) {
    found = found || !l.soft_blocked_lesson_hours.empty();
  });
  return found;
}

Result<std::string> build_hard_input_json(const SolverInput& input) { return to_text(hard_tree(input)); }

Result<std::string> build_soft_input_json(const SolverInput& input, double budget_seconds) {
  Json tree = to_value(input);
  each_lesson(input, [&](std::size_t i, std::size_t j, const SolverLesson& lesson) {
    if (!lesson.soft_blocked_lesson_hours.empty())
      (*lesson_at(tree, i, j))["soft_blocked_lesson_hours"] = lesson.soft_blocked_lesson_hours;
  });
  tree["soft"] = budget(budget_seconds);
  return to_text(tree);
}

Result<std::string> build_partial_input_json(const SolverInput& input) {
  Json tree = to_value(input);
  tree["partial"] = budget(static_cast<double>(kPartialBudgetSeconds));
  return to_text(tree);
}

Result<std::string> build_compact_input_json(const SolverInput& input) {
  ORV_TRY(std::string hard, build_hard_input_json(input));
  ORV_TRY(std::string with_current, add_current_lesson_hours(hard, input));
  // The previous step hands back text, so it is parsed once more to add the budget. This form of
  // `parse` does not throw; it marks a failure with a discarded value, which becomes a JSON error
  // here.
  Json tree = Json::parse(with_current, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return JsonError{"compact input does not read back as an object"};
  tree["compact"] = budget(static_cast<double>(kCompactBudgetSeconds));
  return to_text(tree);
}

Result<std::string> add_current_lesson_hours(std::string_view text, const SolverInput& input) {
  Json tree;
  try {
    tree = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return JsonError{e.what()};
  }
  bool missing = false;
  each_lesson(input, [&](std::size_t i, std::size_t j, const SolverLesson& lesson) {
    // Only lessons with current hours need a counterpart in the tree. After the first one without
    // it, the flag turns the rest of the walk into no-ops, and the partly changed tree is dropped.
    if (lesson.current_lesson_hours.empty() || missing) return;
    Json* entry = tree.is_object() ? lesson_at(tree, i, j) : nullptr;
    if (!entry) {
      missing = true;
      return;
    }
    (*entry)["current_lesson_hours"] = lesson.current_lesson_hours;
  });
  if (missing) return JsonError{"the input text has no lesson at a position of the solver input"};
  return to_text(tree);
}

// An input with a two-teacher lesson and a daily minimum of 2 meets two gates and gets "1.0.14",
// the one tested first. A new gate must be placed by its version, or a lower one would answer
// before it.
std::optional<std::string> required_engine_version(const SolverInput& input) {
  if (needs_daily_minimum(input)) return "1.0.14";
  if (needs_divisions_or_links(input)) return "1.0.10";
  if (needs_shared_lessons(input)) return "1.0.9";
  if (needs_day_rules_or_lesson_settings(input)) return "1.0.6";
  return std::nullopt;
}

Status check_engine_version_for_input(const std::optional<std::string>& engine_version, const SolverInput& input) {
  if (!engine_version) return {};
  auto required = required_engine_version(input);
  // An engine exactly at the required version passes; only a negative comparison is refused.
  if (required && validation::compare_versions(*engine_version, *required) < 0) return ErrorCode::EngineTooOld;
  return {};
}

std::string minimum_engine_version(std::string_view floor, const std::optional<std::string>& required) {
  // Versions cannot be compared as plain text, where "1.0.9" sorts after "1.0.14".
  if (required && validation::compare_versions(*required, floor) > 0) return *required;
  return std::string(floor);
}

std::optional<std::uint64_t> clamp_time_limit(std::optional<std::uint64_t> limit, std::uint64_t upper_bound) {
  constexpr std::uint64_t kShortest = 180;
  if (!limit) return std::nullopt;
  // The inner `max` keeps a low upper bound from undercutting the shortest limit: 60 gives 180,
  // 500 with a bound of 300 gives 300, and 500 with a bound of 120 gives 180.
  if (*limit < kShortest) return kShortest;
  return std::min(*limit, std::max(upper_bound, kShortest));
}

double soft_budget_seconds(std::optional<std::uint64_t> limit) {
  // There is no lower bound here: 900 gives 600, 45 stays 45, and 0 gives a budget of 0, unlike an
  // absent limit, which gives 60.
  return limit ? static_cast<double>(std::min<std::uint64_t>(*limit, 600)) : 60.0;
}

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Reading bytes as `unsigned char` keeps values above 127 from sign-extending into the upper
  // bits of the hash. The multiplication wraps modulo 2^64, which is defined for unsigned types,
  // and an empty text returns the starting value.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace orv::solver
