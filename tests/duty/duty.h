#pragma once
// Helpers of the duty roster tests: the answers as the commands write them (without time
// stamps), the arguments of the duty commands, and a small school to run them on.
#include <string>
#include <vector>

#include "master_data/school.h"
#include "versions/versions.h"

namespace orv::test {

inline std::string n(std::int64_t v) { return std::to_string(v); }

inline std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

inline std::string location_json(int id, const std::string& name, const std::string& code,
                                 const std::string& order = "null") {
  return "{\"id\":" + n(id) + ",\"name\":" + q(name) + ",\"code\":" + q(code) + ",\"sort_order\":" + order + "}";
}

inline std::string location_input(const std::string& name, const std::string& code) {
  return R"({"input":{"name":)" + q(name) + R"(,"code":)" + q(code) + "}}";
}

inline std::string roster_json(int id, const std::string& name, const std::string& from = "null",
                               const std::string& to = "null", bool history = false, int cycle_weeks = 1,
                               const std::string& rotation = "location") {
  return "{\"id\":" + n(id) + ",\"name\":" + q(name) + ",\"effective_from\":" + date_json(from) +
         ",\"effective_to\":" + date_json(to) + ",\"has_history\":" + (history ? "true" : "false") +
         ",\"cycle_weeks\":" + n(cycle_weeks) + ",\"rotation\":" + q(rotation) + "}";
}

// A roster's create and date-change arguments have the form of a version's.
inline std::string roster_args(const std::string& name, const std::string& from = "null",
                               const std::string& to = "null") {
  return create_args(name, from, to);
}

inline std::string slot_json(int id, int roster, const std::string& name) {
  return "{\"id\":" + n(id) + ",\"duty_schedule_id\":" + n(roster) + ",\"name\":" + q(name) + "}";
}

inline std::string roster_id(int roster) { return R"({"dutyScheduleId":)" + n(roster) + "}"; }

inline std::string cell_json(int id, int roster, int week, int teacher, int day, int location, int slot) {
  return "{\"id\":" + n(id) + ",\"duty_schedule_id\":" + n(roster) + ",\"week\":" + n(week) + ",\"teacher_id\":" +
         n(teacher) + ",\"day\":" + n(day) + ",\"duty_location_id\":" + n(location) + ",\"time_slot_id\":" + n(slot) +
         "}";
}

// A cell's arguments; a negative week leaves the key out.
inline std::string cell_args(int roster, int teacher, int day, int location, int slot, int week = -100) {
  return R"({"dutyScheduleId":)" + n(roster) + R"(,"input":{)" + (week == -100 ? "" : "\"week\":" + n(week) + ",") +
         "\"teacher_id\":" + n(teacher) + ",\"day\":" + n(day) + ",\"duty_location_id\":" + n(location) +
         ",\"time_slot_id\":" + n(slot) + "}}";
}

// A lock's arguments; `week` is the JSON text of the key's value, empty to leave it out.
inline std::string lock_args(int roster, int teacher, int day, bool locked, const std::string& week = "") {
  return R"({"dutyScheduleId":)" + n(roster) + R"(,"teacherId":)" + n(teacher) + R"(,"day":)" + n(day) +
         R"(,"locked":)" + (locked ? "true" : "false") + (week.empty() ? "" : ",\"week\":" + week) + "}";
}

inline std::string lock_json(int week, int teacher, int day) {
  return "{\"week\":" + n(week) + ",\"teacher_id\":" + n(teacher) + ",\"day\":" + n(day) + "}";
}

inline std::string cycle_args(int roster, int weeks, const std::string& rotation = "location") {
  return R"({"dutyScheduleId":)" + n(roster) + R"(,"cycle":{"cycle_weeks":)" + n(weeks) + R"(,"rotation":)" +
         q(rotation) + "}}";
}

inline std::string json_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

// Three teachers (ids 1..3), the locations "Bahçe" (1) and "Koridor" (2), and two rosters:
// 1 "Güz" with the slots 1 "Sabah" and 2 "Öğlen", and 2 "Bahar" with the slots 3 and 4.
inline std::vector<Step> duty_school() {
  return {
      ok("create_teachers_bulk", R"({"inputs":[["Ayşe","AY"],["Can","CN"],["Deniz","DN"]]})"),
      ok("create_duty_locations_bulk", R"({"inputs":[["Bahçe","B"],["Koridor","K"]]})"),
      ok("create_duty_schedule", roster_args("Güz")),
      ok("create_duty_schedule", roster_args("Bahar")),
  };
}

}  // namespace orv::test
