/*
 * Files blocked hours under one scope each and reads them back for a lesson as spans over the
 * lists that hold them. The filing and the two readers share the index's maps, so a scope filed
 * under one key must be looked up with the same key. Since the spans point into the index, fill it
 * first and keep it alive and unchanged while they are in use. The version gate, the clock and the
 * lesson readings stand alone and keep no state.
 */
#include "core/solver/input_helpers.h"

#include <algorithm>
#include <chrono>

#include "core/validation.h"

namespace orv::solver {
namespace {

// Folds one id into the seed. The seed is shifted before it is combined, so order counts and the
// pairs (1, 2) and (2, 1) take different paths; overflow just wraps, the type being unsigned.
std::size_t mix(std::size_t seed, std::int64_t v) {
  return seed ^ (std::hash<std::int64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class Map, class Key>
void append_bucket(std::vector<std::span<const std::int64_t>>& out, const Map& map, const Key& key) {
  // A scope without rules adds no span. A span views the stored list itself, so a later push_back
  // to that list may leave it dangling.
  auto it = map.find(key);
  if (it != map.end()) out.emplace_back(it->second);
}

}  // namespace

std::size_t IdPairHash::operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept {
  return mix(mix(0, k.first), k.second);
}

std::size_t IdTripleHash::operator()(const std::tuple<std::int64_t, std::int64_t, std::int64_t>& k) const noexcept {
  return mix(mix(mix(0, std::get<0>(k)), std::get<1>(k)), std::get<2>(k));
}

void add_blocked_hour(SolverInputIndex& index, std::optional<std::int64_t> class_id,
                      std::optional<std::int64_t> subject_id, std::optional<std::int64_t> teacher_id,
                      std::optional<std::int64_t> group_id, std::int64_t hour) {
  if (teacher_id) {
    // A teacher rule must be settled first: falling through, one that also names a class would be
    // filed for the whole class.
    if (!class_id && !subject_id && !group_id) index.by_teacher[*teacher_id].push_back(hour);
    return;
  }
  if (class_id && subject_id) {
    if (group_id)
      index.by_group[{*class_id, *subject_id, *group_id}].push_back(hour);
    else
      index.by_class_subject[{*class_id, *subject_id}].push_back(hour);
    return;
  }
  // Reached only when class or subject is missing. Without this return, a group given with just a
  // class would block the hour for that entire class.
  if (group_id) return;
  if (class_id)
    index.by_class[*class_id].push_back(hour);
  else if (subject_id)
    index.by_subject[*subject_id].push_back(hour);
  else
    index.school.push_back(hour);
}

std::vector<std::span<const std::int64_t>> lesson_blocked_hours(const SolverInputIndex& index, std::int64_t class_id,
                                                                std::int64_t subject_id,
                                                                std::optional<std::int64_t> group_id,
                                                                std::span<const std::int64_t> teacher_ids) {
  std::vector<std::span<const std::int64_t>> out;
  // The upper bound: school, class, subject, class with subject, group, and one list per teacher.
  out.reserve(5 + teacher_ids.size());
  // Added even when empty, so the result has at least one span.
  out.emplace_back(index.school);
  append_bucket(out, index.by_class, class_id);
  append_bucket(out, index.by_subject, subject_id);
  append_bucket(out, index.by_class_subject, std::pair{class_id, subject_id});
  if (group_id) append_bucket(out, index.by_group, std::tuple{class_id, subject_id, *group_id});
  for (std::int64_t t : teacher_ids) append_bucket(out, index.by_teacher, t);
  return out;
}

std::vector<std::span<const std::int64_t>> lesson_subject_blocked_hours(const SolverInputIndex& index,
                                                                        std::int64_t class_id, std::int64_t subject_id,
                                                                        std::optional<std::int64_t> group_id) {
  std::vector<std::span<const std::int64_t>> out;
  out.reserve(4);
  out.emplace_back(index.school);
  append_bucket(out, index.by_subject, subject_id);
  append_bucket(out, index.by_class_subject, std::pair{class_id, subject_id});
  if (group_id) append_bucket(out, index.by_group, std::tuple{class_id, subject_id, *group_id});
  return out;
}

Status check_duty_engine_version(const std::optional<std::string>& engine_version, const DutyEngineNeeds& needs) {
  if (!engine_version) return {};
  // These values repeat the member defaults of DutyEngineNeeds. Change both together, or an input
  // left at its defaults will be gated.
  const bool custom_day_rules = needs.few_lesson_days != DutyDayRule::LastResort ||
                                needs.no_lesson_days != DutyDayRule::Never || needs.few_lesson_threshold != 2 ||
                                !needs.prefer_long_day;
  if (custom_day_rules && validation::compare_versions(*engine_version, "1.0.15") < 0)
    return AppError::coded(ErrorCode::EngineTooOld);
  // The presence of weeks counts, not its value. Version 1.0.15 with custom day rules passes the
  // test above but fails here once weeks is set.
  if (needs.weeks && validation::compare_versions(*engine_version, "1.0.16") < 0)
    return AppError::coded(ErrorCode::EngineTooOld);
  return {};
}

std::int64_t unix_time_nanos() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  if (since.count() < 0) return 0;
  // Whole seconds and the remainder are converted apart: 1.5 s becomes 1 s and 500,000,000 ns,
  // joined again as 1,500,000,000.
  const auto secs = duration_cast<seconds>(since);
  const auto nanos = duration_cast<nanoseconds>(since - secs);
  return static_cast<std::int64_t>(secs.count()) * 1'000'000'000 + static_cast<std::int64_t>(nanos.count());
}

bool lesson_has_teacher(const SolverLesson& lesson, std::int64_t teacher_id) {
  // The single id counts only for an empty list: with teacher_ids {4, 9} and teacher_id 5, asking
  // for 5 gives false.
  if (lesson.teacher_ids.empty()) return lesson.teacher_id == teacher_id;
  return std::find(lesson.teacher_ids.begin(), lesson.teacher_ids.end(), teacher_id) != lesson.teacher_ids.end();
}

bool list_has_hour(const HourList& hours, std::int64_t hour) { return std::find(hours.begin(), hours.end(), hour) != hours.end(); }

std::vector<std::int64_t> lesson_teacher_ids(const SolverLesson& lesson) {
  if (!lesson.teacher_ids.empty()) return lesson.teacher_ids;
  // The result is never empty, unlike that of lesson_classroom_ids.
  return {lesson.teacher_id};
}

std::vector<std::int64_t> lesson_classroom_ids(const SolverLesson& lesson) {
  if (!lesson.classroom_ids.empty()) return lesson.classroom_ids;
  if (lesson.classroom_id) return {*lesson.classroom_id};
  return {};
}

}  // namespace orv::solver
