#pragma once
// What a solve event carries when the user has consented: the engine input with every
// text replaced by a numbered placeholder and the name keys left out, the engine's
// answer, the status word, the duration and, for timetable solves, the version's rule
// tables. Every object is keyed in byte order (Json keeps its keys sorted).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/pool.h"
#include "core/json.h"
#include "core/models/solve.h"

namespace orv::solver {

using PlaceholderMap = std::unordered_map<std::string, std::int64_t>;

// Texts become "#1", "#2", ... in order of first appearance, objects visited in key
// order; the keys "lesson_name" and "class_name" are left out with their values at every
// depth. Numbers, booleans and null are copied.
Json anonymize_json(const Json& value, PlaceholderMap& placeholders);

// The rule tables of the version, each as an array of its rows without id, schedule_id
// and the time stamps; a table that cannot be read is left out (one "[telemetry]" line).
Json read_settings_snapshot(db::DbPool& pool, std::int64_t schedule_id);

// {"duration_ms", "input", "output", "settings", "status"}; none when the input text is
// not a JSON object.
std::optional<Json> solve_telemetry_payload(std::string_view input_text,
                                            const std::vector<ScheduledLessonOutput>* lessons,
                                            std::string_view status, std::int64_t duration_ms,
                                            const std::optional<Json>& settings);
// The same without "settings", with duty cells as "output".
std::optional<Json> duty_solve_telemetry_payload(std::string_view input_text,
                                                 const std::vector<DutyAssignmentOut>* assignments,
                                                 std::string_view status, std::int64_t duration_ms);

}  // namespace orv::solver
