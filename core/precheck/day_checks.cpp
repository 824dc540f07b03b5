#include "core/precheck/day_checks.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>

#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"
#include "core/solver/input_helpers.h"

namespace orv::precheck {

using solver::SolverClass;
using solver::SolverLesson;

namespace {

// Subsets of up to this many records are searched one by one.
constexpr std::size_t kMaxSubsetRecords = 12;

HourList sorted_descending(HourList blocks) {
  std::sort(blocks.begin(), blocks.end(), std::greater<>());
  return blocks;
}

std::vector<DayRecord> class_day_records(const PrecheckRun& run, const SolverClass& c) {
  std::vector<DayRecord> records;
  for (const auto& l : c.lessons) {
    if (l.pattern.empty() || l.duration <= 0) continue;
    DayRecord r{&l, static_cast<std::int64_t>(l.pattern.size()), {}};
    if (auto it = run.candidate_hours_by_lesson.find(l.class_lesson_id); it != run.candidate_hours_by_lesson.end())
      for (std::int64_t h : it->second) r.days.insert(h / 100);
    records.push_back(std::move(r));
  }
  return records;
}

// For each day of the free hours, ascending, the longest run of that day.
HourList longest_run_per_day(const HourSet& free) {
  HourList sorted(free.begin(), free.end());
  std::sort(sorted.begin(), sorted.end());
  HourList runs;
  for (std::size_t i = 0, run = 0; i < sorted.size(); ++i) {
    const bool continues = i > 0 && sorted[i] == sorted[i - 1] + 1 && sorted[i] / 100 == sorted[i - 1] / 100;
    const bool same_day = i > 0 && sorted[i] / 100 == sorted[i - 1] / 100;
    run = continues ? run + 1 : 1;
    if (!same_day) runs.push_back(0);
    runs.back() = std::max<std::int64_t>(runs.back(), static_cast<std::int64_t>(run));
  }
  return runs;
}

// The first block rank i whose block is met by at most i day runs; absent when all fit.
std::optional<std::size_t> first_unmet_block(const HourList& blocks, const HourList& day_runs,
                                             std::int64_t* count = nullptr) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto c = std::count_if(day_runs.begin(), day_runs.end(), [&](std::int64_t r) { return r >= blocks[i]; });
    if (c <= static_cast<std::int64_t>(i)) {
      if (count) *count = c;
      return i;
    }
  }
  return std::nullopt;
}

void check_day_runs(PrecheckRun& run, const SolverClass& c, const SolverLesson& l, std::unordered_set<std::int64_t>& day_issues) {
  if (!l.assigned_lesson_hours.empty() || day_issues.contains(l.class_lesson_id) ||
      run.flagged_lessons.contains(l.class_lesson_id))
    return;
  const HourSet free = lesson_free_hours(run.index, c, l);
  if (free.empty()) return;
  const HourList day_runs = longest_run_per_day(free);
  for (const HourList& variant : build_day_lists(run.input, l))
    if (!first_unmet_block(sorted_descending(variant), day_runs)) return;
  const HourList own = sorted_descending(l.pattern);
  std::int64_t count = 0;
  const std::optional<std::size_t> i = first_unmet_block(own, day_runs, &count);
  if (!i || *i == 0) return;  // a first block without room is the block checks' finding
  day_issues.insert(l.class_lesson_id);
  run.issues.emplace_back(
      LessonDaysInfeasible{c.class_id, l.lesson_id, static_cast<std::int64_t>(*i) + 1, count, own[*i]});
}

