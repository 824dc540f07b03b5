#pragma once
// Small solver inputs written in place, for the pre-check's pure parts.
#include <cstdint>
#include <vector>

#include "core/precheck/issues.h"
#include "core/solver/input.h"

namespace orv::test {

using Hours = std::vector<std::int64_t>;

inline solver::SolverLesson make_lesson(std::int64_t class_lesson_id, std::int64_t subject, std::int64_t duration,
                                        Hours pattern, std::int64_t teacher = 1) {
  solver::SolverLesson l;
  l.class_lesson_id = class_lesson_id;
  l.lesson_id = subject;
  l.duration = duration;
  l.pattern = std::move(pattern);
  l.teacher_id = teacher;
  return l;
}

inline solver::SolverLesson grouped(solver::SolverLesson l, std::int64_t division, std::int64_t group) {
  l.division_id = division;
  l.student_group_id = group;
  return l;
}

inline solver::SolverLesson pinned(solver::SolverLesson l, Hours hours) {
  l.assigned_lesson_hours = std::move(hours);
  return l;
}

inline solver::SolverClass make_class(std::int64_t id, Hours hours, std::vector<solver::SolverLesson> lessons) {
  solver::SolverClass c;
  c.class_id = id;
  c.lesson_hours = std::move(hours);
  c.lessons = std::move(lessons);
  return c;
}

// Days 0..days-1 with periods 0..periods-1 each.
inline Hours week(int days, int periods) {
  Hours h;
  for (int d = 0; d < days; ++d)
    for (int p = 0; p < periods; ++p) h.push_back(d * 100 + p);
  return h;
}

inline solver::SolverInput make_input(std::vector<solver::SolverClass> classes, Hours school_hours) {
  solver::SolverInput in;
  in.classes = std::move(classes);
  in.school_hours = std::move(school_hours);
  return in;
}

// An issue with the named fields set and the others left at their defaults.
template <class Issue, class Set>
precheck::PrecheckIssue issue(Set set) {
  Issue i;
  set(i);
  return i;
}

}  // namespace orv::test
