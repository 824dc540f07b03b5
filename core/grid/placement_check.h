#pragma once
// The placement check: may this lesson go to this hour, and if so, which of the
// version's rules would the placement bend?
//
// Invariants (what a caller may rely on):
//  1. The check reads the context only; it touches no database and changes nothing, so
//     one context serves any number of checks. A caller that inserts placements records
//     each with record_placement before it checks the next one.
//  2. A lesson never moves alone: the members of its co-move set that are not yet at the
//     hour (pending_co_move_lessons) are tested at the same hour, their blockers wrapped
//     as group_member_blocked, without the placed lesson's own teachers and classrooms
//     (those are tested once, for the lesson itself).
//  3. The blockers hour_not_in_school_hours, hour_not_in_class_hours and
//     teacher_not_assigned end a lesson's own list, so they only stand alone at its head.
//  4. Warnings are computed only when no blocker was found; each warning stands once.
//  5. Blocked hours never block a manual placement: hard and soft bans are warnings, and
//     a soft rule is reported only when no hard rule applies at the hour.
//
// Busy and lock tests compare lessons by their lesson-group key (lesson_group_key):
// lessons of one lesson group share hours, teachers and rooms without clashing. Two
// lessons of different groups of one division may share a class hour.
#include <cstdint>
#include <vector>

#include "core/grid/placement_context.h"
#include "core/models/placement.h"
#include "core/result.h"

namespace orv::grid {

// The blockers and warnings of placing the lesson at the hour, in the order found; the
// only failure is CLASS_SUBJECT_NOT_FOUND for a lesson the context does not know.
Result<PlacementCheck> check_placement(const PlacementContext& ctx, std::int64_t class_subject_id,
                                       std::int64_t hour);

// Appends the blockers of one lesson at one hour. The skip lists name teachers and
// classrooms not tested (those of the placed lesson, when testing a co-move member).
void list_blockers_at(const PlacementContext& ctx, std::int64_t class_subject_id, const PlacementLesson& lesson,
                      std::int64_t hour, const std::vector<std::int64_t>& skip_teacher_ids,
                      const std::vector<std::int64_t>& skip_classroom_ids, std::vector<Blocker>& blockers);

// Whether a blocked-hour rule concerns a lesson of this class, subject, group and teachers.
bool blocked_rule_applies(const BlockedHourRule& rule, std::int64_t class_id, std::int64_t subject_id,
                          const std::optional<std::int64_t>& group_id, const std::vector<std::int64_t>& teacher_ids);

// Appends the blocked_hour warnings of the rules at the hour that concern the lesson. In
// member mode only class, class-subject and teacher rules count, and a teacher rule only
// for a teacher who is not one of `main_teacher_ids`.
void collect_blocked_hour_warnings(const PlacementContext& ctx, const PlacementLesson& lesson, std::int64_t hour,
                                   const std::vector<std::int64_t>& main_teacher_ids, bool member_mode,
                                   std::vector<PlacementWarning>& warnings);

// Appends the per-day teacher warnings of the lesson at the hour: the daily maximum of
// each teacher not in `skip_teacher_ids`, then the same-teacher and group-name splits.
void check_teacher_day_rules(const PlacementContext& ctx, const PlacementLesson& lesson, std::int64_t hour,
                             const std::vector<std::int64_t>& skip_teacher_ids,
                             std::vector<PlacementWarning>& warnings);

}  // namespace orv::grid
