#pragma once
// What the phases of one pre-check run share: the index, the issue list they append to,
// the lessons that the lesson checks flagged and, from the lesson day checks on, the
// candidate hours of every lesson. Lives for one run.
#include <cstdint>
#include <unordered_set>

#include "core/precheck/index.h"
#include "core/precheck/issues.h"

namespace orv::precheck {

struct PrecheckRun {
  const solver::SolverInput& input;
  PrecheckIndex index;
  PrecheckIssues issues;
  // Lessons that got lesson_no_room, block_too_long or lesson_split_no_fit; later checks
  // stay silent about them.
  std::unordered_set<std::int64_t> flagged_lessons;
  // Built after the lesson checks, which compute their own candidate hours.
  CandidateHourMap candidate_hours_by_lesson;
};

}  // namespace orv::precheck
