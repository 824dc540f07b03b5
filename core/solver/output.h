#pragma once
// The engine's answers: decoding its result documents into placed lessons, statistics or
// duty cells, or into the coded error that the run ends with; and the shapes of the
// placed hours. The engine is outside input: every document is read strictly (one value,
// repeated keys refused, unknown keys skipped) and every block is range-checked before
// it is expanded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/models/solve.h"
#include "core/result.h"
#include "core/solver/input.h"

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

// The two result documents that carry placed lessons.
enum class LessonDocument { SolverResult, Raw };

// Run before the decoder of `document`, so that an answer is never read into memory with
// more lessons than the input holds (`most`): a "lessons" list longer than that is refused
// as soon as the entry past `most` is read, with one "[solver] tutarsiz cikti: ..." line and
// the code of a document that does not read (SOLVER_INVALID_OUTPUT after a clean exit,
// SOLVER_FAILED else). Any other fault of the text is left to the decoder.
Status check_lesson_count(std::string_view text, bool clean_exit, LessonDocument document, std::size_t most);

// Run first on every engine answer, before any decoder or the search statistics, so
// that what reading it builds stays within what an answer to the input can hold: a text
// with more than `most` values is refused by a pass that keeps nothing, with one
// "{prefix} tutarsiz cikti: ..." line and the code of a document that does not read.
// A refused answer of hundreds of megabytes thus costs no memory beyond its own text.
Status check_value_count(std::string_view text, bool clean_exit, std::size_t most, std::string_view prefix);

// The most values a timetable answer to `input` can hold: each lesson with its ids and a
// block per hour, with room to spare for fields an engine adds, and the document's own.
std::size_t most_answer_values(const SolverInput& input);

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
// A block [first, last] with 0 <= first <= last <= 699.
bool well_formed_block(const std::vector<std::int64_t>& block);

// Calls `visit` with each hour of the well-formed blocks in block order, the others
// passed over silently, while it answers true; false when it stopped early. For checks
// that inspect hours without writing them: no list of hours is made, so a lesson that
// names the week again and again costs no memory.
template <class Visit>
bool visit_well_formed_hours(const ScheduledLessonOutput& lesson, Visit visit) {
  if (!lesson.lesson_hours) return true;
  for (const auto& block : *lesson.lesson_hours) {
    if (!well_formed_block(block)) continue;
    for (std::int64_t h = block[0]; h <= block[1]; ++h)
      if (!visit(h)) return false;
  }
  return true;
}

// `first` (when set), then each value of `rest` not yet taken, in order of appearance.
std::vector<std::int64_t> dedup_ids(std::optional<std::int64_t> first, const std::vector<std::int64_t>& rest);

}  // namespace orv::solver
