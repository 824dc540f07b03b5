#pragma once
// Generated schools as engine input documents, for the engine's tests and benchmark.
// Loads stay below what the week holds so that every generated school has timetables;
// the features switch on divisions with parallel groups, co-taught lessons, blocked
// hours and teacher rules.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

namespace school_gen {

struct Shape {
  int classes = 6;
  int days = 5;
  int periods = 8;
  double fill = 0.75;          // share of each class's hours that carry lessons
  int teacher_load = 22;       // most weekly hours of one teacher
  int rooms = 4;
  bool divisions = false;      // groups of a division, linked to run in parallel
  bool co_taught = false;      // lessons of two classes taught together
  bool blocked = false;        // a few blocked hours per teacher
  bool teacher_rules = false;  // daily maximum, most days, subject spreading
  uint64_t seed = 1;
};

inline nlohmann::json generate(const Shape& s) {
  using nlohmann::json;
  std::mt19937_64 rng(s.seed);
  auto pick = [&](int n) { return int(rng() % uint64_t(n)); };
  struct Subject { int hours; std::vector<int> pattern; };
  const std::vector<Subject> subjects = {{5, {2, 2, 1}}, {4, {2, 2}}, {4, {2, 1, 1}}, {3, {2, 1}}, {3, {1, 1, 1}},
                                         {2, {2}},       {2, {1, 1}}, {1, {1}},       {6, {2, 2, 2}}, {2, {2}}};
  std::vector<int> school;
  for (int d = 0; d < s.days; ++d)
    for (int p = 0; p < s.periods; ++p) school.push_back(d * 100 + p);
  const int class_hours = int(school.size());
  const int target = int(class_hours * s.fill);
  const int teachers = std::max(2, int(double(s.classes) * target / (s.teacher_load * 0.8)) + 1);
  std::vector<int> load(teachers, 0), room_load(std::max(0, s.rooms), 0);
  std::vector<std::vector<int>> blocked(teachers);
  if (s.blocked)
    for (int t = 0; t < teachers; ++t)
      for (int k = pick(4); k > 0; --k) blocked[t].push_back(school[pick(class_hours)]);
  // Each subject has a few specialist teachers; a lesson goes to the least loaded one.
  auto teacher_for = [&](int subject, int hours, int besides = -1) {
    int best = -1;
    for (int k = 0; k < teachers; ++k) {
      int t = (subject * 7 + k) % teachers;
      if (t == besides) continue;
      if (load[t] + hours <= s.teacher_load && (best < 0 || load[t] < load[best])) best = t;
      if (k >= 5 && best >= 0) break;
    }
    for (int t = 0; best < 0 && t < teachers; ++t)
      if (t != besides && load[t] + hours <= s.teacher_load) best = t;
    if (best < 0) best = (besides + 1) % teachers;  // over the load only when every teacher is full
    load[best] += hours;
    return best;
  };
  int64_t next_lesson = 1, next_sync = 1, next_group = 1, next_division = 1;
  json classes = json::array(), groups = json::array();
  auto lesson = [&](int64_t subject, int hours, const std::vector<int>& pattern, int teacher) {
    std::vector<int> b = blocked[teacher];
    std::sort(b.begin(), b.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    json l = {{"class_lesson_id", next_lesson++}, {"lesson_id", subject + 1},
              {"lesson_name", "Ders " + std::to_string(subject + 1)}, {"duration", hours},
              {"teacher_id", teacher + 1}, {"classroom_id", nullptr}, {"pattern", pattern},
              {"blocked_lesson_hours", b}, {"nosplit_lesson_hours", json::array()},
              {"assigned_lesson_hours", json::array()}, {"lesson_group", nullptr}};
    if (s.rooms > 0 && pick(4) == 0) {
      int r = pick(s.rooms);
      if (room_load[r] + hours <= class_hours * 6 / 10) {
        room_load[r] += hours;
        l["classroom_id"] = r + 1;
      }
    }
    return l;
  };
  for (int c = 0; c < s.classes; ++c) {
    json lessons = json::array();
    int used = 0;
    if (s.divisions && c % 3 == 1) {
      // Two groups of one division in parallel, then one more hour for each on its own.
      int64_t div = next_division++, g1 = next_group++, g2 = next_group++, sync = next_sync++;
      int first_teacher = -1;
      for (int64_t g : {g1, g2}) {
        int t = teacher_for(20 + int(g == g2), 2, first_teacher);
        first_teacher = t;
        json l = lesson(20 + (g == g2), 2, {2}, t);
        l["division_id"] = div;
        l["student_group_id"] = g;
        l["sync_id"] = sync;
        lessons.push_back(l);
        json solo = lesson(22 + (g == g2), 1, {1}, teacher_for(22 + int(g == g2), 1));
        solo["division_id"] = div;
        solo["student_group_id"] = g;
        lessons.push_back(solo);
      }
      used += 3;
    }
    if (s.co_taught && c % 4 == 0 && c + 1 < s.classes) used += 2;  // the shared lesson, added below
    for (int k = pick(int(subjects.size())); used < target; ++k) {
      const Subject& sub = subjects[k % subjects.size()];
      if (used + sub.hours > target) {
        if (used + 1 <= target) { lessons.push_back(lesson(30, 1, {1}, teacher_for(30, 1))); ++used; }
        continue;
      }
      int subject = int(k % subjects.size());
      bool seen = false;
      for (const json& l : lessons) seen = seen || l["lesson_id"] == subject + 1;
      if (seen) { if (k > 200) break; continue; }
      lessons.push_back(lesson(subject, sub.hours, sub.pattern, teacher_for(subject, sub.hours)));
      used += sub.hours;
    }
    classes.push_back({{"class_id", c + 1}, {"class_name", "Sınıf " + std::to_string(c + 1)},
                       {"lesson_hours", school}, {"lessons", lessons}});
  }
  if (s.co_taught)
    for (int c = 0; c + 1 < s.classes; c += 4) {
      int t = teacher_for(40, 2);
      for (int k : {c, c + 1}) classes[k]["lessons"].push_back(lesson(40, 2, {2}, t));
      groups.push_back({{"lesson_id", 41}, {"classes", {c + 1, c + 2}}});
    }
  json global = {{"teacher_max_gap", nullptr}, {"teacher_daily_max_lesson_hour", nullptr},
                 {"pattern_min_gap", nullptr}, {"split_class_same_teacher_lessons", false},
                 {"split_class_lesson_groups", false}, {"split_two_hour_blocks", false}};
  json teacher_config = json::array(), lesson_config = json::array();
  if (s.teacher_rules) {
    global["teacher_daily_max_lesson_hour"] = std::min(s.periods, 7);
    global["teacher_max_gap"] = 2;
    lesson_config.push_back({{"lesson_id", 2}, {"pattern_min_gap", 1}, {"split_two_hour_blocks", nullptr}});
    for (int t = 0; t < teachers; t += 5)
      if (load[t] <= 12) teacher_config.push_back({{"teacher_id", t + 1}, {"teacher_max_gap", nullptr},
                                                   {"teacher_daily_max_lesson_hour", nullptr},
                                                   {"split_class_same_teacher_lessons", true},
                                                   {"teacher_max_days", 4}});
  }
  return {{"classes", classes},      {"lesson_groups", groups},        {"school_hours", school},
          {"global_config", global}, {"teacher_config", teacher_config}, {"lesson_config", lesson_config}};
}

}  // namespace school_gen
