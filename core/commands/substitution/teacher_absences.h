#pragma once
// Teacher absences: a teacher away from a first to a last date for one of the reason
// codes, a single day possibly only for a range of periods. An absence owns the
// substitution slots made for it; changing it drops the slots that no longer fit.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/db/connection.h"
#include "core/db/pool.h"
#include "core/models/substitutions.h"

namespace orv::teacher_absences {

// The longest absence that one call may record, as for a range of calendar days.
inline constexpr std::int64_t kMaxRangeDays = 366;

// Dates (DATE_INVALID), the range's length (FIELD_OUT_OF_RANGE "end_date"), the reason
// (VALIDATION_FAILED "reason"), the periods ("from_period"), then the excluded dates.
Status validate_absence_input(const TeacherAbsenceInput& input);
// Trimmed; blank is none; FIELD_TOO_LONG "note" above 200 characters.
Result<std::optional<std::string>> validate_note(const std::optional<std::string>& note);
// Runs of consecutive days, in the list's order; unreadable texts are skipped.
std::vector<std::pair<std::string, std::string>> group_consecutive_dates(const std::vector<std::string>& dates);
// ABSENCE_OVERLAP when another absence of the teacher shares a day, unless both have
// disjoint period ranges.
Status find_overlapping_absences(db::Connection& c, std::int64_t teacher_id, const std::string& first,
                                 const std::string& last, std::optional<std::int64_t> from_period,
                                 std::optional<std::int64_t> to_period, std::optional<std::int64_t> excluded_id);

// The interface's period of today in progress or next to begin, 0-based, up to 100 (every
// period over): FIELD_OUT_OF_RANGE "currentPeriod" outside.
Status check_current_period(std::optional<std::int64_t> current_period);

// --- Commands ------------------------------------------------------------------------

// One row per run of days left after the excluded dates, in date order. `today` and
// `current_period` are the interface's date and the period of it in progress or next to
// begin (0-based, up to 100; FIELD_OUT_OF_RANGE "currentPeriod"): the lessons its teacher
// had already given as substitute today by then stay his. Of the days before today the
// user knows: `gave_slot_ids` names the assigned slots there that the teacher gave all
// the same; none of the others is his any more.
Result<std::vector<TeacherAbsence>> create(db::DbPool& pool, const TeacherAbsenceInput& input,
                                           const std::optional<std::string>& today = std::nullopt,
                                           std::optional<std::int64_t> current_period = std::nullopt,
                                           const std::optional<std::vector<std::int64_t>>& gave_slot_ids = std::nullopt);
// Update and delete release the teacher's choices that would come back into a clash
// (core/commands/substitution/revived_choices.h). Given the interface's moment, an update
// that widens the absence over a lesson of today already over leaves it its substitute,
// as a new absence does, and the days before today read as `gave_slot_ids` says.
Result<TeacherAbsence> update(db::DbPool& pool, std::int64_t id, const TeacherAbsenceInput& input,
                              const std::optional<std::string>& today = std::nullopt,
                              std::optional<std::int64_t> current_period = std::nullopt,
                              const std::optional<std::vector<std::int64_t>>& gave_slot_ids = std::nullopt);
Status remove(db::DbPool& pool, std::int64_t id);
// How many of them the absence's change to `input` (none: its deletion) would release,
// given the moment and the lessons said to be given as the update takes them; a change
// that would be refused is answered with its refusal.
Result<std::int64_t> count_clashing_choices(
    db::DbPool& pool, std::int64_t id, const std::optional<TeacherAbsenceInput>& input,
    const std::optional<std::string>& today = std::nullopt, std::optional<std::int64_t> current_period = std::nullopt,
    const std::optional<std::vector<std::int64_t>>& gave_slot_ids = std::nullopt);
// The absences that touch the window, newest start first.
Result<std::vector<TeacherAbsence>> list(db::DbPool& pool, const std::optional<std::string>& from,
                                         const std::optional<std::string>& to);
Result<std::int64_t> count_substitutions(db::DbPool& pool, std::int64_t id);

}  // namespace orv::teacher_absences
