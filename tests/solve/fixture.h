#pragma once
// A small school on a real database file with the fake engine installed, and a solve host
// that records what the flows report instead of sending it.
//
// Class 9-A (1) has the hours 0..3 and 100..103; Matematik (class lesson 1, teacher 1)
// takes two hours, Fizik (class lesson 2, teacher 2) one. Version 1 is a draft.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/engine/engine_paths.h"
#include "app/solve/solve_host.h"
#include "engine_protocol/fake_engine.h"
#include "master_data/school.h"
#include "support/coded.h"

namespace orv::test {

inline constexpr std::string_view kSolveSchool = R"sql(
  INSERT INTO teachers (id, name, code) VALUES (1, 'Ayşe', 'AY'), (2, 'Bora', 'BO');
  INSERT INTO classes (id, name) VALUES (1, '9-A');
  INSERT INTO class_hours (class_id, hour) VALUES (1, 0), (1, 1), (1, 2), (1, 3), (1, 100), (1, 101), (1, 102), (1, 103);
  INSERT INTO subjects (id, name, code, weekly_hours, pattern) VALUES (1, 'Matematik', 'MAT', 2, '[1,1]'), (2, 'Fizik', 'FİZ', 1, '[1]');
  INSERT INTO class_subjects (id, class_id, subject_id) VALUES (1, 1, 1), (2, 1, 2);
  INSERT INTO teacher_class_subjects (teacher_id, class_subject_id) VALUES (1, 1), (2, 2);
  INSERT INTO schedules (id, name) VALUES (1, 'Güz');
)sql";

// One placed lesson of the school as the engine writes it.
inline std::string placed(int class_lesson, int subject, int duration, const std::string& blocks, int teacher) {
  return "{\"class_lesson_id\":" + std::to_string(class_lesson) + ",\"class_id\":1,\"lesson_id\":" +
         std::to_string(subject) + ",\"teacher_id\":" + std::to_string(teacher) + ",\"duration\":" +
         std::to_string(duration) + ",\"lesson_hours\":" + blocks + "}";
}
// A complete, valid timetable: Matematik at 0 and 100, Fizik at 1.
inline std::string good_lessons() {
  return "[" + placed(1, 1, 2, "[[0,0],[100,100]]", 1) + "," + placed(2, 2, 1, "[[1,1]]", 2) + "]";
}
inline std::string answer_ok(const std::string& lessons = good_lessons()) {
  return R"({"status":"ok","lessons":)" + lessons + "}";
}
inline Json answer(const std::string& stdout_text, int exit_code = 0) {
  return {{"stdout", stdout_text}, {"exit_code", exit_code}};
}

struct Event {
  std::string name, status;
  std::optional<Json> payload, search;
};

class RecordingHost final : public solve::SolveHost {
 public:
  bool engine_installed() override { return engine::engine_installed(); }
  std::optional<std::string> engine_version() override {
    if (on_version) on_version();
    return version;
  }
  bool telemetry_consent() override { return consent; }
  void record_solve_event(std::string type, std::string name, std::string status, std::uint64_t,
                          std::optional<Json> payload, std::optional<Json> search) override {
    EXPECT_EQ(type, event_type);
    events.push_back({std::move(name), std::move(status), std::move(payload), std::move(search)});
  }
  // "name/status" of every event, in order.
  std::vector<std::string> words() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name + "/" + e.status);
    return out;
  }

  std::optional<std::string> version = "1.0.16";
  std::string event_type = "solve_lesson";
  bool consent = false;
  std::function<void()> on_version;
  std::vector<Event> events;
};

class SolveSchool : public School {
 public:
  SolveSchool() {
    sql(kSolveSchool);
    control = std::make_shared<SolveControl>();
    app().manage(control);
  }

  // The version's placements as (class lesson, hour), ordered.
  std::vector<std::tuple<std::int64_t, std::int64_t>> placements(int schedule = 1) {
    auto rows = pool().query_all<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ? ORDER BY 1, 2", schedule);
    EXPECT_TRUE(rows.ok());
    if (!rows.ok()) return {};
    return std::move(rows).value();
  }
  std::string status(int schedule = 1) {
    auto s = pool().query_scalar<std::string>("SELECT status FROM schedules WHERE id = ?", schedule);
    return s.ok() ? *s : "?";
  }
  // A timetable that a solve must not lose: Matematik at 2 and 3, Fizik at 102.
  void place_earlier() {
    sql("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (1, 1, 2), (1, 1, 3), (1, 2, 102);");
  }

  // Duty roster 1 "Nöbet" with its slots 1 "Sabah" and 2 "Öğlen" and location 1 "Bahçe"
  // of one teacher a day. Once the version's earlier timetable is placed, teacher 1 has
  // an ordinary Monday and teacher 2 a Tuesday of one lesson, a day of last resort.
  void add_duty_roster() {
    ok("create_duty_location", R"({"input":{"name":"Bahçe","code":"BH"}})");
    ok("create_duty_schedule", R"({"input":{"name":"Nöbet","effective_from":null,"effective_to":null}})");
  }
  // The roster's cells as (week, teacher, day, location, slot), ordered.
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>> duty_cells() {
    auto rows = pool().query_all<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>>(
        "SELECT week, teacher_id, day, duty_location_id, time_slot_id FROM duty_assignments ORDER BY 1, 2, 3, 5");
    EXPECT_TRUE(rows.ok());
    if (!rows.ok()) return {};
    return std::move(rows).value();
  }

  FakeEngine engine;
  std::shared_ptr<SolveControl> control;
  RecordingHost host;
};

using Placements = std::vector<std::tuple<std::int64_t, std::int64_t>>;
inline const Placements kEarlier = {{1, 2}, {1, 3}, {2, 102}};
inline const Placements kGood = {{1, 0}, {1, 100}, {2, 1}};

}  // namespace orv::test
