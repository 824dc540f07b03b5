#pragma once
// Lessons that are placed and removed together. Lessons tied by a shared lesson group
// (co-taught lessons of several classes) or a shared parallel link (groups of one
// division at the same hours), taken transitively, form one co-move set. The loader
// builds the sets once (build_lesson_ties); the readers below answer from them.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/grid/placement_context.h"
#include "core/models/placement.h"
#include "core/result.h"

namespace orv::grid {

// Union-find over class subject ids: an id absent from the map or mapped to itself is
// the root of its set.
using ParentMap = std::unordered_map<std::int64_t, std::int64_t>;

// The root of the id's set; every id on the way is pointed straight at it.
std::int64_t find_lesson_root(ParentMap& parents, std::int64_t id);
// Joins the sets of a and b: the root of a's set gets the root of b's as its parent.
void union_lessons(ParentMap& parents, std::int64_t a, std::int64_t b);

// Fills `group_members` and `co_move_sets` from `lessons` and `co_groups`.
void build_lesson_ties(PlacementContext& ctx);

// A copy of the lesson, or CLASS_SUBJECT_NOT_FOUND.
Result<PlacementLesson> get_placement_lesson(const PlacementContext& ctx, std::int64_t class_subject_id);

// The other members of the lesson's co-move set that move with it to the hour: known
// lessons not yet at the hour and not yet placed for all their weekly hours, in set order.
std::vector<std::pair<std::int64_t, PlacementLesson>> pending_co_move_lessons(const PlacementContext& ctx,
                                                                              std::int64_t class_subject_id,
                                                                              std::int64_t hour);
// The ids a placement of the lesson at the hour inserts: it and its pending members, ascending.
std::vector<std::int64_t> collect_co_placed_lessons(const PlacementContext& ctx, std::int64_t class_subject_id,
                                                    std::int64_t hour);
// The ids removed together with the lesson: its co-move set, or the lesson alone.
std::vector<std::int64_t> co_group_members(const PlacementContext& ctx, std::int64_t class_subject_id);

// The lesson's lesson group with its members ascending and their classes; none when the
// lesson is in no group.
std::optional<LessonGroupRef> get_lesson_group_ref(const PlacementContext& ctx, std::int64_t class_subject_id);

}  // namespace orv::grid
