/*
 * Checks input values and reports the first failure as an error code, in most cases with the name
 * of the field. Text limits count code points: char_count and trim both walk the text through
 * decode_at. The validate functions for the input forms run the smaller checks field by field, so
 * the order of the calls decides which error the user sees. Functions that return a text give back
 * its trimmed form, while the Status checks leave the input as it is. Only check_hours_exist reads
 * the database.
 */
#include "core/validation.h"

#include <sqlite3.h>

#include <array>
#include <limits>

#include "core/dates.h"
#include "core/models/duty.h"
#include "core/models/master_data.h"

namespace orv::validation {
namespace {

Status fail(ErrorCode code, std::string_view field) { return AppError::coded(code, std::string(field)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// Decodes the code point that starts at `i`; `len` receives its byte length. Bytes that
// are no UTF-8 count as one character each.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xC3 >> 5 is 0x6, so two bytes. A byte that fits no lead
  // pattern is taken alone.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
  // A sequence cut off by the end of the text falls back to one byte, which keeps the loop below
  // within bounds.
  if (i + n > s.size()) n = 1;
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
  // Each further byte adds six bits: C3 BC gives 0x03, then 0x03 << 6 | 0x3C = 0xFC, the letter
  // "ü".
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  len = n;
  return cp;
}

// The characters with the Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// Checks an optional text in its trimmed form; a blank one passes.
Status check_optional_text(const std::optional<std::string>& text, std::size_t max, std::string_view field) {
  if (!text) return {};
  std::string_view t = trim(*text);
  if (t.empty()) return {};
  return check_length(t, 1, max, field);
}

// One part of a version text: an unsigned decimal, a leading "+" allowed; 0 otherwise.
std::uint64_t version_part(std::string_view p) {
  if (!p.empty() && p.front() == '+') p.remove_prefix(1);
  if (p.empty()) return 0;
  std::uint64_t v = 0;
  for (char c : p) {
    if (!is_digit(c)) return 0;
    std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so v * 10 + d cannot wrap around; a part too large for 64 bits
    // counts as 0.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return 0;
    v = v * 10 + d;
  }
  return v;
}

// Missing parts stay 0 and parts after the third are ignored: "1.2" gives 1, 2, 0. A part with
// other characters is 0 as a whole, so "1.2-beta" gives 1, 0, 0.
std::array<std::uint64_t, 3> version_numbers(std::string_view text) {
  std::array<std::uint64_t, 3> out{};
  std::size_t index = 0;
  while (index < 3) {
    std::size_t dot = text.find('.');
    out[index++] = version_part(text.substr(0, dot));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return out;
}

}  // namespace

// Counts code points, not visible letters: "ü" written as "u" and a combining mark counts as 2.
std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    decode_at(text, i, len);
    i += len;
    ++n;
  }
  return n;
}

// Returns a view into the caller's text, which has to outlive the result. A text of white space
// only gives an empty view.
std::string_view trim(std::string_view text) {
  std::size_t len = 1;
  while (!text.empty() && is_white_space(decode_at(text, 0, len))) text.remove_prefix(len);
  while (!text.empty()) {
    // Steps back over at most three continuation bytes to find where the last character begins: a
    // no-break space is C2 A0 and has to be decoded from C2.
    std::size_t start = text.size() - 1;
    while (start > 0 && is_continuation(static_cast<unsigned char>(text[start])) && text.size() - start < 4) --start;
    // The decoded character also has to end exactly where the text ends; stray bytes at the tail
    // fail this and are kept.
    if (!is_white_space(decode_at(text, start, len)) || start + len != text.size()) break;
    text.remove_suffix(len);
  }
  return text;
}

// Measures the text as given, blanks included. An empty text gives FieldRequired even when min is
// 0.
Status check_length(std::string_view text, std::size_t min, std::size_t max, std::string_view field) {
  const std::size_t n = char_count(text);
  if (n == 0) return fail(ErrorCode::FieldRequired, field);
  if (n < min) return fail(ErrorCode::FieldTooShort, field);
  if (n > max) return fail(ErrorCode::FieldTooLong, field);
  return {};
}

Status check_range(std::int64_t value, std::int64_t min, std::int64_t max, std::string_view field) {
  if (value < min || value > max) return fail(ErrorCode::FieldOutOfRange, field);
  return {};
}

Status check_hour_code(std::int64_t hour) {
  // The cast turns a negative hour into a huge number, so one comparison refuses both ends: 0 to
  // 699 pass.
  if (static_cast<std::uint64_t>(hour) >= 700) return fail(ErrorCode::HourOutOfRange, "hour");
  return {};
}

// The size and digit tests stand before two_digits, which reads fixed positions and expects
// digits. "09:30" passes; "9:30" has four bytes and is refused.
Status check_clock_time(std::string_view t, std::string_view field) {
  bool ok = t.size() == 5 && t[2] == ':' && is_digit(t[0]) && is_digit(t[1]) && is_digit(t[3]) && is_digit(t[4]) &&
            two_digits(t, 0) <= 23 && two_digits(t, 3) <= 59;
  if (!ok) return fail(ErrorCode::PeriodTimeInvalid, field);
  return {};
}

// An empty pattern passes with any weekly hours; otherwise the blocks have to add up, as 2, 2 and
// 1 do for 5 hours.
Status check_pattern(const std::vector<std::int64_t>& pattern, std::int64_t weekly_hours) {
  if (pattern.empty()) return {};
  // Every block is positive, so a sum beyond the 64-bit range can equal no weekly hours.
  std::int64_t sum = 0;
  bool overflow = false;
  for (std::int64_t block : pattern) {
    if (block <= 0) return fail(ErrorCode::PatternInvalid, "pattern");
    // After an overflow the loop still looks at the remaining blocks, so a block of 0 or less
    // gives PatternInvalid rather than a wrong sum.
    if (!overflow && __builtin_add_overflow(sum, block, &sum)) overflow = true;
  }
  if (overflow || sum != weekly_hours) return fail(ErrorCode::PatternSumMismatch, "pattern");
  return {};
}

// Both values have to be given or neither. An empty pattern is refused here, although
// check_pattern alone would accept it, and there may be at most 7 blocks.
Status validate_lesson_override(std::optional<std::int64_t> weekly_hours,
                                const std::optional<std::vector<std::int64_t>>& pattern) {
  if (!weekly_hours && !pattern) return {};
  if (!weekly_hours || !pattern) return fail(ErrorCode::ValidationFailed, "pattern");
  if (*weekly_hours < 1 || *weekly_hours > 700) return fail(ErrorCode::FieldOutOfRange, "weekly_hours");
  if (pattern->empty() || pattern->size() > 7) return fail(ErrorCode::PatternInvalid, "pattern");
  return check_pattern(*pattern, *weekly_hours);
}

Status validate_subject_input(const SubjectInput& input) {
  ORV_CHECK(check_length(input.name, 1, 50, "name"));
  ORV_CHECK(check_length(input.code, 1, 12, "code"));
  if (input.weekly_hours < 1 || input.weekly_hours > 700) return fail(ErrorCode::FieldOutOfRange, "weekly_hours");
  ORV_CHECK(check_pattern(input.pattern, input.weekly_hours));
  return check_optional_text(input.group_name, 30, "group_name");
}

Status validate_teacher_input(const TeacherInput& input) {
  ORV_CHECK(check_length(input.name, 1, 50, "name"));
  ORV_CHECK(check_length(input.code, 1, 12, "code"));
  ORV_CHECK(check_optional_text(input.social_club, 50, "social_club"));
  return check_optional_text(input.branch, 50, "branch");
}

Status validate_classroom_input(const ClassroomInput& input) {
  ORV_CHECK(check_length(input.name, 1, 50, "name"));
  return check_length(input.code, 1, 12, "code");
}

Status validate_duty_location_input(const DutyLocationInput& input) {
  ORV_CHECK(check_length(input.name, 1, 50, "name"));
  return check_length(input.code, 1, 12, "code");
}

Status validate_class_name_length(std::string_view name) { return check_length(name, 1, 12, "name"); }

// A blank text passes and comes back empty, unlike in validate_required_text. Square brackets are
// refused anywhere in the text, and that test comes before the length.
Result<std::string> check_plain_text(std::string_view text, std::size_t max, std::string_view field) {
  std::string_view t = trim(text);
  if (t.find_first_of("[]") != std::string_view::npos) return AppError::coded(ErrorCode::ValidationFailed, std::string(field));
  if (char_count(t) > max) return AppError::coded(ErrorCode::FieldTooLong, std::string(field));
  return std::string(t);
}

// A teacher has to stand alone. Without a teacher, class and subject may each be given or left
// out, but a group needs both of them.
Status check_blocked_hour_scope(std::optional<std::int64_t> class_id, std::optional<std::int64_t> subject_id,
                                std::optional<std::int64_t> teacher_id, std::optional<std::int64_t> group_id) {
  if (teacher_id && (class_id || subject_id)) return fail(ErrorCode::ValidationFailed, "teacher_id");
  if (teacher_id && group_id) return fail(ErrorCode::ValidationFailed, "group_id");
  if (!teacher_id && group_id && (!class_id || !subject_id)) return fail(ErrorCode::ValidationFailed, "group_id");
  return {};
}

Result<std::string> validate_required_text(std::string_view text, std::size_t max, std::string_view field) {
  std::string_view t = trim(text);
  if (t.empty()) return AppError::coded(ErrorCode::FieldRequired, std::string(field));
  if (char_count(t) > max) return AppError::coded(ErrorCode::FieldTooLong, std::string(field));
  return std::string(t);
}

// Blank and absent texts both become nullopt, so callers have a single form for "no text".
std::optional<std::string> trim_optional(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view t = trim(*text);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

std::optional<std::string> trim_optional_owned(std::optional<std::string>&& text) {
  if (!text) return std::nullopt;
  std::string_view t = trim(*text);
  if (t.empty()) return std::nullopt;
  // Equal sizes mean that nothing was trimmed, so the string itself can be moved out without a
  // copy. `t` points into it and must not be read after the move.
  if (t.size() == text->size()) return std::move(text);
  return std::string(t);
}

// The hours have to be distinct: a repeated one matches a single row, so 101 given twice counts 1
// against a size of 2 and fails.
Status check_hours_exist(sqlite3* db, const std::vector<std::int64_t>& hours) {
  if (hours.empty()) return {};
  // school_hours keys on the hour and holds at most the 700 codes, so a longer list
  // cannot match; refusing it here also keeps the statement within SQLite's limit of
  // bound parameters.
  if (hours.size() > 700) return fail(ErrorCode::HourNotInSchoolHours, "hour");
  std::string sql = "SELECT COUNT(*) FROM school_hours WHERE hour IN (";
  // Only placeholders go into the SQL, "?,?,?" for three hours; the values are bound below, where
  // SQLite numbers parameters from 1.
  for (std::size_t i = 0; i < hours.size(); ++i) sql += i ? ",?" : "?";
  sql += ")";
  sqlite3_stmt* stmt = nullptr;
  auto db_error = [&] { return AppError(DbError::engine(sqlite3_extended_errcode(db), sqlite3_errmsg(db))); };
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return db_error();
  for (std::size_t i = 0; i < hours.size(); ++i) sqlite3_bind_int64(stmt, static_cast<int>(i + 1), hours[i]);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    // The error is read before sqlite3_finalize, because later SQLite calls may overwrite the
    // connection's message.
    AppError e = db_error();
    sqlite3_finalize(stmt);
    return e;
  }
  std::int64_t count = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  if (count != static_cast<std::int64_t>(hours.size())) return fail(ErrorCode::HourNotInSchoolHours, "hour");
  return {};
}

// Compares the parts as numbers, so "1.10" is above "1.9", and "1.2" equals "1.2.0".
int compare_versions(std::string_view a, std::string_view b) {
  auto x = version_numbers(a);
  auto y = version_numbers(b);
  for (std::size_t i = 0; i < 3; ++i) {
    if (x[i] != y[i]) return x[i] > y[i] ? 1 : -1;
  }
  return 0;
}

Status check_date(std::string_view text) {
  if (!parse_date(text)) return AppError(ErrorCode::DateInvalid);
  return {};
}

// An absent date passes, but a text that is present has to be a date.
Status check_optional_date(const std::optional<std::string>& text) {
  return text ? check_date(*text) : Status{};
}

// Both dates are checked first, because the day numbers below are dereferenced without a test.
// Both ends count: the 1st to the 7th is 7 - 1 + 1 = 7 days and passes with max_days 7.
Status check_date_span(std::string_view start, std::string_view end, std::int64_t max_days) {
  ORV_CHECK(check_date(start));
  ORV_CHECK(check_date(end));
  const std::int64_t first = *days_from_date(start);
  const std::int64_t last = *days_from_date(end);
  if (last < first) return AppError::coded(ErrorCode::DateInvalid);
  if (last - first + 1 > max_days) return AppError::coded(ErrorCode::FieldOutOfRange, "end_date");
  return {};
}

Result<std::pair<std::string, std::string>> parse_month(std::string_view s) {
  auto bounds = month_bounds(s);
  if (!bounds) return AppError(ErrorCode::DateInvalid);
  return std::pair{std::move(bounds->first), std::move(bounds->last)};
}

}  // namespace orv::validation
