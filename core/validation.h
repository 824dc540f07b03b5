#pragma once
// The input checks that many commands share. Each returns nothing (or the cleaned value)
// on success and otherwise a coded error naming the field at fault, so the interface can
// mark it. Text lengths are counted in characters, never in bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

struct sqlite3;

namespace orv {
struct SubjectInput;
struct TeacherInput;
struct ClassroomInput;
struct DutyLocationInput;
}  // namespace orv

namespace orv::validation {

// Unicode characters of a UTF-8 text.
std::size_t char_count(std::string_view text);

// FIELD_REQUIRED when empty, FIELD_TOO_SHORT below min, FIELD_TOO_LONG above max.
Status check_length(std::string_view text, std::size_t min, std::size_t max, std::string_view field);
// FIELD_OUT_OF_RANGE unless min <= value <= max.
Status check_range(std::int64_t value, std::int64_t min, std::int64_t max, std::string_view field);
// HOUR_OUT_OF_RANGE, field "hour", unless 0 <= hour <= 699.
Status check_hour_code(std::int64_t hour);
// PERIOD_TIME_INVALID unless the text is "HH:MM" with HH <= 23 and MM <= 59.
Status check_clock_time(std::string_view text, std::string_view field);
// PATTERN_INVALID for a block of 0 or less, PATTERN_SUM_MISMATCH when the blocks do not
// add up to the weekly hours; field "pattern". An empty pattern passes.
Status check_pattern(const std::vector<std::int64_t>& pattern, std::int64_t weekly_hours);
// A lesson's own weekly hours and pattern come together or not at all.
Status validate_lesson_override(std::optional<std::int64_t> weekly_hours,
                                const std::optional<std::vector<std::int64_t>>& pattern);

Status validate_subject_input(const SubjectInput& input);
Status validate_teacher_input(const TeacherInput& input);
Status validate_classroom_input(const ClassroomInput& input);
Status validate_duty_location_input(const DutyLocationInput& input);
Status validate_class_name_length(std::string_view name);

// The trimmed text; VALIDATION_FAILED when it holds "[" or "]", FIELD_TOO_LONG above max.
Result<std::string> check_plain_text(std::string_view text, std::size_t max, std::string_view field);

// Blocked hours belong to a teacher, or to a class and subject, optionally one group.
Status check_blocked_hour_scope(std::optional<std::int64_t> class_id, std::optional<std::int64_t> subject_id,
                                std::optional<std::int64_t> teacher_id, std::optional<std::int64_t> group_id);

// The text without Unicode white space at both ends: FIELD_REQUIRED when nothing is left,
// FIELD_TOO_LONG when more than `max` characters are.
Result<std::string> validate_required_text(std::string_view text, std::size_t max, std::string_view field);

// Leading and trailing white space removed; a blank text becomes none.
std::optional<std::string> trim_optional(const std::optional<std::string>& text);
std::optional<std::string> trim_optional_owned(std::optional<std::string>&& text);
// Leading and trailing Unicode white space removed.
std::string_view trim(std::string_view text);

// HOUR_NOT_IN_SCHOOL_HOURS, field "hour", unless every hour is a school hour (a repeated
// hour fails too). Runs on the given connection, inside its transaction if one is open.
Status check_hours_exist(sqlite3* db, const std::vector<std::int64_t>& hours);

// Compares the first three dot-separated numbers; -1, 0 or 1.
int compare_versions(std::string_view a, std::string_view b);

// DATE_INVALID, no field, unless the text is a real calendar day YYYY-MM-DD.
Status check_date(std::string_view text);
// check_date of a bound that may be absent.
Status check_optional_date(const std::optional<std::string>& text);
// Both ends real days (DATE_INVALID), the end not before the start (DATE_INVALID), and at
// most `max_days` days from start to end inclusive (FIELD_OUT_OF_RANGE "end_date"); checked
// from the day numbers, before any day of the range is laid out.
Status check_date_span(std::string_view start, std::string_view end, std::int64_t max_days);
// The first and last date texts of a month YYYY-MM; DATE_INVALID, no field, otherwise.
Result<std::pair<std::string, std::string>> parse_month(std::string_view text);

}  // namespace orv::validation
