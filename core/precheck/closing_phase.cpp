#include "core/precheck/closing_phase.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/precheck/flow_network.h"
#include "core/precheck/shared_ops.h"

namespace orv::precheck {

namespace {

// The lessons of one teacher that must sit at the same hours: one lesson, or the lessons
// of one group.
struct TeacherUnit {
  std::vector<PrecheckLessonRef> lessons;
  std::int64_t duration = 0;
  std::optional<HourSet> hours;  // the hours every member may use
};

template <class Issue>
void add_lesson(ReportedLessons& out, const PrecheckIssue& issue) {
  if (const auto* i = std::get_if<Issue>(&issue)) out.insert({i->class_id, i->subject_id});
}

template <class Issue>
void add_group(ReportedLessons& out, const PrecheckIssue& issue) {
  if (const auto* i = std::get_if<Issue>(&issue))
    for (std::int64_t c : i->class_ids) out.insert({c, i->subject_id});
}

}  // namespace

bool pattern_fills_duration(const solver::SolverLesson& l) {
  const std::int64_t sum = std::accumulate(l.pattern.begin(), l.pattern.end(), std::int64_t{0});
  return !l.pattern.empty() && sum >= 1 && sum == l.duration;
}

ReportedLessons reported_lessons(const PrecheckIssues& issues) {
  ReportedLessons out;
  for (const PrecheckIssue& issue : issues) {
    add_lesson<BlockTooLong>(out, issue);
    add_lesson<LessonNoRoom>(out, issue);
    add_lesson<LessonDaysInfeasible>(out, issue);
    add_lesson<LessonSplitNoFit>(out, issue);
    add_lesson<LessonLockBlockNoFit>(out, issue);
    add_lesson<LessonLockPatternMismatch>(out, issue);
    add_group<LessonGroupInconsistent>(out, issue);
    add_group<GroupNoCommonSlot>(out, issue);
    add_group<GroupLockMismatch>(out, issue);
    add_group<GroupPinBlockedHour>(out, issue);
    add_group<LessonMinGapNoFit>(out, issue);
  }
  return out;
}

void check_teacher_rooms(PrecheckRun& run) {
  const std::unordered_set<std::int64_t> reported_teachers = reported_teacher_ids(run.issues);
  const ReportedLessons reported = reported_lessons(run.issues);
  std::map<std::int64_t, std::map<std::int64_t, TeacherUnit>> units;  // teacher -> occupant key
  std::unordered_set<std::int64_t> mismatched;                       // teachers with a unit of mixed durations
  const HourSet no_hours;
  for (const auto& c : run.input.classes)
    for (const auto& l : c.lessons) {
      if (!pattern_fills_duration(l)) continue;
      const std::int64_t key = occupant_key(run.input, c.class_id, l);
      auto found = run.candidate_hours_by_lesson.find(l.class_lesson_id);
      const HourSet& hours = found == run.candidate_hours_by_lesson.end() ? no_hours : found->second;
      for (std::int64_t t : solver::lesson_teacher_ids(l)) {
        auto [it, created] = units[t].try_emplace(key);
        TeacherUnit& unit = it->second;
        if (created) unit.duration = l.duration;
        if (l.duration != unit.duration) mismatched.insert(t);
        unit.lessons.push_back({c.class_id, l.lesson_id, l.class_lesson_id});
        if (!unit.hours) unit.hours = hours;
        else std::erase_if(*unit.hours, [&](std::int64_t h) { return !hours.contains(h); });
      }
    }
  for (const auto& [teacher, by_key] : units) {
    if (reported_teachers.contains(teacher) || mismatched.contains(teacher)) continue;
    FlowNetwork net;
    std::unordered_map<std::int64_t, int> hour_nodes;
    std::vector<std::pair<int, const TeacherUnit*>> unit_nodes;
    std::int64_t required = 0;
    for (const auto& [key, unit] : by_key) {
      const int node = net.add_node();
      net.add_edge(FlowNetwork::kSource, node, unit.duration);
      required += unit.duration;
      unit_nodes.push_back({node, &unit});
      for (std::int64_t h : *unit.hours) {
        auto [hn, fresh] = hour_nodes.try_emplace(h, 0);
        if (fresh) {
          hn->second = net.add_node();
          net.add_edge(hn->second, FlowNetwork::kSink, 1);
        }
        net.add_edge(node, hn->second, FlowNetwork::kUnlimited);
      }
    }
    if (net.max_flow() >= required) continue;
    const std::vector<bool> side = net.source_side();
    TeacherLessonsNoRoom issue;
    issue.teacher_id = teacher;
    std::set<std::int64_t> hours;
    bool already_named = false;
    for (const auto& [node, unit] : unit_nodes) {
      if (!side[static_cast<std::size_t>(node)]) continue;
      issue.required += unit->duration;
      hours.insert(unit->hours->begin(), unit->hours->end());
      for (const PrecheckLessonRef& ref : unit->lessons) {
        already_named = already_named || run.flagged_lessons.contains(ref.class_lesson_id) ||
                        reported.contains({ref.class_id, ref.subject_id});
        issue.lessons.push_back(ref);
      }
    }
    if (already_named) continue;
    const auto row_key = [](const PrecheckLessonRef& r) { return std::tie(r.class_id, r.subject_id, r.class_lesson_id); };
    std::sort(issue.lessons.begin(), issue.lessons.end(), [&](const auto& a, const auto& b) { return row_key(a) < row_key(b); });
    issue.lessons.erase(std::unique(issue.lessons.begin(), issue.lessons.end()), issue.lessons.end());
    issue.available = static_cast<std::int64_t>(hours.size());
    run.issues.emplace_back(std::move(issue));
  }
}

}  // namespace orv::precheck
