#pragma once
// Helpers of the timetable version tests: the answers as the commands write them (without
// time stamps), the arguments of the version commands, and history rows made by SQL, since
// substitutions and timesheet locks come from commands of their own.
#include <cstdint>
#include <string>

#include "master_data/school.h"

namespace orv::test {

inline std::string q(const std::string& text) { return "\"" + text + "\""; }

// A date as a JSON member value: "null" stays null, anything else is quoted.
inline std::string date_json(const std::string& d) { return d == "null" ? d : q(d); }

inline std::string schedule_json(int id, const std::string& name, const std::string& status = "draft",
                                 const std::string& from = "null", const std::string& to = "null",
                                 bool history = false) {
  return "{\"id\":" + std::to_string(id) + ",\"name\":" + q(name) + ",\"status\":" + q(status) +
         ",\"effective_from\":" + date_json(from) + ",\"effective_to\":" + date_json(to) +
         ",\"has_history\":" + (history ? "true" : "false") + "}";
}

inline std::string create_args(const std::string& name, const std::string& from = "null",
                               const std::string& to = "null") {
  return R"({"input":{"name":)" + q(name) + R"(,"effective_from":)" + date_json(from) + R"(,"effective_to":)" +
         date_json(to) + "}}";
}

inline std::string validity_args(int id, const std::string& today, const std::string& from,
                                 const std::string& to = "null") {
  return "{\"id\":" + std::to_string(id) + R"(,"input":{"validity":{"today":)" + q(today) +
         R"(,"effective_from":)" + date_json(from) + R"(,"effective_to":)" + date_json(to) + "}}}";
}

// One substitution of the version on the date, of the given status.
inline void add_substitution(School& school, int schedule_id, const std::string& date,
                             const std::string& status = "pending") {
  school.sql(
      "INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason)\n"
      "VALUES ('T', '2000-01-01', '2099-12-31', 'r');\n"
      "INSERT INTO substitutions (absence_id, date, hour, schedule_id, status)\n"
      "VALUES (last_insert_rowid(), '" + date + "', 0, " + std::to_string(schedule_id) + ", '" + status + "');");
}

// A locked timesheet month that lists the version (or, with `duty`, the roster).
inline void lock_month(School& school, const std::string& month, int id, bool duty = false) {
  school.sql("INSERT OR IGNORE INTO puantaj_locks (month, locked_through, snapshot) VALUES ('" + month + "', '" +
             month + "-28', '{}');\n" +
             (duty ? "INSERT INTO puantaj_lock_duty_schedules (month, duty_schedule_id) VALUES ('"
                   : "INSERT INTO puantaj_lock_schedules (month, schedule_id) VALUES ('") +
             month + "', " + std::to_string(id) + ");");
}

// A duty roster with the given dates and cycle, made by SQL (its commands come later).
inline void add_roster(School& school, const std::string& name, const std::string& from, const std::string& to,
                       int cycle_weeks = 1) {
  school.sql("INSERT INTO duty_schedules (name, effective_from, effective_to, cycle_weeks) VALUES ('" + name +
             "', " + (from == "null" ? from : "'" + from + "'") + ", " + (to == "null" ? to : "'" + to + "'") + ", " +
             std::to_string(cycle_weeks) + ");");
}

}  // namespace orv::test
