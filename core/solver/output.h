#pragma once
// The engine's answers: decoding its result documents into placed lessons, statistics or
// duty cells, or into the coded error that the run ends with; and the shapes of the
// placed hours. The engine is outside input: every document is read strictly (one value,
// repeated keys refused, unknown keys skipped) and every block is range-checked before
// it is expanded.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/models/solve.h"
#include "core/result.h"

namespace orv::solver {

// A full, soft or partial run. `partial`: the engine reported status "partial".
struct SolverOutcome {
  std::vector<ScheduledLessonOutput> lessons;
  std::optional<PartialStats> stats;
  bool partial = false;
};

struct CompactOutcome {
  std::vector<ScheduledLessonOutput> lessons;
  CompactStats stats;
};

// One roster cell made from a duty assignment.
struct DutyCell {
  std::int64_t week = 0;
  std::int64_t teacher_id = 0;
  std::int64_t day = 0;  // 0 = Monday
  std::int64_t location_id = 0;

  bool operator==(const DutyCell&) const = default;
};

// `text` is the engine's output made text (utf8_lossy); `clean_exit` chooses between
// SOLVER_INVALID_OUTPUT (a clean exit with a bad document) and SOLVER_FAILED.
Result<SolverOutcome> decode_solver_result(std::string_view text, bool clean_exit);
// The full solve's decoder: a "partial" answer is refused, the statistics dropped.
Result<std::vector<ScheduledLessonOutput>> parse_solver_result(std::string_view text, bool clean_exit);
// A compaction succeeds only with statistics whose mode is "compact" (ENGINE_TOO_OLD else).
Result<CompactOutcome> parse_compact_result(std::string_view text, bool clean_exit);
Result<std::vector<DutyAssignmentOut>> parse_duty_result(std::string_view text, bool clean_exit);

// The object under the top-level key "search", when the text is one JSON object that has
// one; never fails.
std::optional<Json> extract_search_stats(std::string_view text);

// Days counted across a cycle longer than a week become (week, weekday); with an unknown
// or one-week cycle the day is kept and the week is 0.
std::vector<DutyCell> map_duty_assignments(const std::vector<DutyAssignmentOut>& assignments,
                                           std::optional<std::int64_t> cycle_weeks);

// Every hour of the lesson's blocks, in block order. A block that is not [first, last]
// with 0 <= first <= last <= 699 stops the expansion with a diagnostic line and
// SOLVER_INVALID_OUTPUT; the range is checked before any hour is made, so a hostile
// block cannot loop or allocate without bound.
Result<std::vector<std::int64_t>> expand_lesson_hours(const ScheduledLessonOutput& lesson);
// The hours of the well-formed, in-range blocks only, the others passed over silently:
// for checks that inspect hours without writing them.
std::vector<std::int64_t> well_formed_lesson_hours(const ScheduledLessonOutput& lesson);

// `first` (when set), then each value of `rest` not yet taken, in order of appearance.
std::vector<std::int64_t> dedup_ids(std::optional<std::int64_t> first, const std::vector<std::int64_t>& rest);

}  // namespace orv::solver
