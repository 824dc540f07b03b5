/*
 * Decides whether a lesson may go to an hour: reasons that forbid it are gathered as blockers, and
 * only when there are none are the milder objections gathered as warnings. check_placement drives
 * both, first for the lesson itself and then for its pending co-move members, passing the main
 * lesson's teachers and classrooms as skip lists so that a resource shared with it is not reported
 * again. The helpers read the context without changing it and append to the caller's vector;
 * warnings go through add_warning, which drops repeats, while blockers are kept as they come.
 */
#include "core/grid/placement_check.h"

#include <algorithm>
#include <functional>
#include <set>

#include "core/grid/co_move.h"
#include "core/grid/passes.h"

namespace orv::grid {
namespace {

bool contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Every warning stands once: an equal one already in the list is not added again.
void add_warning(std::vector<PlacementWarning>& warnings, PlacementWarning w) {
  if (std::find(warnings.begin(), warnings.end(), w) == warnings.end()) warnings.push_back(std::move(w));
}

// The school hours of the hour's day, ascending.
template <class F>
void for_each_hour_of_day(const PlacementContext& ctx, std::int64_t hour, F&& f) {
  // A day owns the codes day * 100 to day * 100 + 99: for day 2 the walk starts at the first
  // school hour not below 200 and ends after 299.
  const std::int64_t first = day_of(hour) * 100;
  for (auto it = ctx.school_hours.lower_bound(first); it != ctx.school_hours.end() && *it <= first + 99; ++it) f(*it);
}

// A busy test over one kind of resource: every occupant of another lesson-group key.
template <class MakeBlocker>
void add_busy(const PlacementContext& ctx, const Occupancy& occupancy, const std::vector<std::int64_t>& resources,
              const std::vector<std::int64_t>& skip, std::int64_t key, std::int64_t hour,
              std::vector<Blocker>& blockers, MakeBlocker make) {
  for (std::int64_t r : resources) {
    if (contains(skip, r)) continue;
    for (std::int64_t occupant : occupancy.lessons_at({r, hour})) {
      auto other = ctx.lessons.find(occupant);
      // An occupant with the same key is co-taught with this lesson, so sharing the teacher or
      // classroom is no clash. Occupants the context does not know are passed over as well.
      if (other == ctx.lessons.end() || lesson_group_key(ctx, occupant) == key) continue;
      blockers.push_back(make(r, occupant, other->second));
    }
  }
}

// A locked hour of a resource blocks only while nobody is there (a clash there is
// reported as busy instead).
void add_empty_locks(const IdHourSet& locks, const Occupancy& occupancy, const std::vector<std::int64_t>& resources,
                     const std::vector<std::int64_t>& skip, std::int64_t hour, LockScope scope,
                     std::vector<Blocker>& blockers) {
  for (std::int64_t r : resources) {
    if (contains(skip, r) || !locks.contains({r, hour})) continue;
    // Any recorded occupant counts here, even one that add_busy passes over, so a co-taught lesson
    // can join its partner at a locked hour of their teacher.
    if (!occupancy.contains({r, hour})) blockers.push_back(blocker::LockedEmpty{scope, r});
  }
}

// The pair is tested first, or a class and subject rule would be reported as a plain class rule.
// Rules that join a teacher with another id do not get here, because blocked_rule_applies refuses
// them.
ConstraintScope scope_of(const BlockedHourRule& rule) {
  if (rule.class_id && rule.subject_id) return ConstraintScope::ClassSubject;
  if (rule.class_id) return ConstraintScope::Class;
  if (rule.subject_id) return ConstraintScope::Subject;
  if (rule.teacher_id) return ConstraintScope::Teacher;
  return ConstraintScope::Global;
}

// The pattern warning of the lesson's hours with the target added, and the bounds of
// the target's day. The pattern is not empty.
struct DayBounds {
  std::int64_t earliest = 0, latest = 0;
};

// Compares the length of each day's block, longest first, with the pattern's blocks, also longest
// first. A smaller or missing block fits, so a half-placed lesson raises nothing: pattern {2, 1}
// accepts the spans {2} and {1, 1}, but not {2, 2}.
std::optional<PlacementWarning> pattern_warning(const PlacementContext& ctx, const PlacementLesson& lesson,
                                                std::int64_t class_subject_id, std::int64_t hour,
                                                DayBounds& target_day) {
  std::vector<std::int64_t> hours;
  if (auto it = ctx.placed_hours.find(class_subject_id); it != ctx.placed_hours.end())
    for (std::int64_t h : it->second)
      if (ctx.school_hours.contains(h)) hours.push_back(h);
  // When the lesson already stands at the target, the hour is not added twice.
  if (!contains(hours, hour)) hours.push_back(hour);

  std::map<std::int64_t, DayBounds> days;
  for (std::int64_t h : hours) {
    auto [it, first] = days.try_emplace(day_of(h), DayBounds{h, h});
    if (!first) it->second = {std::min(it->second.earliest, h), std::max(it->second.latest, h)};
  }
  // Written before any return, because the caller needs these bounds for the no-split test even
  // when no warning results.
  target_day = days.at(day_of(hour));
  // Measures from the first to the last hour with gaps included: 201 and 204 give a span of 4.
  const std::int64_t target_span = target_day.latest - target_day.earliest + 1;
  std::set<std::pair<std::int64_t, std::int64_t>> day_spans;
  // Days never share hour codes, so no two spans are equal and the set loses none; its size stays
  // the number of days.
  for (const auto& [day, b] : days) day_spans.emplace(b.earliest, b.latest);
  std::vector<std::int64_t> spans = span_lengths(day_spans);
  std::sort(spans.begin(), spans.end(), std::greater<>());

  std::vector<std::vector<std::int64_t>> options{lesson.pattern};
  // With splitting allowed, a single two-hour block may also be spread as one hour on each of two
  // days.
  if (lesson.pattern == std::vector<std::int64_t>{2} && split_two_hour_blocks_for(ctx, lesson))
    options.push_back({1, 1});
  std::int64_t max_block = 0, max_days = 0;
  for (auto& option : options) {
    std::sort(option.begin(), option.end(), std::greater<>());
    // More days than blocks can never fit; this test also keeps option[i] within its bounds in the
    // loop.
    bool fits = spans.size() <= option.size();
    for (std::size_t i = 0; fits && i < spans.size(); ++i) fits = spans[i] <= option[i];
    if (fits) return std::nullopt;
    // The limits span all options, so a later overflow warning means that no option allows it.
    // Taking front() relies on the pattern not being empty.
    max_block = std::max(max_block, option.front());
    max_days = std::max(max_days, static_cast<std::int64_t>(option.size()));
  }
  const auto day_count = static_cast<std::int64_t>(spans.size());
  if (target_span > max_block) return warning::PatternDayOverflow{target_span, max_block};
  if (day_count > max_days) return warning::PatternDaysExceeded{day_count, max_days};
  // Left for cases where both limits hold but the blocks do not match: spans {2, 2} against {2, 1}
  // have a longest block of 2 and two days, yet the second block is too long.
  return warning::PatternBlockMismatch{lesson.pattern, spans};
}

void add_daily_max(const PlacementContext& ctx, std::int64_t teacher, std::int64_t hour,
                   std::vector<PlacementWarning>& warnings) {
  const std::optional<std::int64_t> max = teacher_daily_max(ctx, teacher);
  // A negative maximum means no limit, whereas 0 is a real limit that every placement exceeds.
  if (!max || *max < 0) return;
  // The target hour counts once, whether the teacher is already there or not.
  std::int64_t day_hours = 1;
  for_each_hour_of_day(ctx, hour, [&](std::int64_t h) {
    // Counts occupied hours, not lessons, so co-taught lessons at one hour weigh once. A teacher
    // at 201 and 202 with target 204 reaches 3, which warns at a maximum of 2.
    if (h != hour && ctx.teacher_occupancy.contains({teacher, h})) ++day_hours;
  });
  if (day_hours > *max) add_warning(warnings, warning::TeacherDailyMax{teacher, *max, day_hours});
}

void add_splits(const PlacementContext& ctx, const PlacementLesson& lesson, std::int64_t hour,
                std::vector<PlacementWarning>& warnings) {
  const std::vector<std::int64_t> flagged = collect_ids_with_lookup(ctx, lesson.teachers);
  // Stays null unless the group rule is on and the subject has a group name; the null then
  // switches off the name test below.
  const std::optional<std::string>* group_name = nullptr;
  if (ctx.split_class_lesson_groups)
    if (auto it = ctx.subject_group_names.find(lesson.subject_id); it != ctx.subject_group_names.end() && it->second)
      group_name = &it->second;
  if (flagged.empty() && !group_name) return;
  for_each_hour_of_day(ctx, hour, [&](std::int64_t h) {
    for (std::int64_t occupant : ctx.class_occupancy.lessons_at({lesson.class_id, h})) {
      auto other = ctx.lessons.find(occupant);
      // Only a different subject of the class on that day can raise a split warning; further hours
      // of the same subject are left to the pattern test.
      if (other == ctx.lessons.end() || other->second.subject_id == lesson.subject_id) continue;
      const PlacementLesson& o = other->second;
      for (std::int64_t t : flagged)
        if (contains(o.teachers, t)) add_warning(warnings, warning::SplitSameTeacher{lesson.class_id, t, o.subject_id});
      if (group_name) {
        auto name = ctx.subject_group_names.find(o.subject_id);
        // A subject whose name is absent compares unequal to any text, so it never matches.
        if (name != ctx.subject_group_names.end() && name->second == **group_name)
          add_warning(warnings, warning::SplitGroupName{lesson.class_id, o.subject_id});
      }
    }
  });
}

}  // namespace

void list_blockers_at(const PlacementContext& ctx, std::int64_t class_subject_id, const PlacementLesson& lesson,
                      std::int64_t hour, const std::vector<std::int64_t>& skip_teacher_ids,
                      const std::vector<std::int64_t>& skip_classroom_ids, std::vector<Blocker>& blockers) {
  // This test and the next two each end the list at once, so a lesson failing one of them gets
  // that single blocker and no busy or lock blockers.
  if (!ctx.school_hours.contains(hour)) {
    blockers.push_back(blocker::HourNotInSchoolHours{});
    return;
  }
  if (!in_class_hours(ctx, lesson.class_id, hour)) {
    blockers.push_back(blocker::HourNotInClassHours{lesson.class_id});
    return;
  }
  if (lesson.teachers.empty()) {
    blockers.push_back(blocker::TeacherNotAssigned{});
    return;
  }

  // No identity test: a lesson already at the hour is busy with itself.
  const std::span<const std::int64_t> in_class = ctx.class_occupancy.lessons_at({lesson.class_id, hour});
  for (std::int64_t occupant : in_class) {
    auto other = ctx.lessons.find(occupant);
    if (other == ctx.lessons.end()) continue;
    const PlacementLesson& o = other->second;
    // Both lessons need a division and a group before the values are read. Unlike the teacher and
    // classroom tests, this one gives no pass to lessons of the same lesson group.
    const bool sibling_groups = lesson.division_id && lesson.group_id && o.division_id && o.group_id &&
                                *lesson.division_id == *o.division_id && *lesson.group_id != *o.group_id;
    if (!sibling_groups) blockers.push_back(blocker::ClassBusy{lesson.class_id, occupant, o.subject_id});
  }

  const std::int64_t key = lesson_group_key(ctx, class_subject_id);
  add_busy(ctx, ctx.teacher_occupancy, lesson.teachers, skip_teacher_ids, key, hour, blockers,
           [](std::int64_t t, std::int64_t occupant, const PlacementLesson& o) -> Blocker {
             return blocker::TeacherBusy{t, occupant, o.class_id, o.subject_id};
           });
  add_busy(ctx, ctx.classroom_occupancy, lesson.classrooms, skip_classroom_ids, key, hour, blockers,
           [](std::int64_t r, std::int64_t occupant, const PlacementLesson& o) -> Blocker {
             return blocker::ClassroomBusy{r, occupant, o.class_id, o.subject_id};
           });

  // A class lock pins what stands at the hour: it passes only this lesson or its group.
  if (ctx.class_locks.contains({lesson.class_id, hour})) {
    // The emptiness test is needed because all_of is true for an empty list, which would open an
    // empty locked hour. A parallel group with another key raises no class_busy, yet it is stopped
    // here.
    const bool pins_this_lesson =
        !in_class.empty() && std::all_of(in_class.begin(), in_class.end(), [&](std::int64_t occupant) {
          return lesson_group_key(ctx, occupant) == key;
        });
    if (!pins_this_lesson) blockers.push_back(blocker::LockedEmpty{LockScope::Class, lesson.class_id});
  }
  add_empty_locks(ctx.teacher_locks, ctx.teacher_occupancy, lesson.teachers, skip_teacher_ids, hour,
                  LockScope::Teacher, blockers);
  add_empty_locks(ctx.classroom_locks, ctx.classroom_occupancy, lesson.classrooms, skip_classroom_ids, hour,
                  LockScope::Classroom, blockers);
}

bool blocked_rule_applies(const BlockedHourRule& rule, std::int64_t class_id, std::int64_t subject_id,
                          const std::optional<std::int64_t>& group_id, const std::vector<std::int64_t>& teacher_ids) {
  const bool c = rule.class_id.has_value(), s = rule.subject_id.has_value(), t = rule.teacher_id.has_value();
  if (!c && !s && !t) return true;
  if (c && !s && !t) return *rule.class_id == class_id;
  if (!c && s && !t) return *rule.subject_id == subject_id;
  // The group narrows only this kind of rule. A rule without a group covers every group; a rule
  // for group 4 does not touch a lesson that has no group.
  if (c && s && !t)
    return *rule.class_id == class_id && *rule.subject_id == subject_id && (!rule.group_id || rule.group_id == group_id);
  if (!c && !s && t) return contains(teacher_ids, *rule.teacher_id);
  // A teacher combined with a class or subject matches nothing.
  return false;
}

void collect_blocked_hour_warnings(const PlacementContext& ctx, const PlacementLesson& lesson, std::int64_t hour,
                                   const std::vector<std::int64_t>& main_teacher_ids, bool member_mode,
                                   std::vector<PlacementWarning>& warnings) {
  auto rules = ctx.blocked_by_hour.find(hour);
  if (rules == ctx.blocked_by_hour.end()) return;
  auto applies = [&](const BlockedHourRule& r) {
    return blocked_rule_applies(r, lesson.class_id, lesson.subject_id, lesson.group_id, lesson.teachers);
  };
  // Found before the loop, since a hard rule may stand after the soft ones it silences.
  const bool hard_applies =
      std::any_of(rules->second.begin(), rules->second.end(), [&](const auto& r) { return !r.soft && applies(r); });
  for (const BlockedHourRule& rule : rules->second) {
    if (!applies(rule) || (rule.soft && hard_applies)) continue;
    const ConstraintScope scope = scope_of(rule);
    if (member_mode) {
      // For a co-move member, global rules are left out because the main lesson's own call at the
      // same hour has covered them, and so are rules of teachers it shares with the main lesson.
      const bool own_scope = scope == ConstraintScope::Class || scope == ConstraintScope::ClassSubject ||
                             scope == ConstraintScope::Teacher;
      if (!own_scope || (scope == ConstraintScope::Teacher && contains(main_teacher_ids, *rule.teacher_id))) continue;
    }
    add_warning(warnings, warning::BlockedHour{scope, rule.class_id, rule.subject_id, rule.teacher_id, rule.soft});
  }
}

void check_teacher_day_rules(const PlacementContext& ctx, const PlacementLesson& lesson, std::int64_t hour,
                             const std::vector<std::int64_t>& skip_teacher_ids,
                             std::vector<PlacementWarning>& warnings) {
  for (std::int64_t t : lesson.teachers)
    if (!contains(skip_teacher_ids, t)) add_daily_max(ctx, t, hour, warnings);
  // The skip list does not reach the split rules: they look at the lesson's own class, which may
  // differ from the main lesson's even when the teacher is the same.
  add_splits(ctx, lesson, hour, warnings);
}

Result<PlacementCheck> check_placement(const PlacementContext& ctx, std::int64_t class_subject_id,
                                       std::int64_t hour) {
  ORV_TRY(const PlacementLesson lesson, get_placement_lesson(ctx, class_subject_id));
  PlacementCheck check;
  list_blockers_at(ctx, class_subject_id, lesson, hour, {}, {}, check.blockers);
  const auto pending = pending_co_move_lessons(ctx, class_subject_id, hour);
  std::vector<Blocker> member_blockers;
  for (const auto& [member, member_lesson] : pending) {
    member_blockers.clear();
    // Each member is judged against the grid as it stands, without the main lesson or other
    // members placed. The skip lists keep a teacher or classroom shared with the main lesson from
    // being reported a second time.
    list_blockers_at(ctx, member, member_lesson, hour, lesson.teachers, lesson.classrooms, member_blockers);
    for (Blocker& b : member_blockers)
      check.blockers.push_back(blocker::GroupMemberBlocked{member_lesson.class_id, member, std::move(b)});
  }
  // A refused placement therefore carries blockers only; its empty warning list does not mean that
  // no warning would apply.
  if (!check.blockers.empty()) return check;

  collect_blocked_hour_warnings(ctx, lesson, hour, {}, false, check.warnings);
  // pattern_warning needs a non-empty pattern, so a lesson without one also skips the no-split
  // test, whose day bounds come from that call.
  if (!lesson.pattern.empty()) {
    DayBounds day;
    if (auto w = pattern_warning(ctx, lesson, class_subject_id, hour, day)) add_warning(check.warnings, *w);
    // A single hour has no inner boundary. For a day from 201 to 203 a no-split hour of 201 or 202
    // warns, but 203 does not, as the block ends there.
    if (day.latest > day.earliest)
      if (auto h = smallest_hour_in_range(ctx, lesson.subject_id, day.earliest, day.latest))
        add_warning(check.warnings, warning::NoSplitBoundary{*h});
  }
  check_teacher_day_rules(ctx, lesson, hour, {}, check.warnings);
  // Members are checked for blocked hours and teacher day rules, not for their own pattern or
  // no-split hours.
  for (const auto& [member, member_lesson] : pending) {
    collect_blocked_hour_warnings(ctx, member_lesson, hour, lesson.teachers, true, check.warnings);
    check_teacher_day_rules(ctx, member_lesson, hour, lesson.teachers, check.warnings);
  }
  return check;
}

}  // namespace orv::grid
