#pragma once
// Helpers around the solver input: the blocked-hour index the builder files the
// version's blocked-hour rules into, the engine-version gate of the duty solve with its
// clock reading, and the readings of a lesson's teachers and classrooms.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/duty.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::solver {

struct IdPairHash {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept;
};
struct IdTripleHash {
  std::size_t operator()(const std::tuple<std::int64_t, std::int64_t, std::int64_t>& k) const noexcept;
};

using HourList = std::vector<std::int64_t>;

// Blocked-hour rules of one kind (banned or soft), filed by scope. Every list keeps the
// order in which its hours were added, repeats included.
struct SolverInputIndex {
  HourList school;
  std::unordered_map<std::int64_t, HourList> by_class;
  std::unordered_map<std::int64_t, HourList> by_subject;
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, HourList, IdPairHash> by_class_subject;
  std::unordered_map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, HourList, IdTripleHash> by_group;
  std::unordered_map<std::int64_t, HourList> by_teacher;
};

// Files the hour of one rule under its scope. A combination that is none of the six
// scopes (a teacher with any other id, a group without both class and subject) is
// ignored, as the table's CHECKs would never store it.
void add_blocked_hour(SolverInputIndex& index, std::optional<std::int64_t> class_id,
                      std::optional<std::int64_t> subject_id, std::optional<std::int64_t> teacher_id,
                      std::optional<std::int64_t> group_id, std::int64_t hour);

// The hours of the rules that bind a lesson, as the index's own lists (nothing copied):
// school, class, subject, class and subject, the group's (when a group is given), then
// each teacher's. An hour bound by several rules comes as often; callers sort and
// de-duplicate.
std::vector<std::span<const std::int64_t>> lesson_blocked_hours(const SolverInputIndex& index, std::int64_t class_id,
                                                                std::int64_t subject_id,
                                                                std::optional<std::int64_t> group_id,
                                                                std::span<const std::int64_t> teacher_ids);

// The same without the class's and the teachers' own rules: school, subject, class and
// subject, group.
std::vector<std::span<const std::int64_t>> lesson_subject_blocked_hours(const SolverInputIndex& index,
                                                                        std::int64_t class_id, std::int64_t subject_id,
                                                                        std::optional<std::int64_t> group_id);

// What the duty engine gate reads of a duty input.
struct DutyEngineNeeds {
  DutyDayRule no_lesson_days = DutyDayRule::Never;
  DutyDayRule few_lesson_days = DutyDayRule::LastResort;
  std::int64_t few_lesson_threshold = 2;
  bool prefer_long_day = true;
  std::optional<std::int64_t> weeks;  // only for a cycle of more than one week
};

// ENGINE_TOO_OLD when a known engine version is older than the duty input needs: "1.0.15"
// for day rules other than the defaults, "1.0.16" for a cycle of several weeks. An unknown
// version (none) is not gated; the empty text reads as 0.0.0.
Status check_duty_engine_version(const std::optional<std::string>& engine_version, const DutyEngineNeeds& needs);
// For any duty input record with these members.
template <class DutyInputLike>
Status check_duty_engine_version(const std::optional<std::string>& engine_version, const DutyInputLike& input) {
  return check_duty_engine_version(
      engine_version, DutyEngineNeeds{input.no_lesson_days, input.few_lesson_days, input.few_lesson_threshold,
                                      input.prefer_long_day, input.weeks});
}

// Nanoseconds since 1970-01-01 UTC by the wall clock; 0 for a clock set before 1970.
std::int64_t unix_time_nanos();

// A lesson's teachers are `teacher_ids` when it is not empty, else `teacher_id` alone.
bool lesson_has_teacher(const SolverLesson& lesson, std::int64_t teacher_id);
// Whether the unsorted list holds the hour.
bool list_has_hour(const HourList& hours, std::int64_t hour);
std::vector<std::int64_t> lesson_teacher_ids(const SolverLesson& lesson);
// `classroom_ids` when not empty, else `classroom_id` when set, else none.
std::vector<std::int64_t> lesson_classroom_ids(const SolverLesson& lesson);

}  // namespace orv::solver
