/*
 * Checks a timetable class by class, appends findings to run.findings, and reduces the result to
 * rows and counters. The split rules bucket a class's placed lessons by teacher and day or by
 * group name and day, and report a bucket when some pair in it may not share the day. The two
 * division checks add up the durations of the solver's lesson entries, so unplaced lessons count
 * as well; placed hours serve just for their focus. class_rows and summarize add no findings.
 */
#include "core/audit/class_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/audit/passes.h"
#include "core/solver/input_helpers.h"

namespace orv::audit {

namespace {

using Lessons = std::vector<const solver::SolverLesson*>;

// Two lessons may share a day: one subject, or two groups of one division.
bool may_share_day(const solver::SolverLesson& a, const solver::SolverLesson& b) {
  if (a.lesson_id == b.lesson_id) return true;
  // Testing a.division_id alone is enough, since an empty b.division_id cannot equal a set one.
  // Groups 1 and 2 of division 4 pass; group 1 twice, or a group beside a lesson without one, does
  // not.
  return a.division_id && a.division_id == b.division_id && a.student_group_id && b.student_group_id &&
         a.student_group_id != b.student_group_id;
}

// The subjects of the pairs of the list that may not share a day.
std::set<std::int64_t> clashing_subjects(const Lessons& lessons) {
  // A set, because a subject can sit in several clashing pairs. Subjects 5, 5 and 7 without
  // divisions give {5, 7}: the pair 5-5 is allowed, and both 5-7 pairs insert the same two ids. A
  // single lesson has no pair and yields the empty set.
  std::set<std::int64_t> subjects;
  for (std::size_t i = 0; i < lessons.size(); ++i)
    for (std::size_t j = i + 1; j < lessons.size(); ++j)
      if (!may_share_day(*lessons[i], *lessons[j])) subjects.insert({lessons[i]->lesson_id, lessons[j]->lesson_id});
  return subjects;
}

bool splits_same_teacher(const solver::SolverInput& input, std::int64_t teacher_id) {
  for (const solver::SolverTeacherConfig& c : input.teacher_config)
    if (c.teacher_id == teacher_id) {
      // A value set for the teacher wins over the global one, even when it is false. The first row
      // found for the teacher decides: if it leaves the option unset, the break leads on to the
      // global setting.
      if (c.split_class_same_teacher_lessons) return *c.split_class_same_teacher_lessons;
      break;
    }
  return input.global_config && input.global_config->split_class_same_teacher_lessons.value_or(false);
}

std::set<std::int64_t> days_of(const Ids& hours) {
  std::set<std::int64_t> days;
  for (std::int64_t h : hours) days.insert(grid::day_of(h));
  return days;
}

// Joins the hours lesson by lesson without sorting, so an hour that two of the lessons share
// appears twice.
Ids hours_of_lessons(const AuditData& run, const Ids& lessons) {
  Ids hours;
  for (std::int64_t id : lessons) {
    const Ids& on = run.on_grid(id);
    hours.insert(hours.end(), on.begin(), on.end());
  }
  return hours;
}

void split_rules_of_class(AuditData& run, const solver::SolverClass& c) {
  const bool split_groups =
      run.input.global_config && run.input.global_config->split_class_lesson_groups.value_or(false);
  // The buckets hold pointers into c.lessons, which must stay unchanged while they live. The
  // ordered maps fix the order of the findings: by teacher and day, then by group name and day.
  std::map<std::pair<std::int64_t, std::int64_t>, Lessons> by_teacher_day;
  std::map<std::pair<std::string, std::int64_t>, Lessons> by_group_day;  // group names in byte order
  for (const solver::SolverLesson& s : c.lessons) {
    // Reduced to distinct days, so a lesson with two hours on a day is not bucketed once per hour.
    // An unplaced lesson has no days and enters no bucket.
    const std::set<std::int64_t> days = days_of(run.on_grid(s.class_lesson_id));
    for (std::int64_t v : solver::lesson_teacher_ids(s))
      if (splits_same_teacher(run.input, v))
        for (std::int64_t d : days) by_teacher_day[{v, d}].push_back(&s);
    if (split_groups && s.lesson_group && !s.lesson_group->empty())
      for (std::int64_t d : days) by_group_day[{*s.lesson_group, d}].push_back(&s);
  }
  // Searches all lessons of the class in the clashing subjects, not just the bucket, so a lesson
  // of such a subject with another teacher on that day is in the focus too.
  auto focus = [&](std::int64_t day, const std::set<std::int64_t>& subjects) {
    Ids hours = collect_ids_via_lookup(day, c.lessons, subjects, run.on_grid_by_lesson());
    std::sort(hours.begin(), hours.end());
    return focus_on(FocusView::Class, c.class_id, std::move(hours));
  };
  for (const auto& [key, lessons] : by_teacher_day) {
    const std::set<std::int64_t> subjects = clashing_subjects(lessons);
    if (subjects.empty()) continue;
    run.findings.push_back(finding::SplitSameTeacher{
        c.class_id, key.first, key.second, Ids(subjects.begin(), subjects.end()), focus(key.second, subjects)});
  }
  for (const auto& [key, lessons] : by_group_day) {
    const std::set<std::int64_t> subjects = clashing_subjects(lessons);
    if (subjects.empty()) continue;
    run.findings.push_back(finding::SplitGroupName{c.class_id, key.second, Ids(subjects.begin(), subjects.end()),
                                                   focus(key.second, subjects)});
  }
}

}  // namespace

void check_split_rules(AuditData& run) {
  for (const solver::SolverClass& c : run.input.classes) split_rules_of_class(run, c);
}

void check_shared_group_resources(AuditData& run) {
  struct Shared {
    std::set<std::int64_t> groups;
    Ids lessons;
    std::int64_t hours = 0;
  };
  enum Resource { Teacher, Classroom };  // teachers come first
  for (const solver::SolverClass& c : run.input.classes) {
    std::map<std::tuple<std::int64_t, Resource, std::int64_t>, Shared> entries;
    for (const solver::SolverLesson& s : c.lessons) {
      if (!s.division_id || !s.student_group_id) continue;
      auto add = [&](Resource kind, std::int64_t id) {
        Shared& e = entries[{*s.division_id, kind, id}];
        e.groups.insert(*s.student_group_id);
        e.lessons.push_back(s.class_lesson_id);
        e.hours += s.duration;
      };
      for (std::int64_t v : solver::lesson_teacher_ids(s)) add(Teacher, v);
      for (std::int64_t r : solver::lesson_classroom_ids(s)) add(Classroom, r);
    }
    for (auto& [key, e] : entries) {
      // Groups 1 and 2 with teacher 9 for 2 hours each make two groups and 4 hours, which is
      // reported. Two lessons of group 1 alone make one group and are passed over.
      if (e.groups.size() < 2) continue;
      const auto& [division, kind, id] = key;
      // Reads e.lessons, so it has to come before the list is moved into the finding.
      AuditFocus focus = focus_on(FocusView::Class, c.class_id, hours_of_lessons(run, e.lessons));
      run.findings.push_back(finding::GroupResourceShared{c.class_id, kind == Teacher ? OptId(id) : std::nullopt,
                                                          kind == Classroom ? OptId(id) : std::nullopt,
                                                          std::move(e.lessons), e.hours, std::move(focus)});
    }
  }
}

void check_group_hours(AuditData& run) {
  struct Group {
    std::int64_t hours = 0;
    Ids lessons;
  };
  for (const solver::SolverClass& c : run.input.classes) {
    // Filled from lessons alone: a group without lessons has no entry, so it neither counts as a
    // second group nor pulls the lightest value to 0.
    std::map<std::int64_t, std::map<std::int64_t, Group>> divisions;
    for (const solver::SolverLesson& s : c.lessons) {
      if (!s.division_id || !s.student_group_id) continue;
      Group& g = divisions[*s.division_id][*s.student_group_id];
      g.hours += s.duration;
      g.lessons.push_back(s.class_lesson_id);
    }
    for (const auto& [division, groups] : divisions) {
      if (groups.size() < 2) continue;
      // Groups of 4, 4 and 3 hours end with 4 and 3 and are reported with the lessons of all
      // three; groups of 4 and 4 are level and skipped.
      std::int64_t heaviest = groups.begin()->second.hours, lightest = heaviest;
      Ids lessons;
      for (const auto& [group, g] : groups) {
        heaviest = std::max(heaviest, g.hours);
        lightest = std::min(lightest, g.hours);
        lessons.insert(lessons.end(), g.lessons.begin(), g.lessons.end());
      }
      if (heaviest == lightest) continue;
      AuditFocus focus = focus_on(FocusView::Class, c.class_id, hours_of_lessons(run, lessons));
      run.findings.push_back(finding::GroupHoursUnbalanced{c.class_id, division, heaviest, lightest, std::move(lessons),
                                                           std::move(focus)});
    }
  }
}

std::vector<AuditClassRow> class_rows(const AuditData& run) {
  std::map<std::int64_t, std::set<std::int64_t>> busy_of;
  run.ctx.class_occupancy.for_each([&](const grid::IdHour& key, std::span<const std::int64_t>) {
    if (run.on_class_grid(key.first, key.second)) busy_of[key.first].insert(key.second);
  });
  Ids classes;
  for (const auto& [class_id, hours] : run.ctx.class_hours) classes.push_back(class_id);
  std::sort(classes.begin(), classes.end());
  std::vector<AuditClassRow> rows;
  for (std::int64_t class_id : classes) {
    // A class without placed lessons still gets a row: the lookup creates an empty set for it.
    const std::set<std::int64_t>& busy = busy_of[class_id];
    std::map<std::int64_t, Ids> grid_days;  // the class's hours on the school's week, per day
    for (std::int64_t h : run.ctx.class_hours.at(class_id))
      if (run.ctx.school_hours.contains(h)) grid_days[grid::day_of(h)].push_back(h);
    std::int64_t free = 0;
    for (auto& [day, u] : grid_days) {
      std::sort(u.begin(), u.end());
      // Free hours count only between a day's first and last busy hour. With grid hours 1 to 6 and
      // 2, 3 and 5 busy, first points at 2, last just past 5, and hour 4 is the one free hour. The
      // search relies on the sort above.
      const auto first = std::find_if(u.begin(), u.end(), [&](std::int64_t h) { return busy.contains(h); });
      if (first == u.end()) continue;
      const auto last = std::find_if(u.rbegin(), u.rend(), [&](std::int64_t h) { return busy.contains(h); }).base();
      free += std::count_if(first, last, [&](std::int64_t h) { return !busy.contains(h); });
    }
    rows.push_back({class_id, static_cast<std::int64_t>(busy.size()), free});
  }
  return rows;
}

AuditSummary summarize(const std::vector<AuditFinding>& findings, const HourTotals& totals) {
  AuditSummary s;
  s.total_hours = totals.total_hours;
  s.placed_hours = totals.placed_hours;
  for (const AuditFinding& f : findings) {
    std::visit(
        [&](const auto& v) {
          using F = std::decay_t<decltype(v)>;
          namespace k = finding;
          if constexpr (std::is_same_v<F, k::LessonMissing>) {
            // Counts lessons, not hours: 2 of 5 hours placed adds 1 here, while the two totals
            // drift 3 apart.
            ++s.missing;
          } else if constexpr (std::is_same_v<F, k::ClassConflict> || std::is_same_v<F, k::TeacherConflict> ||
                               std::is_same_v<F, k::ClassroomConflict> || std::is_same_v<F, k::GroupSplit> ||
                               std::is_same_v<F, k::ParallelSplit>) {
            ++s.conflicts;
          } else if constexpr (std::is_same_v<F, k::LessonOver> || std::is_same_v<F, k::OffGrid> ||
                               std::is_same_v<F, k::NoTeacher> || std::is_same_v<F, k::LockOffGrid>) {
            ++s.data_issues;
          } else if constexpr (std::is_same_v<F, k::SoftHourUsed>) {
            s.soft_used += static_cast<std::int64_t>(v.hours.size());  // hours, not findings
          } else if constexpr (std::is_same_v<F, k::GroupResourceShared> ||
                               std::is_same_v<F, k::GroupHoursUnbalanced>) {
            // informative only: counted nowhere
          } else {
            // A new finding kind lands here unless it gets a branch above.
            ++s.violations;  // blocked_hour and the rule findings
          }
        },
        f);
  }
  return s;
}

}  // namespace orv::audit