void check_class_days(PrecheckRun& run, const SolverClass& c) {
  const std::vector<DayRecord> records = class_day_records(run, c);
  std::unordered_set<std::int64_t> day_issues;
  for (const DayRecord& r : records) {
    const auto available = static_cast<std::int64_t>(r.days.size());
    if (r.blocks <= available) continue;
    day_issues.insert(r.lesson->class_lesson_id);
    run.issues.emplace_back(LessonDaysInfeasible{c.class_id, r.lesson->lesson_id, r.blocks, available, 1});
  }
  for (const DayRecord& r : records) check_day_runs(run, c, *r.lesson, day_issues);

  std::map<std::int64_t, std::vector<DayRecord>> by_teacher;
  std::map<std::string, std::vector<DayRecord>> by_group;
  const bool split_groups = split_class_lesson_groups(run.input);
  for (const DayRecord& r : records) {
    if (day_issues.contains(r.lesson->class_lesson_id)) continue;
    for (std::int64_t t : solver::lesson_teacher_ids(*r.lesson))
      if (split_class_same_teacher_lessons(run.input, t)) by_teacher[t].push_back(r);
    if (split_groups && r.lesson->lesson_group && !r.lesson->lesson_group->empty())
      by_group[*r.lesson->lesson_group].push_back(r);
  }
  for (const auto& [teacher, list] : by_teacher)
    if (auto conflict = smallest_day_conflict(list))
      run.issues.emplace_back(SplitTeacherDaysInfeasible{c.class_id, teacher, std::move(conflict->subject_ids),
                                                         conflict->required, conflict->available});
  for (const auto& [name, list] : by_group)
    if (auto conflict = smallest_day_conflict(list))
      run.issues.emplace_back(
          SplitGroupDaysInfeasible{c.class_id, std::move(conflict->subject_ids), conflict->required, conflict->available});
}

// The lessons of one lesson group are reported once per kind: the first key wins.
bool first_of_group(const PrecheckRun& run, const SolverClass& c, const SolverLesson& l,
                    std::unordered_set<std::int64_t>& keys) {
  const std::int64_t key = occupant_key(run.input, c.class_id, l);
  return key >= 0 || keys.insert(key).second;
}

bool variant_matches(HourList variant, const std::vector<std::pair<std::int64_t, std::int64_t>>& spans) {
  if (variant.size() < spans.size()) return false;
  variant = sorted_descending(std::move(variant));
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (variant[i] < spans[i].first) return false;
  return true;
}

struct FailedAttempt {
  std::int64_t block = 0, hour = 0;
  bool nosplit = false;
};

struct LockKeySets {
  std::unordered_set<std::int64_t> pattern_mismatch, block_no_fit;
};

// Whether some block of some variant holds the fixed run start..end; the first failing
// attempt is kept for the report.
bool run_fits(const SolverLesson& l, const std::vector<HourList>& variants, const HourSet& free, const HourList& pinned,
              std::int64_t start, std::int64_t end, std::optional<FailedAttempt>& first_failure) {
  const std::int64_t length = end - start + 1, day = start / 100;
  auto usable = [&](std::int64_t h) { return free.contains(h) || std::binary_search(pinned.begin(), pinned.end(), h); };
  auto fail = [&](std::int64_t o, std::int64_t hour, bool nosplit) {
    if (!first_failure) first_failure = FailedAttempt{o, hour, nosplit};
  };
  for (const HourList& variant : variants)
    for (std::int64_t o : variant) {
      if (o < length) continue;
      for (std::int64_t p = std::max(end + 1 - o, day * 100); p <= start; ++p) {
        const std::int64_t last = p + o - 1;
        if (last / 100 != day) {
          fail(o, last, false);
          continue;
        }
        std::int64_t h = p;
        while (h <= last && usable(h)) ++h;
        if (h <= last) {
          fail(o, h, false);
          continue;
        }
        if (o >= 2) {
          auto r = std::find_if(l.nosplit_lesson_hours.begin(), l.nosplit_lesson_hours.end(),
                                [&](std::int64_t b) { return p <= b && b + 1 <= last; });
          if (r != l.nosplit_lesson_hours.end()) {
            fail(o, *r, true);
            continue;
          }
        }
        return true;
      }
    }
  return false;
}

