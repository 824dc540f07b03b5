#pragma once
// The flat model the search works on, compiled once from the document.
//
// A unit is what moves as one: a lesson, or the lessons that must stand at the same
// hours (a co-taught lesson group, a parallel link). A unit is cut into blocks by its
// pattern; a block is a run of consecutive hours of one day, and the blocks of one unit
// go on different days. Each block carries its domain, the start hours it may take
// (class hours, not blocked, not across a no-split boundary, covering its kept hours).
// Everything else (double bookings, day spacing, teacher and class rules) is counted by
// the search state, so the domain stays a plain list.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/document.h"

namespace engine {

constexpr int kHours = 700;  // HourCodes 0..699
constexpr int kDays = 7;
using HourSet = std::bitset<kHours>;

// The engine can show that no timetable exists; `code` becomes the error_code.
struct NoSolution : std::runtime_error {
  explicit NoSolution(const std::string& code) : std::runtime_error(code) {}
};

// Where a unit sits in a class: the whole class, or one group of one division.
struct Seat {
  int cls = 0;
  int division = -1;  // global index, -1 for a whole-class lesson
  int group = -1;
};

struct Unit {
  std::vector<int> members;  // lesson indices
  std::vector<int> teachers, rooms;
  std::vector<Seat> seats;
  int first_block = 0, block_count = 0;
  bool free_days = false;  // no pattern: its single hours may share a day
  int min_gap = 0;         // neighbouring block days must lie more than this apart (0: only distinct days)
  HourSet soft;            // hours it should avoid (soft pass)
  std::vector<int> split_pairs;  // indices into Model::split_pairs
  std::vector<int> kept;         // kept hours some block must cover, when no block is tied to them
};

struct Block {
  int unit = 0;
  int len = 1;
  std::vector<int> starts;  // domain
  int initial = -1;         // start from the current placement, when it has one
  int hint = -1;            // a start that covers kept hours, for the first placement
};

// A teacher's rules as they bind; -1 = no rule.
struct TeacherLimits {
  int daily_max = -1, max_gap = -1, weekly_max_free = -1, min_days = -1, daily_min = -1, max_days = -1;
  bool no_consecutive_days = false;
};

struct LessonRef {
  int cls = 0;
  int64_t class_id = 0;
  const Lesson* lesson = nullptr;
};

struct Model {
  const Document* doc = nullptr;
  std::vector<LessonRef> lessons;
  std::vector<int> unit_of_lesson;
  std::vector<Unit> units;
  std::vector<Block> blocks;
  std::vector<std::pair<int, int>> split_pairs;  // units that should not share a day
  std::vector<TeacherLimits> teacher_limits;
  std::vector<int64_t> teacher_ids, room_ids;
  int classes = 0, divisions = 0, groups = 0;
  std::array<uint64_t, kDays> school_lo{}, school_hi{};  // school hours of each day as period masks
  bool soft_pass = false;
  bool compact = false;
  bool partial = false;
};

// Builds the model; throws NoSolution when the document plainly has no timetable
// (a lesson with no room left, co-taught lessons that cannot share their hours, a teacher
// or class with more hours than it can hold, kept hours that collide).
Model build_model(const Document& doc);

// The period mask of a block's hours on its day.
inline void block_mask(int start, int len, uint64_t& lo, uint64_t& hi) {
  int p = start % 100;
  for (int k = 0; k < len; ++k) {
    int q = p + k;
    if (q < 64) lo |= uint64_t(1) << q; else hi |= uint64_t(1) << (q - 64);
  }
}

}  // namespace engine
