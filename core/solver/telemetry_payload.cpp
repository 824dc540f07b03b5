/*
 * Turns one solve into a Json object. The input text is parsed and anonymised first, and a text
 * that is not an object ends the build there; status, duration and the output records are then
 * added. The placeholder map is passed by reference through the recursion, so equal texts get
 * equal numbers within one map. The rule tables take a path of their own: one function reads them
 * from the database, and the payload builder only anonymises the settings it is handed.
 */
#include "core/solver/telemetry_payload.h"

#include <cstdio>

#include "core/codec/codec.h"
#include "core/solver/query_helpers.h"

namespace orv::solver {
namespace {

// Each name serves both as the table to query and as its key in the snapshot. A table added here
// needs a `schedule_id` column, because the query filters on it.
constexpr std::string_view kSettingsTables[] = {
    "schedule_global_configs",        "schedule_teacher_configs", "schedule_subject_configs",
    "schedule_class_subject_configs", "schedule_subject_no_split_hours", "schedule_blocked_hours",
    "schedule_class_locks",           "schedule_teacher_locks",   "schedule_classroom_locks",
};

// A failed prepare, bind or step returns the error and drops the rows gathered so far, so a table
// reaches the snapshot whole or not at all.
Result<Json> read_table(db::DbPool& pool, std::string_view table, std::int64_t schedule_id) {
  return pool.with_connection([&](db::Connection& c) -> Result<Json> {
    // The table name comes from the fixed list above, never from outside.
    ORV_TRY(db::Statement st, db::Statement::prepare(c.handle(), "SELECT * FROM " + std::string(table) +
                                                                     " WHERE schedule_id = ?"));
    ORV_CHECK(st.bind_all(schedule_id));
    Json rows = Json::array();
    for (;;) {
      ORV_TRY(bool more, st.step());
      if (!more) break;
      rows.push_back(settings_row_to_json(st));
    }
    return rows;
  });
}

// Parsed input, anonymised, and the fields every payload shares.
std::optional<Json> payload_base(std::string_view input_text, std::string_view status, std::int64_t duration_ms) {
  std::optional<Json> input = codec::parse_value(input_text);
  if (!input || !input->is_object()) return std::nullopt;
  // The map lives only for this call: numbering starts at #1 in each payload, and the texts behind
  // the numbers do not leave with it.
  PlaceholderMap placeholders;
  Json payload = Json::object();
  payload["input"] = anonymize_json(*input, placeholders);
  payload["status"] = std::string(status);
  payload["duration_ms"] = duration_ms;
  return payload;
}

// A null list and an empty one both give `[]`, so "output" is present even when a run has no
// answer to report.
template <class T>
Json written_list(const std::vector<T>* items) {
  Json out = Json::array();
  if (!items) return out;
  // The records' own field order does not survive a sorted-key object; the keys are the
  // records' keys all the same.
  for (const T& item : *items) out.push_back(Json::parse(codec::to_compact(item)));
  return out;
}

}  // namespace

Json anonymize_json(const Json& value, PlaceholderMap& placeholders) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // The size is read before the insertion, so the first text gets 1. `emplace` leaves a known
    // text's number alone: "A", "B", "A" become #1, #2, #1.
    auto [it, fresh] = placeholders.emplace(text, static_cast<std::int64_t>(placeholders.size()) + 1);
    return "#" + std::to_string(it->second);
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& e : value) out.push_back(anonymize_json(e, placeholders));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, member] : value.items()) {  // ascending key order
      // Skipping before the recursion means that texts under these keys take no number and leave
      // no gap in the sequence.
      if (key == "lesson_name" || key == "class_name") continue;
      out[key] = anonymize_json(member, placeholders);
    }
    return out;
  }
  return value;
}

Json read_settings_snapshot(db::DbPool& pool, std::int64_t schedule_id) {
  Json snapshot = Json::object();
  for (std::string_view table : kSettingsTables) {
    auto rows = read_table(pool, table, schedule_id);
    if (!rows.ok()) {
      std::fprintf(stderr, "[telemetry] ayar tablosu okunamadı %s: %s\n", std::string(table).c_str(),
                   to_diagnostic(rows.error()).c_str());
      continue;
    }
    snapshot[std::string(table)] = std::move(*rows);
  }
  return snapshot;
}

std::optional<Json> solve_telemetry_payload(std::string_view input_text,
                                            const std::vector<ScheduledLessonOutput>* lessons,
                                            std::string_view status, std::int64_t duration_ms,
                                            const std::optional<Json>& settings) {
  auto payload = payload_base(input_text, status, duration_ms);
  if (!payload) return std::nullopt;
  (*payload)["output"] = written_list(lessons);
  // With two separate maps, #3 under "settings" and #3 under "input" can stand for different
  // texts. Absent settings are written as null, so the payload has the same keys either way.
  if (settings) {
    PlaceholderMap own;  // the snapshot numbers its texts from #1 again
    (*payload)["settings"] = anonymize_json(*settings, own);
  } else {
    (*payload)["settings"] = nullptr;
  }
  return payload;
}

std::optional<Json> duty_solve_telemetry_payload(std::string_view input_text,
                                                 const std::vector<DutyAssignmentOut>* assignments,
                                                 std::string_view status, std::int64_t duration_ms) {
  auto payload = payload_base(input_text, status, duration_ms);
  if (!payload) return std::nullopt;
  (*payload)["output"] = written_list(assignments);
  return payload;
}

}  // namespace orv::solver
