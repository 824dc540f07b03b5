#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "core/audit/lesson_checks.h"

namespace orv::audit {

namespace {

// The scope of a rule that applies to the lesson; none when it does not. A rule that
// names a teacher together with a class or a subject applies to nothing.
std::optional<ConstraintScope> matching_scope(const grid::BlockedHourRule& rule, const grid::PlacementLesson& l) {
  const bool cls = rule.class_id.has_value(), subject = rule.subject_id.has_value(),
             teacher = rule.teacher_id.has_value();
  if (teacher) {
    if (cls || subject) return std::nullopt;
    const bool teaches = std::find(l.teachers.begin(), l.teachers.end(), *rule.teacher_id) != l.teachers.end();
    return teaches ? std::optional(ConstraintScope::Teacher) : std::nullopt;
  }
  if (cls && subject) {
    const bool same = *rule.class_id == l.class_id && *rule.subject_id == l.subject_id &&
                      (!rule.group_id || rule.group_id == l.group_id);
    return same ? std::optional(ConstraintScope::ClassSubject) : std::nullopt;
  }
  if (cls) return *rule.class_id == l.class_id ? std::optional(ConstraintScope::Class) : std::nullopt;
  if (subject) return *rule.subject_id == l.subject_id ? std::optional(ConstraintScope::Subject) : std::nullopt;
  return ConstraintScope::Global;
}

bool pinned(const AuditData& run, const grid::PlacementLesson& l, std::int64_t hour) {
  if (run.ctx.class_locks.contains({l.class_id, hour})) return true;
  for (std::int64_t t : l.teachers)
    if (run.ctx.teacher_locks.contains({t, hour})) return true;
  for (std::int64_t r : l.classrooms)
    if (run.ctx.classroom_locks.contains({r, hour})) return true;
  return false;
}

}  // namespace

void check_blocked_hours(AuditData& run, std::int64_t id) {
  const grid::PlacementLesson& l = *run.lesson(id);
  const std::optional<std::int64_t> first_teacher =
      l.teachers.empty() ? std::nullopt : std::optional(l.teachers.front());
  // (soft, scope, teacher) -> hours; none sorts before every id, as 0 would.
  std::map<std::tuple<bool, ConstraintScope, std::optional<std::int64_t>>, Ids> hours_of_key;
  for (std::int64_t h : run.on_grid(id)) {
    if (pinned(run, l, h)) continue;
    auto rules = run.ctx.blocked_by_hour.find(h);
    if (rules == run.ctx.blocked_by_hour.end()) continue;
    std::vector<std::pair<const grid::BlockedHourRule*, ConstraintScope>> matching;
    for (const grid::BlockedHourRule& rule : rules->second)
      if (auto scope = matching_scope(rule, l)) matching.emplace_back(&rule, *scope);
    // A hard rule at the hour hides the soft ones there.
    const bool hard = std::any_of(matching.begin(), matching.end(), [](const auto& m) { return !m.first->soft; });
    for (const auto& [rule, scope] : matching) {
      if (hard && rule->soft) continue;
      const auto teacher = scope == ConstraintScope::Teacher ? rule->teacher_id : first_teacher;
      Ids& hours = hours_of_key[{rule->soft, scope, teacher}];
      if (std::find(hours.begin(), hours.end(), h) == hours.end()) hours.push_back(h);
    }
  }
  for (auto& [key, hours] : hours_of_key) {
    const auto& [soft, scope, teacher] = key;
    std::sort(hours.begin(), hours.end());
    AuditFocus focus = focus_on(FocusView::Class, l.class_id, hours);
    if (soft)
      run.findings.push_back(
          finding::SoftHourUsed{scope, id, l.class_id, l.subject_id, teacher, std::move(hours), std::move(focus)});
    else
      run.findings.push_back(
          finding::BlockedHour{scope, id, l.class_id, l.subject_id, teacher, std::move(hours), std::move(focus)});
  }
}

}  // namespace orv::audit
