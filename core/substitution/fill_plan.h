#pragma once
// The automatic filling of a day, decided in memory: which candidate takes each pending
// row. Rows are taken by first hour (the day's order among equal hours); each takes the
// best of its candidates who holds none of its hours yet in this run. Best means, in this
// order: continuing a block given to the teacher in this run right where it ends, being at
// school that day anyway, being on duty, knowing the class and the subject, the lighter
// day and the lighter month (both counting the hours given in this run), and the smaller
// teacher code; on a full tie the earlier candidate of the row's list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/substitutions.h"

namespace orv::substitution {

// Smaller is better, component by component.
struct FillRank {
  int continuity = 1;
  int free_day = 0;
  int duty = 1;
  int class_match = 3;
  std::int64_t day_load = 0;
  std::int64_t month_load = 0;
  std::string code;  // byte order; a prefix before its extensions

  friend bool operator<(const FillRank& a, const FillRank& b) {
    return std::tie(a.continuity, a.free_day, a.duty, a.class_match, a.day_load, a.month_load, a.code) <
           std::tie(b.continuity, b.free_day, b.duty, b.class_match, b.day_load, b.month_load, b.code);
  }
};

struct FillChoice {
  std::size_t row = 0;        // index into the day's rows
  std::size_t candidate = 0;  // index into that row's candidates
};

struct FillPlan {
  std::vector<FillChoice> assigned;  // in the order they are written
  std::int64_t pending = 0;          // pending rows that no candidate could take
};

// Considers the rows that are not stale and read exactly "pending", and that begin at
// `first_open_period` or later: a block with a period already over is left to the user,
// neither filled nor counted.
FillPlan plan_fill(const std::vector<SubstitutionDayRow>& rows, std::int64_t first_open_period = 0);

}  // namespace orv::substitution
