#include "core/precheck/class_closing.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/precheck/closing_phase.h"
#include "core/precheck/flow_network.h"
#include "core/precheck/input_helpers.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

namespace {

struct WeekFigures {
  std::set<std::int64_t> week;
  std::int64_t capacity = 0, demand = 0, slack = 0;
  std::map<std::int64_t, std::int64_t> day_hours;  // day -> class-week hours on it
};

WeekFigures week_figures(const solver::SolverClass& c, const HourSet& school_hours) {
  WeekFigures f;
  f.week = class_week_hours(c.lesson_hours, school_hours);
  f.capacity = static_cast<std::int64_t>(f.week.size());
  std::set<std::int64_t> extra;
  for (const auto& l : c.lessons) {
    f.demand += l.duration;
    for (std::int64_t h : l.assigned_lesson_hours)
      if (!f.week.contains(h)) extra.insert(h);
  }
  f.slack = f.capacity + static_cast<std::int64_t>(extra.size()) - f.demand;
  for (std::int64_t h : f.week) ++f.day_hours[h / 100];
  return f;
}

bool is_complete(const solver::SolverClass& c) {
  return !c.lessons.empty() && std::all_of(c.lessons.begin(), c.lessons.end(), [](const auto& l) {
           return !l.student_group_id && pattern_fills_duration(l);
         });
}

// The lesson's candidate hours on `day` inside the class week, ascending.
std::vector<std::int64_t> hours_on_day(const PrecheckRun& run, const solver::SolverLesson& l,
                                       const std::set<std::int64_t>& week, std::int64_t day) {
  std::vector<std::int64_t> out;
  auto it = run.candidate_hours_by_lesson.find(l.class_lesson_id);
  if (it == run.candidate_hours_by_lesson.end()) return out;
  for (std::int64_t h : it->second)
    if (h / 100 == day && week.contains(h)) out.push_back(h);
  std::sort(out.begin(), out.end());
  return out;
}

// An issue of the day checks, with the class and its week figures filled in.
template <class Issue>
Issue with_figures(const solver::SolverClass& c, const WeekFigures& f) {
  Issue issue;
  issue.class_id = c.class_id, issue.capacity = f.capacity, issue.demand = f.demand, issue.slack = f.slack;
  return issue;
}

Ids sorted_unique(Ids ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::optional<ClassDayFill> day_fill(const PrecheckRun& run, const solver::SolverClass& c) {
  const WeekFigures f = week_figures(c, run.index.school_hours);
  if (f.slack < 0) return std::nullopt;
  ClassDayFill issue = with_figures<ClassDayFill>(c, f);
  std::int64_t deficit = 0;
  for (const auto& [day, n] : f.day_hours) {
    ClassDayHours row;
    row.day = day, row.hours = n;
    for (const auto& l : c.lessons) {
      if (!pattern_fills_duration(l)) continue;
      const std::vector<std::int64_t> t = hours_on_day(run, l, f.week, day);
      if (t.empty()) continue;
      row.fillable += std::min({l.duration, longest_hour_run(t), *std::max_element(l.pattern.begin(), l.pattern.end())});
      row.subject_ids.push_back(l.lesson_id);
    }
    if (row.fillable >= n) continue;
    deficit += n - row.fillable;
    row.subject_ids = sorted_unique(std::move(row.subject_ids));
    issue.days.push_back(std::move(row));
  }
  if (deficit <= f.slack) return std::nullopt;
  return issue;
}

std::optional<ClassOddDayBlocks> odd_day_blocks(const PrecheckRun& run, const solver::SolverClass& c) {
  const WeekFigures f = week_figures(c, run.index.school_hours);
  if (f.slack < 0) return std::nullopt;
  ClassOddDayBlocks issue = with_figures<ClassOddDayBlocks>(c, f);
  for (const auto& [day, n] : f.day_hours)
    if (n % 2 == 1) issue.odd_days.push_back(day), issue.odd_day_hours.push_back(n);
  const auto odd_count = static_cast<std::int64_t>(issue.odd_days.size());
  if (odd_count <= f.slack) return std::nullopt;
  FlowNetwork net;
  std::vector<int> day_nodes;
  for (std::size_t i = 0; i < issue.odd_days.size(); ++i) {
    day_nodes.push_back(net.add_node());
    net.add_edge(day_nodes.back(), FlowNetwork::kSink, 1);
  }
  std::vector<bool> reached(issue.odd_days.size(), false);
  for (const auto& l : c.lessons) {
    Ids odd_blocks;
    if (effective_split_two_hour_blocks(run.input, l) && l.pattern == Ids{2}) odd_blocks = {1, 1};
    else std::copy_if(l.pattern.begin(), l.pattern.end(), std::back_inserter(odd_blocks), [](std::int64_t b) { return b % 2 == 1; });
    if (odd_blocks.empty()) continue;
    const int lesson = net.add_node();
    net.add_edge(FlowNetwork::kSource, lesson, static_cast<std::int64_t>(odd_blocks.size()));
    const std::int64_t smallest = *std::min_element(odd_blocks.begin(), odd_blocks.end());
    for (std::size_t i = 0; i < issue.odd_days.size(); ++i) {
      if (longest_hour_run(hours_on_day(run, l, f.week, issue.odd_days[i])) < smallest) continue;
      net.add_edge(lesson, day_nodes[i], 1);
      reached[i] = true;
    }
  }
  issue.coverable = net.max_flow();
  if (f.slack >= odd_count - issue.coverable) return std::nullopt;
  for (std::size_t i = 0; i < reached.size(); ++i)
    if (!reached[i]) issue.unreachable_days.push_back(issue.odd_days[i]);
  return issue;
}

std::optional<ClassLessonsNoRoom> lessons_no_room(const PrecheckRun& run, const solver::SolverClass& c) {
  FlowNetwork net;
  std::unordered_map<std::int64_t, int> hour_nodes;
  std::vector<std::pair<int, const solver::SolverLesson*>> lesson_nodes;
  std::int64_t total = 0;
  for (const auto& l : c.lessons) {
    if (!pattern_fills_duration(l)) continue;
    const int lesson = net.add_node();
    net.add_edge(FlowNetwork::kSource, lesson, l.duration);
    total += l.duration;
    lesson_nodes.push_back({lesson, &l});
    const std::int64_t block = *std::max_element(l.pattern.begin(), l.pattern.end());
    auto it = run.candidate_hours_by_lesson.find(l.class_lesson_id);
    if (it == run.candidate_hours_by_lesson.end()) continue;
    std::vector<std::int64_t> hours(it->second.begin(), it->second.end());
    std::sort(hours.begin(), hours.end());
    std::map<std::int64_t, int> day_nodes;
    for (std::int64_t h : hours) {
      auto [day, fresh_day] = day_nodes.try_emplace(h / 100, 0);
      if (fresh_day) {
        day->second = net.add_node();
        net.add_edge(lesson, day->second, block);
      }
      auto [hour, fresh_hour] = hour_nodes.try_emplace(h, 0);
      if (fresh_hour) {
        hour->second = net.add_node();
        net.add_edge(hour->second, FlowNetwork::kSink, 1);
      }
      net.add_edge(day->second, hour->second, 1);
    }
  }
  const std::int64_t flow = net.max_flow();
  if (flow >= total) return std::nullopt;
  const std::vector<bool> side = net.source_side();
  ClassLessonsNoRoom issue;
  issue.class_id = c.class_id;
  for (const auto& [node, l] : lesson_nodes)
    if (side[static_cast<std::size_t>(node)]) issue.subject_ids.push_back(l->lesson_id), issue.required += l->duration;
  issue.subject_ids = sorted_unique(std::move(issue.subject_ids));
  issue.available = issue.required - (total - flow);
  return issue;
}

}  // namespace

std::unordered_set<std::int64_t> reported_class_ids(const PrecheckIssues& issues) {
  std::unordered_set<std::int64_t> ids;
  for (const PrecheckIssue& issue : issues)
    std::visit(
        [&](const auto& i) {
          using Kind = std::decay_t<decltype(i)>;
          if constexpr (std::is_same_v<Kind, ClassCapacity> || std::is_same_v<Kind, BlockTooLong> ||
                        std::is_same_v<Kind, LessonNoRoom> || std::is_same_v<Kind, LessonDaysInfeasible> ||
                        std::is_same_v<Kind, LessonSplitNoFit> || std::is_same_v<Kind, LessonLockBlockNoFit> ||
                        std::is_same_v<Kind, LessonLockPatternMismatch> || std::is_same_v<Kind, ClassDayParity> ||
                        std::is_same_v<Kind, ClassDayFill>)
            ids.insert(i.class_id);
          else if constexpr (std::is_same_v<Kind, LessonMinGapDaysOverload>) {
            if (i.class_id) ids.insert(*i.class_id);
          } else if constexpr (std::is_same_v<Kind, LessonMinGapNoFit>)
            ids.insert(i.class_ids.begin(), i.class_ids.end());
        },
        issue);
  return ids;
}

void check_class_closing(PrecheckRun& run) {
  std::unordered_set<std::int64_t> reported = reported_class_ids(run.issues);
  std::vector<std::int64_t> filled;
  for (const auto& c : run.input.classes)
    if (is_complete(c) && !reported.contains(c.class_id))
      if (auto issue = day_fill(run, c)) {
        filled.push_back(c.class_id);
        run.issues.emplace_back(std::move(*issue));
      }
  reported.insert(filled.begin(), filled.end());
  for (const auto& c : run.input.classes)
    if (is_complete(c) && !reported.contains(c.class_id))
      if (auto issue = odd_day_blocks(run, c)) {
        reported.insert(c.class_id);
        run.issues.emplace_back(std::move(*issue));
      }
  for (const auto& c : run.input.classes) {
    const bool grouped = std::any_of(c.lessons.begin(), c.lessons.end(), [](const auto& l) { return l.student_group_id.has_value(); });
    if (c.lessons.empty() || grouped || reported.contains(c.class_id)) continue;
    if (auto issue = lessons_no_room(run, c)) run.issues.emplace_back(std::move(*issue));
  }
}

}  // namespace orv::precheck
