/*
 * Runs the day-load checks for the teachers in the model and stores their issues in the run.
 * check_teacher_day_loads builds run.day_model, which check_day_totals_last reads, so it has to
 * run first; without a model neither adds an issue.
 */
#include "core/precheck/day_load_phase.h"

#include <algorithm>
#include <unordered_map>

#include "core/precheck/closing_phase.h"
#include "core/precheck/day_load_check.h"
#include "core/precheck/day_totals_check.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

void check_teacher_day_loads(PrecheckRun& run) {
  run.day_model = build_teacher_day_model(run.input);
  if (!run.day_model) return;
  const std::unordered_set<std::int64_t> named = teachers_in_issues(run.issues);
  // The teacher room check before this one adds no lesson to what the list names.
  const ReportedLessons reported = reported_lessons(run.issues);
  // Keys are gathered over the whole input before the teacher loop, because a flagged lesson in
  // one class also rules out lessons of other classes with the same key.
  std::unordered_map<std::int64_t, std::int64_t> key_of;  // class lesson id -> occupant key
  std::unordered_set<std::int64_t> flagged_keys;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons) {
      const std::int64_t key = occupant_key(run.input, c.class_id, l);
      key_of[l.class_lesson_id] = key;
      if (run.flagged_lessons.contains(l.class_lesson_id) || reported.contains({c.class_id, l.lesson_id}))
        flagged_keys.insert(key);
    }
  for (const TeacherDayProfile& p : run.day_model->teachers) {
    if (named.contains(p.teacher_id)) continue;
    const bool flagged = std::any_of(p.class_lesson_ids.begin(), p.class_lesson_ids.end(), [&](std::int64_t id) {
      auto it = key_of.find(id);
      return it != key_of.end() && flagged_keys.contains(it->second);
    });
    if (flagged) continue;
    // The table test runs only when no pinned day fails, so one teacher profile yields at most one
    // issue here.
    if (auto pinned = check_daily_min_pinned(p, run.day_model->days)) run.issues.emplace_back(std::move(*pinned));
    else if (auto issue = build_day_load_issue(*run.day_model, p)) run.issues.emplace_back(std::move(*issue));
  }
}

void check_day_totals_last(PrecheckRun& run) {
  if (!run.issues.empty() || !run.day_model) return;
  if (auto issue = check_teacher_day_totals(run.input, *run.day_model)) run.issues.emplace_back(std::move(*issue));
}

}  // namespace orv::precheck