void check_lesson_lock(PrecheckRun& run, const SolverClass& c, const SolverLesson& l, LockKeySets& keys) {
  const auto spans = collect_pairs_sorted(l.assigned_lesson_hours);
  const std::vector<HourList> variants = build_day_lists(run.input, l);
  if (std::none_of(variants.begin(), variants.end(), [&](const HourList& v) { return variant_matches(v, spans); })) {
    if (!first_of_group(run, c, l, keys.pattern_mismatch)) return;
    const auto [span, day] = *pick_threshold_entry(spans, l.pattern);
    std::int64_t blocks = 0;
    for (const HourList& v : variants) blocks = std::max(blocks, static_cast<std::int64_t>(v.size()));
    run.issues.emplace_back(LessonLockPatternMismatch{c.class_id, l.lesson_id, day, span,
                                                      static_cast<std::int64_t>(spans.size()), blocks, l.pattern,
                                                      l.assigned_from_placement});
    return;
  }
  if (static_cast<std::int64_t>(l.assigned_lesson_hours.size()) >= l.duration) return;

  HourList pinned = l.assigned_lesson_hours;
  std::sort(pinned.begin(), pinned.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  for (std::int64_t h : pinned) {
    if (!runs.empty() && h == runs.back().second + 1 && h / 100 == runs.back().second / 100) runs.back().second = h;
    else runs.emplace_back(h, h);
  }
  const HourSet free = lesson_free_hours(run.index, c, l);
  for (const auto& [start, end] : runs) {
    std::optional<FailedAttempt> failure;
    if (run_fits(l, variants, free, pinned, start, end, failure)) continue;
    if (!first_of_group(run, c, l, keys.block_no_fit)) return;
    const FailedAttempt f = failure.value_or(FailedAttempt{end - start + 1, end + 1, false});
    run.issues.emplace_back(LessonLockBlockNoFit{c.class_id, l.lesson_id, start, end - start + 1, f.block, f.hour, f.nosplit});
    return;
  }
}

void check_block_over_daily_max(PrecheckRun& run, const SolverClass& c, const SolverLesson& l) {
  const auto tightest = tightest_daily_max(solver::lesson_teacher_ids(l), std::nullopt, run.input);
  if (!tightest) return;
  std::int64_t block = -1;
  for (const HourList& v : build_day_lists(run.input, l)) {
    const std::int64_t largest = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    block = block < 0 ? largest : std::min(block, largest);
  }
  const auto [daily_max, teacher] = *tightest;
  if (block > daily_max) run.issues.emplace_back(LessonBlockOverDailyMax{c.class_id, l.lesson_id, teacher, block, daily_max});
}

}  // namespace

std::optional<DayConflict> smallest_day_conflict(const std::vector<DayRecord>& records) {
  std::vector<const DayRecord*> work;
  std::map<std::int64_t, const DayRecord*> by_division;
  for (const DayRecord& r : records) {
    if (r.lesson->division_id && r.lesson->student_group_id) {
      auto [it, fresh] = by_division.try_emplace(*r.lesson->division_id, &r);
      if (!fresh && r.blocks > it->second->blocks) it->second = &r;
    } else {
      work.push_back(&r);
    }
  }
  for (const auto& [division, r] : by_division) work.push_back(r);
  if (work.size() < 2) return std::nullopt;

  auto test = [&](auto&& member) -> std::optional<DayConflict> {
    std::set<std::int64_t> days;
    DayConflict out;
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (!member(i)) continue;
      days.insert(work[i]->days.begin(), work[i]->days.end());
      out.required += work[i]->blocks;
      out.subject_ids.push_back(work[i]->lesson->lesson_id);
    }
    out.available = static_cast<std::int64_t>(days.size());
    if (out.available < out.required) return out;
    return std::nullopt;
  };
  if (work.size() > kMaxSubsetRecords) return test([](std::size_t) { return true; });

  std::optional<DayConflict> best;
  int best_size = 0;
  for (std::uint32_t mask = 1; mask < (1u << work.size()); ++mask) {
    const int size = std::popcount(mask);
    if (size < 2 || (best && size >= best_size)) continue;
    if (auto conflict = test([mask](std::size_t i) { return (mask >> i) & 1u; })) {
      best = std::move(conflict);
      best_size = size;
    }
  }
  return best;
}

std::optional<std::pair<std::int64_t, std::int64_t>> tightest_daily_max(
    const std::vector<std::int64_t>& teachers, std::optional<std::pair<std::int64_t, std::int64_t>> best,
    const solver::SolverInput& input) {
  for (std::int64_t t : teachers) {
    const std::optional<std::int64_t> max = teacher_daily_max_lesson_hour(input, t);
    if (max && (!best || *max < best->first)) best = std::pair{*max, t};
  }
  return best;
}

void check_lesson_days_and_locks(PrecheckRun& run) {
  for (const auto& c : run.input.classes)
    if (!c.lessons.empty()) check_class_days(run, c);
  LockKeySets keys;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons)
      if (!l.assigned_lesson_hours.empty() && !l.pattern.empty()) check_lesson_lock(run, c, l, keys);
  run.lock_pattern_mismatch_keys = std::move(keys.pattern_mismatch);
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons)
      if (!l.pattern.empty()) check_block_over_daily_max(run, c, l);
}

}  // namespace orv::precheck
