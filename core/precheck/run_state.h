#pragma once
// What the phases of one pre-check run share: the index, the issue list they append to,
// the lessons that the lesson checks flagged and, from the lesson day checks on, the
// candidate hours of every lesson. Lives for one run.
#include <cstdint>
#include <map>
#include <set>
#include <unordered_set>

#include "core/precheck/index.h"
#include "core/precheck/issues.h"
#include "core/precheck/teacher_day_model.h"

namespace orv::precheck {

// A teacher's fixed hours on one day, and whether any of them came from placed lessons.
struct PinnedDay {
  std::set<std::int64_t> hours;
  bool from_placement = false;
};
using TeacherPinnedDays = std::map<std::int64_t, std::map<std::int64_t, PinnedDay>>;  // teacher -> day

// Counts that the benchmark prints beside the phase times.
struct PrecheckCounters {
  std::int64_t day_fit_cache_hits = 0;
};

struct PrecheckRun {
  const solver::SolverInput& input;
  PrecheckIndex index;
  PrecheckIssues issues;
  // Lessons that got lesson_no_room, block_too_long or lesson_split_no_fit; later checks
  // stay silent about them.
  std::unordered_set<std::int64_t> flagged_lessons;
  // Built after the lesson checks, which compute their own candidate hours.
  CandidateHourMap candidate_hours_by_lesson;
  // Occupant keys whose lessons got lesson_lock_pattern_mismatch; the group checks skip
  // their lock comparison.
  std::unordered_set<std::int64_t> lock_pattern_mismatch_keys;
  // Built by the fixed-hour checks; the teacher load checks read it again.
  TeacherPinnedDays teacher_pinned_days;
  // Classroom id -> the hours its lessons may use and the hours they need, for the
  // classroom check.
  std::map<std::int64_t, std::pair<HourSet, std::int64_t>> classroom_loads;
  // Built by the day-load checks; the day totals check reads it at the very end.
  std::optional<TeacherDayModel> day_model;
  PrecheckCounters counters;
};

}  // namespace orv::precheck
