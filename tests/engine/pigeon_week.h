#pragma once
// Small school documents for the engine's checks and benchmark. A week that no count
// before the search shows impossible: `n` classes, each with one
// lesson of one hour in a day of n - 1 hours, and every two of the lessons sharing a
// teacher, so no two may be at the same hour. Every count passes (no class or teacher
// has more lessons than hours), the chains stall a rule short, and only the complete
// method shows there is no timetable.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine_test {

inline nlohmann::json lesson(int64_t id, int64_t subject, int duration, std::vector<int> pattern, int64_t teacher) {
  using nlohmann::json;
  return {{"class_lesson_id", id}, {"lesson_id", subject}, {"lesson_name", "Ders"}, {"duration", duration},
          {"teacher_id", teacher}, {"classroom_id", nullptr}, {"pattern", pattern},
          {"blocked_lesson_hours", json::array()}, {"nosplit_lesson_hours", json::array()},
          {"assigned_lesson_hours", json::array()}, {"lesson_group", nullptr}};
}

// `doc` beside `classes` classes of `hours` single hours each in its first class's week,
// each class with a teacher of its own: nothing the chains cannot place at once.
inline nlohmann::json beside_single_hour_classes(nlohmann::json doc, int classes, int hours) {
  using nlohmann::json;
  const json week = doc["classes"][0]["lesson_hours"];
  for (int c = 0; c < classes; ++c) {
    json lessons = json::array();
    for (int l = 0; l < hours; ++l) {
      const int64_t id = 100000 + c * hours + l;
      lessons.push_back(lesson(id, id, 1, {1}, 10000 + c));
    }
    doc["classes"].push_back({{"class_id", 10000 + c}, {"class_name", "L" + std::to_string(c)},
                              {"lesson_hours", week}, {"lessons", lessons}});
  }
  return doc;
}

inline nlohmann::json pigeon_week(int n) {
  using nlohmann::json;
  std::vector<int> hours;
  for (int p = 0; p < n - 1; ++p) hours.push_back(p);
  auto teacher_of = [&](int a, int b) { return int64_t(std::min(a, b) * n + std::max(a, b)); };
  json classes = json::array();
  for (int i = 0; i < n; ++i) {
    json teachers = json::array();
    for (int j = 0; j < n; ++j)
      if (j != i) teachers.push_back(teacher_of(i, j));
    json lesson = {{"class_lesson_id", i + 1}, {"lesson_id", 1}, {"lesson_name", "Ders"}, {"duration", 1},
                   {"teacher_id", teacher_of(i, (i + 1) % n)}, {"teacher_ids", teachers}, {"classroom_id", nullptr},
                   {"pattern", {1}}, {"blocked_lesson_hours", json::array()}, {"nosplit_lesson_hours", json::array()},
                   {"assigned_lesson_hours", json::array()}, {"lesson_group", nullptr}};
    classes.push_back(
        {{"class_id", i + 1}, {"class_name", "C" + std::to_string(i)}, {"lesson_hours", hours}, {"lessons", {lesson}}});
  }
  return {{"classes", classes}, {"lesson_groups", json::array()}, {"school_hours", hours}, {"global_config", nullptr},
          {"teacher_config", json::array()}, {"lesson_config", json::array()}};
}

}  // namespace engine_test
