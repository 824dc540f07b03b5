/*
 * Turns the engine's JSON answer into lessons, duty cells or an error code. Each parser reads the
 * text into its own document type and then judges the status word; what it does not accept goes
 * through one shared mapping, so a status means the same error for each document. The details go
 * to the diagnostic line, while the caller gets the code. The count checks work on the raw text
 * and can therefore run before a parse, with most_answer_values supplying a limit drawn from the
 * input. The remaining functions reshape or check values already parsed.
 */
#include "core/solver/output.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "core/codec/codec.h"
#include "core/error.h"

namespace orv {
namespace {

// The three result documents. Their names are part of the reader's error texts
// ("struct SolverResult with 5 elements"), so they keep them.
struct SolverResult {
  std::int64_t version = 0;  // only its type is checked
  std::string status;
  std::optional<std::string> error_code;
  std::vector<ScheduledLessonOutput> lessons;
  std::optional<PartialStats> stats;
};
struct Raw {
  std::string status;
  std::optional<std::string> error_code;
  std::vector<ScheduledLessonOutput> lessons;
  std::optional<CompactStats> stats;
};
struct DutyResult {
  std::string status;
  std::optional<std::string> error_code;
  std::vector<DutyAssignmentOut> assignments;
};

}  // namespace

// Field order matters here: check_lesson_count finds lessons by its place counted from 0, which is
// 3 in this record and 2 in Raw. Moving a field means changing that slot too.
ORV_RECORD(SolverResult,
           ORV_FIELD(version).defaulted(),
           ORV_FIELD(status),
           ORV_FIELD(error_code).defaulted(),
           ORV_FIELD(lessons).defaulted(),
           ORV_FIELD(stats).defaulted());
ORV_RECORD(Raw,
           ORV_FIELD(status),
           ORV_FIELD(error_code).defaulted(),
           ORV_FIELD(lessons).defaulted(),
           ORV_FIELD(stats).defaulted());
ORV_RECORD(DutyResult,
           ORV_FIELD(status),
           ORV_FIELD(error_code).defaulted(),
           ORV_FIELD(assignments).defaulted());

namespace solver {
namespace {

constexpr std::int64_t kLastHour = 699;


// None, or Some("code"), as the status lines show the engine's error code.
std::string shown_code(const std::optional<std::string>& code) {
  // An empty code still shows as Some, which tells it from no code at all.
  return code ? "Some(" + codec::debug_quoted(*code) + ")" : "None";
}

template <class Doc>
Result<Doc> read_document(std::string_view text, bool clean_exit, std::string_view prefix) {
  auto doc = codec::read_text<Doc>(text);
  if (!doc.ok()) {
    diagnostic_line(std::string(prefix) + " stdout JSON parse failed: " + doc.error());
    // Unreadable text after a clean exit is the fault of the output; after any other exit it
    // counts as part of the failed run.
    return clean_exit ? ErrorCode::SolverInvalidOutput : ErrorCode::SolverFailed;
  }
  return std::move(doc).value();
}

// The statuses every document shares; "ok" (and "partial") are the callers' own.
AppError status_error(const std::string& status, const std::optional<std::string>& code,
                      std::string_view other_prefix) {
  if (status == "timeout") return ErrorCode::SolverTimeout;
  if (status == "no_solution") return ErrorCode::SolverNoSolution;
  if (status == "invalid_input") {
    diagnostic_line("[solver] invalid_input (" + shown_code(code) + ")");
    return ErrorCode::SolverInvalidInput;
  }
  // Any other word lands here, including "partial" from a compact or duty document, whose parsers
  // accept only "ok".
  diagnostic_line(std::string(other_prefix) + " non-ok status: " + status + " (" + shown_code(code) + ")");
  return ErrorCode::SolverFailed;
}

std::string block_text(const std::vector<std::int64_t>& block) {
  std::string out = "[";
  for (std::size_t i = 0; i < block.size(); ++i) out += (i ? ", " : "") + std::to_string(block[i]);
  return out + "]";
}

// Both ends are included: 0 and 699 pass, -1 and 700 do not.
bool in_week(std::int64_t hour) { return hour >= 0 && hour <= kLastHour; }

}  // namespace

// clean_exit matters only for text that cannot be read; once the document parses, its status alone
// decides.
Result<SolverOutcome> decode_solver_result(std::string_view text, bool clean_exit) {
  ORV_TRY(SolverResult doc, read_document<SolverResult>(text, clean_exit, "[solver]"));
  if (doc.status == "ok") return SolverOutcome{std::move(doc.lessons), std::move(doc.stats), false};
  if (doc.status == "partial") {
    // A complete answer may come without statistics, a partial one may not.
    if (!doc.stats) {
      diagnostic_line("[solver] partial durumu stats olmadan geldi");
      return ErrorCode::SolverInvalidOutput;
    }
    return SolverOutcome{std::move(doc.lessons), std::move(doc.stats), true};
  }
  return status_error(doc.status, doc.error_code, "[solver]");
}

Result<std::vector<ScheduledLessonOutput>> parse_solver_result(std::string_view text, bool clean_exit) {
  ORV_TRY(SolverOutcome outcome, decode_solver_result(text, clean_exit));
  // The bare lesson list returned here cannot show that it is incomplete, so a partial answer is
  // refused rather than passed on as a full one.
  if (outcome.partial) {
    diagnostic_line("[solver] beklenmeyen 'partial' durumu (kismi mod istenmemisti)");
    return ErrorCode::SolverInvalidOutput;
  }
  return std::move(outcome.lessons);
}

Result<CompactOutcome> parse_compact_result(std::string_view text, bool clean_exit) {
  ORV_TRY(Raw doc, read_document<Raw>(text, clean_exit, "[solver]"));
  if (doc.status != "ok") return status_error(doc.status, doc.error_code, "[solver]");
  // Tested after the status, so that a failure the engine reports itself is not mistaken for an
  // old engine.
  if (!doc.stats || doc.stats->mode != "compact") {
    diagnostic_line("[solver] compact istendi ama motor compact istatistigi dondurmedi (eski motor)");
    return ErrorCode::EngineTooOld;
  }
  return CompactOutcome{std::move(doc.lessons), std::move(*doc.stats)};
}

Result<std::vector<DutyAssignmentOut>> parse_duty_result(std::string_view text, bool clean_exit) {
  ORV_TRY(DutyResult doc, read_document<DutyResult>(text, clean_exit, "[duty]"));
  if (doc.status != "ok") return status_error(doc.status, doc.error_code, "[duty]");
  return std::move(doc.assignments);
}

Status check_lesson_count(std::string_view text, bool clean_exit, LessonDocument document, std::size_t most) {
  // The position of "lessons" in the array form of each document.
  const std::size_t slot = document == LessonDocument::SolverResult ? 3 : 2;
  // The limit itself is allowed: with most at 40, 40 lessons pass and 41 fail.
  if (!codec::list_longer_than(text, {"lessons", slot}, most)) return {};
  diagnostic_line("[solver] tutarsiz cikti: cevap girdideki " + std::to_string(most) + " dersten fazlasini tasiyor");
  return clean_exit ? ErrorCode::SolverInvalidOutput : ErrorCode::SolverFailed;
}

Status check_value_count(std::string_view text, bool clean_exit, std::size_t most, std::string_view prefix) {
  if (!codec::values_more_than(text, most)) return {};
  diagnostic_line(std::string(prefix) + " tutarsiz cikti: cevap girdinin tasiyabilecegi " + std::to_string(most) +
                  " degerden fazlasini tasiyor");
  return clean_exit ? ErrorCode::SolverInvalidOutput : ErrorCode::SolverFailed;
}

std::size_t most_answer_values(const SolverInput& input) {
  // A lesson's own fields and lists, with room for fields the engine adds.
  constexpr std::size_t kPerLesson = 64;
  // The document's status, code, statistics and search figures.
  constexpr std::size_t kPerDocument = 4096;
  std::size_t most = kPerDocument;
  // A lesson of duration 4 with two teachers and one classroom adds 64 + 2 + 1 + 12 = 79, so alone
  // it gives a limit of 4175. A negative duration counts as 0, since casting it to the unsigned
  // type would wrap and lower the limit.
  for (const SolverClass& c : input.classes)
    for (const SolverLesson& l : c.lessons)
      most += kPerLesson + l.teacher_ids.size() + l.classroom_ids.size() +
              3 * static_cast<std::size_t>(std::max<std::int64_t>(l.duration, 0));
  return most;
}

std::optional<Json> extract_search_stats(std::string_view text) {
  // Read alone, so that a large answer is not held whole for it.
  std::optional<Json> search = codec::parse_member(text, "search");
  // A missing or oddly typed member is no error; the caller just gets no figures.
  if (!search || !search->is_object()) return std::nullopt;
  return search;
}

std::vector<DutyCell> map_duty_assignments(const std::vector<DutyAssignmentOut>& assignments,
                                           std::optional<std::int64_t> cycle_weeks) {
  // No cycle and a cycle of one week are treated alike: the day is passed on unchanged, under week
  // 0.
  const bool multi_week = cycle_weeks && *cycle_weeks > 1;
  std::vector<DutyCell> cells;
  cells.reserve(assignments.size());
  for (const DutyAssignmentOut& a : assignments) {
    if (!multi_week) {
      cells.push_back({0, a.teacher_id, a.day, a.location_id});
      continue;
    }
    // Day 9 gives week 1, weekday 2. Division truncates towards zero, so day -1 first gives week 0
    // and remainder -1, which the next line turns into week -1, weekday 6.
    std::int64_t week = a.day / 7, day = a.day % 7;
    if (day < 0) day += 7, week -= 1;  // rounded down, so that the weekday stays 0..6
    cells.push_back({week, a.teacher_id, day, a.location_id});
  }
  return cells;
}

Result<std::vector<std::int64_t>> expand_lesson_hours(const ScheduledLessonOutput& lesson) {
  std::vector<std::int64_t> hours;
  // No list means no hours, which is a valid result.
  if (!lesson.lesson_hours) return hours;
  // One bad block rejects the whole lesson. Hours come in block order and repeats stay: [3, 5] and
  // [5, 6] give 3, 4, 5, 5, 6.
  for (const auto& block : *lesson.lesson_hours) {
    // The size must be checked before the two ends are read below.
    if (block.size() != 2) {
      diagnostic_line("[solver] unexpected block shape: " + block_text(block));
      return ErrorCode::SolverInvalidOutput;
    }
    const std::int64_t first = block[0], last = block[1];
    if (last < first) {
      diagnostic_line("[solver] reversed block: [" + std::to_string(first) + ", " + std::to_string(last) + "]");
      return ErrorCode::SolverInvalidOutput;
    }
    // Checking both ends before the loop also bounds it to 700 hours per block.
    if (!in_week(first) || !in_week(last)) {
      diagnostic_line("[solver] block out of range: [" + std::to_string(first) + ", " + std::to_string(last) + "]");
      return ErrorCode::SolverInvalidOutput;
    }
    for (std::int64_t h = first; h <= last; ++h) hours.push_back(h);
  }
  return hours;
}

// The same conditions as in expand_lesson_hours, as a plain yes or no without a diagnostic line;
// keep the two in step. The size test comes first because it guards the indexing after it.
bool well_formed_block(const std::vector<std::int64_t>& block) {
  return block.size() == 2 && block[0] <= block[1] && in_week(block[0]) && in_week(block[1]);
}

// Keeps the first occurrence of each id, with the leading one in front: 7 and {3, 7, 3} give {7,
// 3}.
std::vector<std::int64_t> dedup_ids(std::optional<std::int64_t> first, const std::vector<std::int64_t>& rest) {
  std::vector<std::int64_t> out;
  std::unordered_set<std::int64_t> taken;  // the engine's lists are outside input: no quadratic pass
  auto take = [&](std::int64_t id) {
    if (taken.insert(id).second) out.push_back(id);
  };
  if (first) take(*first);
  for (std::int64_t id : rest) take(id);
  return out;
}

}  // namespace solver
}  // namespace orv
