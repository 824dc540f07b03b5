#pragma once
// The one query that reads timetable versions: every read of a version, whether one by id
// or the whole list, ends the same head with its own tail, so `has_history` means the same
// wherever a version is answered.
#include <string>
#include <string_view>

namespace orv::solver {

// The head, then `tail` with nothing between: "WHERE s.id = ?" reads one version,
// "ORDER BY s.id DESC" every version, newest first. Rows decode as a Schedule.
std::string format_schedule_select(std::string_view tail);

}  // namespace orv::solver
