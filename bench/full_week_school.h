#pragma once
// Full-week schools as engine input documents, the shape real timetables come from:
// every class has a lesson at every school hour of its week, lessons of several hours
// are split into blocks on different days, and (with `teacher_rules`) teachers have
// unavailable hours, a most-days-per-week rule and some a daily minimum.
//
// The school is made from a timetable drawn first (each class's days tiled with blocks
// of one and two hours, the blocks grouped into lessons on different days, each lesson
// given a teacher free at its hours), and every rule is read off that timetable, so
// every generated school has at least that timetable: `planted` is it, as an answer
// document. The same shape gives the same school.
//
// Real schools' weeks also come unfilled (a class taught fewer hours than the school
// has), with classes divided into two groups taught side by side, and with lessons whose
// blocks must stand a day apart or more: `class_hours`, `divided_percent` and
// `spaced_percent` draw those too, read off the planted timetable like the rest.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace orv::bench {

struct FullWeekShape {
  int classes = 20;
  int days = 5;
  int periods = 5;             // school hours of each day: 5 makes a 25-hour week
  int teacher_load = 22;       // most weekly hours of one teacher
  bool teacher_rules = false;  // unavailable hours, most days, daily minimum, daily maximum
  int spare_hours = 3;         // free hours each teacher keeps besides its lessons' (with rules)
  bool day_rules_everywhere = false;  // every teacher with its most days, fewest days and daily minimum
  int longer_days = 0;      // days (from the first) with one school hour more
  int class_hours = 0;      // weekly hours each class is taught, spread over its days (0: every hour)
  int divided_percent = 0;  // classes divided into two groups...
  int group_hours = 0;      // ...for about this many hours of their week, side by side
  int spaced_percent = 0;   // lessons of two blocks or more whose blocks keep a free day between them
  uint64_t seed = 1;
};

struct FullWeekSchool {
  nlohmann::json doc;
  nlohmann::json planted;  // the timetable the school was made from, as an "ok" answer
  int teachers = 0;
  int hours = 0;
};

