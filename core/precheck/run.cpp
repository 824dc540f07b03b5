/*
 * Drives the phases of a check one after another over a single run state, and hands back the issue
 * list that they filled. Later phases read what earlier ones left in that state, so the order of
 * the calls is part of the result and not only of the output. Each phase is wrapped in a timer
 * that costs nothing but a null test when no profile is passed.
 */
#include "core/precheck/run.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/precheck/class_closing.h"
#include "core/precheck/closing_phase.h"
#include "core/precheck/day_checks.h"
#include "core/precheck/day_load_phase.h"
#include "core/precheck/hour_coverage.h"
#include "core/precheck/lesson_checks.h"
#include "core/precheck/link_checks.h"
#include "core/precheck/pinned_checks.h"
#include "core/precheck/teacher_loads.h"
#include "core/precheck/teacher_supply.h"
#include "core/precheck/run_state.h"

namespace orv::precheck {

namespace {

// Runs one phase, timing it when a profile is kept.
template <class Phase>
void timed(PrecheckProfile* profile, std::string_view name, Phase&& phase) {
  // The profile keeps only a view of the name, so callers must pass text that outlives it, such as
  // a string literal.
  if (!profile) return phase();
  const auto start = std::chrono::steady_clock::now();
  phase();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  profile->phases.push_back({name, took.count()});
}

}  // namespace

PrecheckIssues run_precheck(const solver::SolverInput& input, PrecheckProfile* profile) {
  const bool has_lessons =
      std::any_of(input.classes.begin(), input.classes.end(), [](const auto& c) { return !c.lessons.empty(); });
  // This return comes before any phase, so a passed profile stays untouched.
  if (!has_lessons) return {NoLessons{}};

  // The state holds a reference and cannot be default-constructed; the optional lets it be created
  // inside the timed phase, so that building the index is measured.
  std::optional<PrecheckRun> run;
  timed(profile, "index", [&] { run.emplace(PrecheckRun{input, index_solver_input(input), {}, {}, {}, {}, {}, {}, {}, {}}); });
  timed(profile, "lesson checks", [&] { check_lessons(*run); });
  timed(profile, "candidate hours", [&] { run->candidate_hours_by_lesson = candidate_hours_by_lesson(run->index); });
  timed(profile, "day and lock checks", [&] { check_lesson_days_and_locks(*run); });
  timed(profile, "fixed-hour and gap checks", [&] { check_pinned_hours(*run); });
  timed(profile, "teacher load checks", [&] { check_teacher_loads(*run); });
  timed(profile, "classroom, group and link checks", [&] { check_lesson_links(*run); });
  timed(profile, "hour coverage and fixed-hour conflicts", [&] { check_hour_coverage_and_pins(*run); });
  // The closing phase: it reads what the list already names and stays silent about it.
  timed(profile, "teacher rooms", [&] { check_teacher_rooms(*run); });
  timed(profile, "teacher day model and day loads", [&] { check_teacher_day_loads(*run); });
  timed(profile, "class closing checks", [&] { check_class_closing(*run); });
  timed(profile, "teacher supply", [&] { check_teacher_supply(*run); });
  timed(profile, "day totals", [&] { check_day_totals_last(*run); });
  if (profile) profile->counters = run->counters;
  // The list is a member of the run and would be copied without the explicit move.
  return std::move(run->issues);
}

}  // namespace orv::precheck
