/*
 * Indexes the fixed hours of a solver input by class and by teacher, and derives from that index
 * the hours a lesson can still take. index_solver_input must run first; the free-hour and
 * candidate-hour functions then only read its result, and they share one filter, free_hour_list,
 * which asks pins_leave_hour about each remaining hour. The class-week helpers, the occupant key
 * and the settings lookups work on the solver input or on plain hour lists and need no index. In
 * the settings lookups a teacher's own value is tried before the global one, except for the
 * lesson-group split, which has only a global value.
 */
#include "core/precheck/index.h"

#include <algorithm>

#include "core/precheck/input_helpers.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverInput;
using solver::SolverLesson;

namespace {

// A fixed lesson of the class at an hour leaves the hour to this lesson only when it is
// the same subject, or another set group of this lesson's own division.
bool class_pin_compatible(const ClassPin& pin, const SolverLesson& lesson) {
  // This also lets through the lesson's own pins, so rule 3 never takes a lesson's fixed hour away
  // from itself.
  if (pin.lesson_id == lesson.lesson_id) return true;
  // Both ids must be set on the lesson, else another subject's pin closes the hour. For a lesson
  // of division 4, group 1, a pin of division 4, group 2 leaves the hour open; one of group 1, or
  // one without a group, closes it.
  return lesson.division_id && lesson.student_group_id && pin.division_id == lesson.division_id &&
         pin.student_group_id && *pin.student_group_id != *lesson.student_group_id;
}

// Whether some lesson group holds both this lesson and the pinned one (taken with this
// lesson's subject).
bool pin_shares_group(const SolverInput& input, const SolverClass& cls, const SolverLesson& lesson,
                      const TeacherPin& pin) {
  // In a group that lists class lesson ids the subject plays no part. In one that names a subject
  // and classes, the second test comes down to whether the pin's class is in the group.
  for (const auto& g : input.lesson_groups)
    if (list_contains_entry(g, cls.class_id, lesson.class_lesson_id, lesson.lesson_id) &&
        list_contains_entry(g, pin.class_id, pin.class_lesson_id, lesson.lesson_id))
      return true;
  return false;
}

template <class Pin>
const std::vector<Pin>* pins_at(const PinsByHour<Pin>& pins, std::int64_t owner, std::int64_t hour) {
  // Looked up with find, because the index is const and a missing owner or hour must not create an
  // entry. Null means no pin there.
  auto o = pins.find(owner);
  if (o == pins.end()) return nullptr;
  auto h = o->second.find(hour);
  return h == o->second.end() ? nullptr : &h->second;
}

const solver::SolverTeacherConfig* teacher_config(const SolverInput& input, std::int64_t teacher_id) {
  // The first entry of a teacher wins; later entries with the same id are never read.
  for (const auto& c : input.teacher_config)
    if (c.teacher_id == teacher_id) return &c;
  return nullptr;
}

}  // namespace

PrecheckIndex index_solver_input(const SolverInput& input) {
  // The braces fill the members in declaration order, so reordering PrecheckIndex means changing
  // this line too.
  PrecheckIndex index{input, HourSet(input.school_hours.begin(), input.school_hours.end()), {}, {}};
  for (const auto& c : input.classes)
    for (const auto& l : c.lessons) {
      if (l.assigned_lesson_hours.empty()) continue;
      const std::vector<std::int64_t> teachers = solver::lesson_teacher_ids(l);
      for (std::int64_t h : l.assigned_lesson_hours) {
        // A fixed hour listed twice gives two equal pins, which does not change the tests in
        // pins_leave_hour.
        index.class_pins[c.class_id][h].push_back(ClassPin{l.division_id, l.lesson_id, l.student_group_id});
        // A lesson with two teachers is entered under both, so it closes the hour for either of
        // them elsewhere.
        for (std::int64_t t : teachers)
          index.teacher_pins[t][h].push_back(TeacherPin{c.class_id, l.class_lesson_id, l.lesson_id});
      }
    }
  return index;
}

namespace {

// The free hours in class order, each once. Kept as a list so that the callers that want
// a sorted list or a set build only that.
std::vector<std::int64_t> free_hour_list(const PrecheckIndex& index, const SolverClass& cls,
                                         const SolverLesson& lesson) {
  std::vector<std::int64_t> blocked = lesson.blocked_lesson_hours;
  // Sorted for the binary search below; the input itself is const, hence the copy.
  std::sort(blocked.begin(), blocked.end());
  const std::vector<std::int64_t> teachers = solver::lesson_teacher_ids(lesson);
  std::vector<std::int64_t> free;
  free.reserve(cls.lesson_hours.size());
  for (std::int64_t h : cls.lesson_hours) {
    if (!index.school_hours.contains(h) || std::binary_search(blocked.begin(), blocked.end(), h)) continue;
    // The pin test is the costly one and comes after the cheap ones. The linear find drops repeats
    // but keeps class order: class hours 102, 101, 102 give 102, 101.
    if (pins_leave_hour(index, cls, lesson, teachers, h) && std::find(free.begin(), free.end(), h) == free.end())
      free.push_back(h);
  }
  return free;
}

}  // namespace

bool pins_leave_hour(const PrecheckIndex& index, const SolverClass& cls, const SolverLesson& lesson,
                     const std::vector<std::int64_t>& teachers, std::int64_t hour) {
  if (const auto* pins = pins_at(index.class_pins, cls.class_id, hour))
    if (!std::all_of(pins->begin(), pins->end(), [&](const ClassPin& p) { return class_pin_compatible(p, lesson); }))
      return false;
  for (std::int64_t t : teachers) {
    const auto* pins = pins_at(index.teacher_pins, t, hour);
    if (!pins) continue;
    // Pins in the same class are passed over here because the class test above has already judged
    // them.
    for (const TeacherPin& p : *pins)
      if (p.class_id != cls.class_id && !pin_shares_group(index.input, cls, lesson, p)) return false;
  }
  return true;
}

