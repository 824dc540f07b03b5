/*
 * Holds one lesson's placed week against its solver entry and appends findings. check_lesson_rules
 * is the way in: it turns away lessons that cannot be checked, builds the block options once, then
 * runs the pattern, no-split and gap checks in that order, which is also the order of their
 * findings. No check depends on another's outcome, so one lesson can get findings from all three.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/audit/lesson_checks.h"
#include "core/audit/passes.h"
#include "core/precheck/input_helpers.h"

namespace orv::audit {

namespace {

using DaySpans = std::vector<std::pair<std::int64_t, std::int64_t>>;  // (span, day), widest first

// Each placed day fits a block of its own: as many blocks as days at least, and the
// k-th widest day no wider than the k-th longest block.
bool option_fits(Ids blocks, const DaySpans& days) {
  // Also keeps blocks[i] in range below. Blocks {1, 2, 2} sort to 2, 2, 1: day spans 2 and 1 fit
  // with a block left over, while 2, 2 and 2 fail on the third.
  if (blocks.size() < days.size()) return false;
  std::sort(blocks.begin(), blocks.end(), std::greater<>());
  for (std::size_t i = 0; i < days.size(); ++i)
    if (blocks[i] < days[i].first) return false;
  return true;
}

void check_pattern(AuditData& run, std::int64_t id, const grid::PlacementLesson& l, const solver::SolverLesson& entry,
                   const std::vector<Ids>& options) {
  const Ids& on = run.on_grid(id);
  const DaySpans days = precheck::collect_pairs_sorted(on);
  if (std::any_of(options.begin(), options.end(), [&](const Ids& o) { return option_fits(o, days); })) return;
  std::int64_t max_block = 0;
  std::size_t max_blocks = 0;
  for (const Ids& o : options) {
    for (std::int64_t b : o) max_block = std::max(max_block, b);
    max_blocks = std::max(max_blocks, o.size());
  }
  // The maxima run over all options together. With options {2, 2} and {3, 1} and day spans 3 and
  // 2, no option fits, yet 3 is not above the longest block and 2 days are not more than the most
  // blocks, so the reason becomes BlockMismatch.
  PatternBrokenReason reason = PatternBrokenReason::DayOverflow;
  auto [span, day] = days.front();
  if (span <= max_block) {
    std::tie(span, day) = *precheck::pick_threshold_entry(days, entry.pattern);
    reason = max_blocks < days.size() ? PatternBrokenReason::DaysExceeded : PatternBrokenReason::BlockMismatch;
  }
  run.findings.push_back(finding::PatternBroken{id, l.class_id, l.subject_id, reason, day, span, entry.pattern,
                                                focus_on(FocusView::Class, l.class_id, collect_matching_ids(on, day))});
}

void check_no_split(AuditData& run, std::int64_t id, const grid::PlacementLesson& l,
                    const solver::SolverLesson& entry) {
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> first_last;  // day -> (first, last)
  for (std::int64_t h : run.on_grid(id)) {
    auto [it, fresh] = first_last.try_emplace(grid::day_of(h), h, h);
    if (!fresh) it->second.second = h;  // the hours come ascending
  }
  for (const auto& [day, range] : first_last) {
    const auto [first, last] = range;
    if (first >= last) continue;
    for (std::int64_t n : entry.nosplit_lesson_hours) {
      // Compares just the day's first and last hour, so a hole between them does not lift the
      // boundary. With hours 3 to 5, a boundary after 4 is crossed and one after 5 is not. The
      // break limits a day to one finding.
      if (first <= n && n + 1 <= last) {  // the day's block runs across the boundary after n
        run.findings.push_back(finding::NoSplitBoundary{id, l.class_id, l.subject_id, n,
                                                        focus_on(FocusView::Class, l.class_id, {n, n + 1})});
        break;
      }
    }
  }
}

void check_min_gap(AuditData& run, std::int64_t id, const grid::PlacementLesson& l, const solver::SolverLesson& entry,
                   const std::vector<Ids>& options) {
  const auto gap = precheck::resolve_pattern_min_gap(run.input, entry);
  if (!gap || *gap < 1) return;
  const Ids& on = run.on_grid(id);
  std::set<std::int64_t> days;
  for (std::int64_t h : on) days.insert(grid::day_of(h));
  for (auto it = days.begin(); it != days.end() && std::next(it) != days.end(); ++it) {
    const std::int64_t a = *it, b = *std::next(it);
    // The days must differ by more than the gap: with a gap of 1, days 1 and 3 pass, days 1 and 2
    // do not. The first close pair ends the check, so a lesson gets at most one finding.
    if (b - a > *gap) continue;
    // A lesson taught in one block has no second day to keep apart.
    if (std::any_of(options.begin(), options.end(), [](const Ids& o) { return o.size() >= 2; }))
      run.findings.push_back(finding::MinGap{id, l.class_id, l.subject_id, *gap, a, b,
                                             focus_on(FocusView::Class, l.class_id, collect_hours_on_days(on, a, b))});
    return;
  }
}

}  // namespace

void check_lesson_rules(AuditData& run, std::int64_t id) {
  const solver::SolverLesson* entry = run.solver_lesson(id);
  // check_pattern reads days.front(), so a lesson without on-grid hours has to stop here.
  if (run.on_grid(id).empty() || !entry || entry->pattern.empty()) return;
  const grid::PlacementLesson& l = *run.lesson(id);
  const std::vector<Ids> options = precheck::build_day_lists(run.input, *entry);
  check_pattern(run, id, l, *entry, options);
  check_no_split(run, id, l, *entry);
  check_min_gap(run, id, l, *entry, options);
}

}  // namespace orv::audit
