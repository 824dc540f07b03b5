#pragma once
// A timetable version written in place for the audit's pure part: its placement context
// and its solver input kept in step, lesson by lesson.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/audit/audit.h"
#include "core/codec/codec.h"
#include "precheck/input.h"

namespace orv::test {

class Version {
 public:
  // A school week of five days with six periods; every class sits at all of it.
  Version() : Version(week(5, 6)) {}
  explicit Version(Hours school_hours) {
    ctx.school_hours.insert(school_hours.begin(), school_hours.end());
    input.school_hours = std::move(school_hours);
  }

  void add_class(std::int64_t id, const Hours& hours) {
    Hours& own = ctx.class_hours[id];
    own = hours;
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    input.classes.push_back(make_class(id, hours, {}));
  }
  void add_class(std::int64_t id) { add_class(id, input.school_hours); }

  // A lesson with its teachers (none: it is left out of the input and listed as such).
  solver::SolverLesson* add_lesson(std::int64_t id, std::int64_t class_id, std::int64_t subject, std::int64_t weekly,
                                   Hours teachers, Hours pattern = {}) {
    grid::PlacementLesson& l = ctx.lessons[id];
    l.class_id = class_id;
    l.subject_id = subject;
    l.weekly_hours = weekly;
    l.teachers = teachers;
    l.pattern = pattern;
    if (teachers.empty()) {
      teacherless.push_back(id);
      return nullptr;
    }
    solver::SolverLesson s = make_lesson(id, subject, weekly, pattern, teachers.front());
    if (teachers.size() >= 2) s.teacher_ids = teachers;
    return &class_of(class_id).lessons.emplace_back(std::move(s));
  }

  void group(std::int64_t id, std::int64_t division, std::int64_t group) {
    ctx.lessons[id].division_id = division;
    ctx.lessons[id].group_id = group;
    if (auto* s = entry(id)) {
      s->division_id = division;
      s->student_group_id = group;
    }
  }
  void classroom(std::int64_t id, std::int64_t room) {
    ctx.lessons[id].classrooms.push_back(room);
    if (auto* s = entry(id)) s->classroom_id = room;
  }
  // A lesson group of the given members (the first one's subject).
  void co_teach(std::int64_t group, const Hours& members) {
    solver::SolverLessonGroup g;
    g.lesson_id = ctx.lessons[members.front()].subject_id;
    for (std::int64_t m : members) {
      ctx.co_groups[m] = group;
      ctx.group_members[group].push_back(m);
      g.classes.push_back(ctx.lessons[m].class_id);
      g.class_lesson_ids.push_back(m);
    }
    input.lesson_groups.push_back(g);
  }
  void place(std::int64_t id, const Hours& hours) {
    for (std::int64_t h : hours) grid::record_placement(ctx, id, h);
  }
  void block(std::int64_t hour, grid::BlockedHourRule rule) { ctx.blocked_by_hour[hour].push_back(rule); }
  solver::SolverGlobalConfig& global() {
    if (!input.global_config) input.global_config.emplace();
    return *input.global_config;
  }

  solver::SolverLesson* entry(std::int64_t id) {
    for (auto& c : input.classes)
      for (auto& l : c.lessons)
        if (l.class_lesson_id == id) return &l;
    return nullptr;
  }

  audit::AuditReport audit() const { return audit::audit_timetable(ctx, input, teacherless); }

  // The compact JSON of each finding whose kind word is `kind`, in report order.
  std::vector<std::string> findings(std::string_view kind) const {
    std::vector<std::string> out;
    for (const audit::AuditFinding& f : audit().findings) {
      std::string text = codec::to_compact(f);
      if (text.starts_with(R"({"kind":")" + std::string(kind) + "\"")) out.push_back(text);
    }
    return out;
  }

  grid::PlacementContext ctx;
  solver::SolverInput input;
  Hours teacherless;

 private:
  solver::SolverClass& class_of(std::int64_t id) {
    return *std::find_if(input.classes.begin(), input.classes.end(), [&](const auto& c) { return c.class_id == id; });
  }
};

}  // namespace orv::test