HourSet lesson_free_hours(const PrecheckIndex& index, const SolverClass& cls, const SolverLesson& lesson) {
  const std::vector<std::int64_t> free = free_hour_list(index, cls, lesson);
  return HourSet(free.begin(), free.end());
}

std::vector<std::int64_t> candidate_hours(const PrecheckIndex& index, const SolverClass& cls,
                                          const SolverLesson& lesson) {
  std::vector<std::int64_t> hours = free_hour_list(index, cls, lesson);
  // The fixed hours are added unfiltered, so a blocked fixed hour is still a candidate.
  hours.insert(hours.end(), lesson.assigned_lesson_hours.begin(), lesson.assigned_lesson_hours.end());
  std::sort(hours.begin(), hours.end());
  // std::unique removes only neighbours, so the sort must come first: free 101, 103 and fixed 102,
  // 103 become 101, 102, 103.
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  return hours;
}

CandidateHourMap candidate_hours_by_lesson(const PrecheckIndex& index) {
  CandidateHourMap map;
  for (const auto& c : index.input.classes)
    for (const auto& l : c.lessons) {
      const std::vector<std::int64_t> hours = candidate_hours(index, c, l);
      map.insert_or_assign(l.class_lesson_id, HourSet(hours.begin(), hours.end()));
    }
  return map;
}

std::set<std::int64_t> class_available_hours(const HourSet& school_hours, const SolverClass& cls) {
  std::set<std::int64_t> out;
  if (cls.lessons.empty()) return out;
  std::vector<HourSet> blocked;
  blocked.reserve(cls.lessons.size());
  for (const auto& l : cls.lessons) blocked.emplace_back(l.blocked_lesson_hours.begin(), l.blocked_lesson_hours.end());
  for (std::int64_t h : cls.lesson_hours) {
    if (!school_hours.contains(h) || out.contains(h)) continue;
    // An hour is lost only when every lesson blocks it. If two lessons both block 101 and one of
    // them blocks 102, then 102 stays and 101 goes.
    if (std::any_of(blocked.begin(), blocked.end(), [&](const HourSet& b) { return !b.contains(h); })) out.insert(h);
  }
  return out;
}

std::set<std::int64_t> class_week_hours(const std::vector<std::int64_t>& lesson_hours, const HourSet& school_hours) {
  std::set<std::int64_t> out;
  for (std::int64_t h : lesson_hours)
    if (school_hours.contains(h)) out.insert(h);
  return out;
}

std::int64_t occupant_key(const SolverInput& input, std::int64_t class_id, const SolverLesson& lesson) {
  // The first matching group decides when several hold the lesson. Group 0 gives -1, not 0, so
  // group keys stay below zero and apart from non-negative class lesson ids.
  for (std::size_t k = 0; k < input.lesson_groups.size(); ++k)
    if (list_contains_entry(input.lesson_groups[k], class_id, lesson.class_lesson_id, lesson.lesson_id))
      return -static_cast<std::int64_t>(k) - 1;
  return lesson.class_lesson_id;
}

bool split_class_same_teacher_lessons(const SolverInput& input, std::int64_t teacher_id) {
  // The optional is tested for being set, not for being true, so a teacher's own false overrides a
  // global true.
  if (const auto* c = teacher_config(input, teacher_id); c && c->split_class_same_teacher_lessons)
    return *c->split_class_same_teacher_lessons;
  return input.global_config && input.global_config->split_class_same_teacher_lessons.value_or(false);
}

bool split_class_lesson_groups(const SolverInput& input) {
  return input.global_config && input.global_config->split_class_lesson_groups.value_or(false);
}

std::optional<std::int64_t> teacher_daily_max_lesson_hour(const SolverInput& input, std::int64_t teacher_id) {
  std::optional<std::int64_t> v;
  if (const auto* c = teacher_config(input, teacher_id); c && c->teacher_daily_max_lesson_hour)
    v = c->teacher_daily_max_lesson_hour;
  else if (input.global_config)
    v = input.global_config->teacher_daily_max_lesson_hour;
  // Tested after the choice, so a teacher's own -1 lifts a global limit of 5 instead of falling
  // back to it. Zero stays a real limit.
  if (v && *v < 0) return std::nullopt;
  return v;
}

// Gives the teacher_setting template in the header a way to the lookup that is local to this file.
const solver::SolverTeacherConfig* first_teacher_config(const SolverInput& input, std::int64_t teacher_id) {
  return teacher_config(input, teacher_id);
}

// A negative value is passed on as it stands, unlike in teacher_daily_max_lesson_hour.
std::optional<std::int64_t> teacher_max_days(const SolverInput& input, std::int64_t teacher_id) {
  return teacher_setting(input, teacher_id, &solver::SolverTeacherConfig::teacher_max_days,
                         &solver::SolverGlobalConfig::teacher_max_days);
}

bool teacher_no_consecutive_days(const SolverInput& input, std::int64_t teacher_id) {
  if (const auto* c = teacher_config(input, teacher_id); c && c->teacher_no_consecutive_days)
    return *c->teacher_no_consecutive_days;
  return input.global_config && input.global_config->teacher_no_consecutive_days.value_or(false);
}

}  // namespace orv::precheck
