#pragma once
// The in-memory picture of one timetable version against which every decision about a
// lesson in the weekly grid is made: who is busy at an hour, which lessons move together,
// which rule of the version warns against a placement.
//
// A context is loaded for one command (core/commands/placement_context.h), owned by it
// and dropped when it ends. After loading only `record_placement` changes it, and only
// the four occupancy fields; every other field is read-only for the checks.
//
// Orders that results depend on (never the walk order of a hash map): `school_hours`
// and each class's `class_hours` ascending; a lesson's `teachers` and `classrooms` in
// link-id order; `group_members` and `co_move_sets` lists ascending; blocked-hour rules
// and no-split hours in row order; occupancy lists and `placed_hours` in recording order.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/grid/occupancy.h"

namespace orv::grid {

struct IdHourHash {
  std::size_t operator()(const IdHour& k) const noexcept {
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(k.first) * 0x9E3779B97F4A7C15ull ^
                                      static_cast<std::uint64_t>(k.second));
  }
};
using IdHourSet = std::unordered_set<IdHour, IdHourHash>;

inline std::int64_t day_of(std::int64_t hour) { return hour / 100; }

// One class subject as the checks see it.
struct PlacementLesson {
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> group_id;     // none: the whole class
  std::optional<std::int64_t> division_id;  // the division of that group
  std::optional<std::int64_t> parallel_link_id;
  std::int64_t weekly_hours = 0;       // the class subject's own, else the subject's
  std::vector<std::int64_t> pattern;   // effective block pattern; empty when none or unreadable
  std::vector<std::int64_t> teachers;  // link-id order; the first is the lesson's first teacher
  std::vector<std::int64_t> classrooms;
  bool operator==(const PlacementLesson&) const = default;
};

// One blocked-hour row; its hour is the key it is filed under.
struct BlockedHourRule {
  std::optional<std::int64_t> class_id = std::nullopt;
  std::optional<std::int64_t> subject_id = std::nullopt;
  std::optional<std::int64_t> teacher_id = std::nullopt;
  std::optional<std::int64_t> group_id = std::nullopt;
  bool soft = false;  // kind 1: keep the hour free if possible; every other kind bans it
  bool operator==(const BlockedHourRule&) const = default;
};

// A teacher's overrides of the version's settings; none defers to the global value.
struct TeacherConfig {
  std::optional<std::int64_t> daily_max;
  std::optional<bool> split_same_teacher;
};

// (class, subject, group or none for a whole-class rule).
using ClassSubjectKey = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>>;

struct PlacementContext {
  // The school's week and the classes' hours.
  std::set<std::int64_t> school_hours;
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> class_hours;  // ascending, each hour once

  // Every class subject (lessons are not scoped to a version) and what ties them.
  std::unordered_map<std::int64_t, PlacementLesson> lessons;
  std::unordered_map<std::int64_t, std::int64_t> co_groups;                   // lesson -> lesson group
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> group_members;  // group -> lessons
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> co_move_sets;   // sets of two or more

  // Occupancy: changed only by record_placement.
  Occupancy class_occupancy;
  Occupancy teacher_occupancy;
  Occupancy classroom_occupancy;
  // The hours of each placed class subject, each once: which lessons stand where.
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> placed_hours;

  // The version's locks and rules.
  IdHourSet class_locks, teacher_locks, classroom_locks;
  std::unordered_map<std::int64_t, std::vector<BlockedHourRule>> blocked_by_hour;
  std::unordered_map<std::int64_t, std::optional<std::string>> subject_group_names;  // trimmed; none when blank
  std::vector<std::int64_t> no_split_hours;  // general level: applies to every lesson
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> subject_no_split_hours;

  // The version's settings: the global ones and their overrides.
  std::optional<std::int64_t> teacher_daily_max_lesson_hour;
  bool split_class_same_teacher_lessons = false;
  bool split_class_lesson_groups = false;
  bool split_two_hour_blocks = false;
  std::unordered_map<std::int64_t, TeacherConfig> teacher_configs;
  std::unordered_map<std::int64_t, std::optional<bool>> subject_configs;
  std::map<ClassSubjectKey, std::optional<bool>> class_subject_configs;
};

// Records one placed lesson hour; a pair already recorded changes nothing. A class
// subject the context does not know is recorded in `placed_hours` only.
void record_placement(PlacementContext& ctx, std::int64_t class_subject_id, std::int64_t hour);

// Whether the class subject is recorded at the hour.
bool is_placed(const PlacementContext& ctx, std::int64_t class_subject_id, std::int64_t hour);
// How many (class subject, hour) pairs are recorded.
std::size_t count_placements(const PlacementContext& ctx);

// Whether the hour is one of the class's hours.
bool in_class_hours(const PlacementContext& ctx, std::int64_t class_id, std::int64_t hour);

// The key by which busy and lock tests compare lessons: the complement of the lesson
// group id (always negative) for a lesson of a lesson group, else the lesson's own id.
std::int64_t lesson_group_key(const PlacementContext& ctx, std::int64_t class_subject_id);

// --- Effective settings ------------------------------------------------------------------

// The teacher's own daily maximum, else the global one; none: no maximum.
std::optional<std::int64_t> teacher_daily_max(const PlacementContext& ctx, std::int64_t teacher_id);
// The teacher's own split-same-teacher flag, else the global one.
bool splits_same_teacher(const PlacementContext& ctx, std::int64_t teacher_id);
// The first set value of: the class-subject rule of the lesson's group, the whole-class
// class-subject rule, the subject rule, the global flag.
bool split_two_hour_blocks_for(const PlacementContext& ctx, const PlacementLesson& lesson);

}  // namespace orv::grid
