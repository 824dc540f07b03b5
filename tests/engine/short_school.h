#pragma once
// A full-week school (bench/full_week_school.h) made short, for the partial mode.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine_test {

// Makes a school short: the k-th entry of `extra` gives class 2k one more lesson of that
// many single hours, with a teacher of its own, than its full week holds. The school was
// drawn from a timetable, so the shortfall (the sum of `extra`) is its only obstacle.
// Returns the shortfall.
inline int make_short(nlohmann::json& doc, const std::vector<int>& extra) {
  int shortfall = 0;
  for (size_t k = 0; k < extra.size(); ++k) {
    nlohmann::json& lessons = doc["classes"][2 * k]["lessons"];
    nlohmann::json lesson = lessons[0];
    lesson["class_lesson_id"] = 90000 + int64_t(k);
    lesson["teacher_id"] = 9000 + int64_t(k);
    lesson["duration"] = extra[k];
    lesson["pattern"] = std::vector<int>(size_t(extra[k]), 1);
    lesson["blocked_lesson_hours"] = nlohmann::json::array();
    lessons.push_back(lesson);
    shortfall += extra[k];
  }
  return shortfall;
}

}  // namespace engine_test