inline FullWeekSchool full_week_school(const FullWeekShape& s) {
  using nlohmann::json;
  std::mt19937_64 rng(s.seed);
  auto pick = [&](int n) { return int(rng() % uint64_t(n)); };
  std::vector<int> school, day_length;
  for (int d = 0; d < s.days; ++d) {
    day_length.push_back(s.periods + (d < s.longer_days));
    for (int p = 0; p < day_length.back(); ++p) school.push_back(d * 100 + p);
  }
  // A class taught fewer hours than the school has is taught in a stretch of each day,
  // some days shorter than others, starting at an hour of its own: the classes do not all
  // sit at once, so fewer teachers than classes can teach them.
  struct Stretch { int from = 0, hours = 0; };
  auto taught_days = [&] {
    std::vector<Stretch> taught;
    for (int n : day_length) taught.push_back({0, n});
    if (s.class_hours <= 0) return taught;
    int total = int(school.size());
    while (total > s.class_hours) {
      int d = pick(s.days);
      if (taught[size_t(d)].hours > 1) { --taught[size_t(d)].hours; --total; }
    }
    for (int d = 0; d < s.days; ++d)
      taught[size_t(d)].from = pick(day_length[size_t(d)] - taught[size_t(d)].hours + 1);
    return taught;
  };

  struct Block { int day, start, len; };
  struct Lesson {
    int cls;
    std::vector<Block> blocks;
    int duration = 0;
    int teacher = -1;
    bool spaced = false;  // its blocks keep a free day between them, as its rule will say
    int group = 0;        // 1 or 2 in a divided class's lessons taught in groups
  };
  std::vector<Lesson> lessons;
  for (int c = 0; c < s.classes; ++c) {
    // Each day cut into blocks of one and two hours, then the blocks grouped into lessons
    // of one to three blocks, each block of a lesson on a day of its own.
    const std::vector<Stretch> taught = taught_days();
    std::vector<Block> blocks;
    for (int d = 0; d < s.days; ++d)
      for (int p = taught[size_t(d)].from, end = p + taught[size_t(d)].hours; p < end;) {
        int len = p + 1 < end && pick(3) != 0 ? 2 : 1;
        blocks.push_back({d, p, len});
        p += len;
      }
    std::shuffle(blocks.begin(), blocks.end(), rng);
    std::vector<bool> used(blocks.size(), false);
    const size_t first_of_class = lessons.size();
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (used[i]) continue;
      Lesson l{c, {blocks[i]}};
      used[i] = true;
      int want = 1 + pick(3);
      const bool spaced = s.spaced_percent > 0 && pick(100) < s.spaced_percent;
      for (size_t j = i + 1; j < blocks.size() && int(l.blocks.size()) < want; ++j) {
        bool other_day = !used[j];
        for (const Block& b : l.blocks) other_day = other_day && std::abs(b.day - blocks[j].day) > (spaced ? 1 : 0);
        if (other_day) { l.blocks.push_back(blocks[j]); used[j] = true; }
      }
      l.spaced = spaced && l.blocks.size() >= 2;
      std::sort(l.blocks.begin(), l.blocks.end(), [](auto& a, auto& b) { return a.len > b.len; });
      for (const Block& b : l.blocks) l.duration += b.len;
      lessons.push_back(l);
    }
    // A divided class: some of its lessons are taught to its two groups apart, at the
    // same hours (each group with its own teacher).
    if (s.divided_percent > 0 && pick(100) < s.divided_percent) {
      const size_t last_of_class = lessons.size();
      for (int hours = 0, tries = 0; hours < s.group_hours && tries < 100; ++tries) {
        Lesson& l = lessons[first_of_class + size_t(pick(int(last_of_class - first_of_class)))];
        if (l.group || hours + l.duration > s.group_hours + 1) continue;
        l.group = 1;
        Lesson other = l;
        other.group = 2;
        lessons.push_back(other);
        hours += l.duration;
      }
    }
  }

  // Teachers take lessons that fit their free hours, preferring the days they already
  // teach on, so their weeks come out as compact as real teachers' are.
  struct Teacher { std::set<int> busy; std::vector<int> day_hours; int load = 0, cap = 0; };
  std::vector<Teacher> teachers;
  std::vector<size_t> order(lessons.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lessons[a].duration > lessons[b].duration; });
  for (size_t i : order) {
    Lesson& l = lessons[i];
    int best = -1;
    long best_score = 0;
    for (size_t t = 0; t < teachers.size(); ++t) {
      Teacher& tc = teachers[t];
      if (tc.load + l.duration > tc.cap) continue;
      bool free = true;
      int new_days = 0;
      for (const Block& b : l.blocks) {
        for (int k = 0; k < b.len; ++k) free = free && !tc.busy.count(b.day * 100 + b.start + k);
        new_days += tc.day_hours[b.day] == 0;
      }
      if (!free) continue;
      long score = long(tc.load) - 6L * new_days + pick(4);
      if (best < 0 || score > best_score) { best = int(t); best_score = score; }
    }
    if (best < 0) {
      teachers.push_back({{}, std::vector<int>(s.days, 0), 0, s.teacher_load - pick(7)});
      best = int(teachers.size()) - 1;
    }
    Teacher& tc = teachers[best];
    for (const Block& b : l.blocks) {
      for (int k = 0; k < b.len; ++k) tc.busy.insert(b.day * 100 + b.start + k);
      tc.day_hours[b.day] += b.len;
    }
    tc.load += l.duration;
    l.teacher = best;
  }

  // The rules, read off the drawn timetable so that it keeps every one of them.
  std::vector<std::vector<int>> unavailable(teachers.size());
  json teacher_config = json::array();
  if (s.teacher_rules)
    for (size_t t = 0; t < teachers.size(); ++t) {
      const Teacher& tc = teachers[t];
      int days = 0, fewest = s.periods, most = 0;
      for (int n : tc.day_hours)
        if (n) { ++days; fewest = std::min(fewest, n); most = std::max(most, n); }
      std::vector<int> free;
      for (int h : school)
        if (!tc.busy.count(h)) free.push_back(h);
      std::shuffle(free.begin(), free.end(), rng);
      // Up to six unavailable hours, but each teacher keeps its spare hours besides its
      // lessons' (with none, a full teacher's hours are all but fixed).
      const size_t spare = size_t(std::max(0, s.spare_hours));
      free.resize(std::min(free.size() > spare ? free.size() - spare : 0, size_t(2 + pick(5))));
      std::sort(free.begin(), free.end());
      unavailable[t] = free;
      json rules = {{"teacher_id", int64_t(t) + 1}};
      if (days < s.days && (s.day_rules_everywhere || pick(3) != 0)) rules["teacher_max_days"] = days;
      if (fewest >= 2 && (s.day_rules_everywhere || pick(3) == 0)) rules["teacher_daily_min_lesson_hour"] = fewest;
      if (s.day_rules_everywhere && days >= 2) rules["teacher_min_days"] = days;
      if (pick(4) == 0) rules["teacher_daily_max_lesson_hour"] = most;
      if (rules.size() > 1) teacher_config.push_back(rules);
    }

  json classes = json::array(), planted = json::array();
  int64_t next_id = 1;
  int hours = 0;
  for (int c = 0; c < s.classes; ++c) {
    json out = json::array();
    for (const Lesson& l : lessons) {
      if (l.cls != c) continue;
      std::vector<int> pattern;
      json placed = json::array();
      for (const Block& b : l.blocks) {
        pattern.push_back(b.len);
        placed.push_back({b.day * 100 + b.start, b.day * 100 + b.start + b.len - 1});
      }
      int64_t id = next_id++;
      // Subjects are shared across classes by their pattern, as a real school's are.
      int64_t subject = 1 + int64_t(l.duration) * 10 + int64_t(pattern.size());
      json lesson = {{"class_lesson_id", id}, {"lesson_id", subject}, {"lesson_name", "Ders"},
                     {"duration", l.duration}, {"teacher_id", l.teacher + 1}, {"classroom_id", nullptr},
                     {"pattern", pattern}, {"blocked_lesson_hours", unavailable[size_t(l.teacher)]},
                     {"nosplit_lesson_hours", json::array()}, {"assigned_lesson_hours", json::array()},
                     {"lesson_group", nullptr}};
      if (l.spaced) lesson["pattern_min_gap"] = 1;
      if (l.group) {
        lesson["division_id"] = c + 1;
        lesson["student_group_id"] = 2 * (c + 1) + l.group - 1;
      }
      out.push_back(lesson);
      planted.push_back({{"class_lesson_id", id}, {"class_id", c + 1}, {"lesson_id", subject},
                         {"teacher_id", l.teacher + 1}, {"classroom_id", nullptr},
                         {"teacher_ids", {l.teacher + 1}}, {"classroom_ids", json::array()},
                         {"duration", l.duration}, {"lesson_hours", placed}});
      hours += l.duration;
    }
    classes.push_back({{"class_id", c + 1}, {"class_name", "Sınıf " + std::to_string(c + 1)},
                       {"lesson_hours", school}, {"lessons", out}});
  }
  json global = {{"teacher_max_gap", nullptr}, {"teacher_daily_max_lesson_hour", nullptr},
                 {"pattern_min_gap", nullptr}, {"split_class_same_teacher_lessons", false},
                 {"split_class_lesson_groups", false}, {"split_two_hour_blocks", false}};
  FullWeekSchool out;
  out.doc = {{"classes", classes},      {"lesson_groups", json::array()},  {"school_hours", school},
             {"global_config", global}, {"teacher_config", teacher_config}, {"lesson_config", json::array()}};
  out.planted = {{"version", 1}, {"status", "ok"}, {"error_code", nullptr}, {"lessons", planted}};
  out.teachers = int(teachers.size());
  out.hours = hours;
  return out;
}

}  // namespace orv::bench
