// The month's readers find a slot's substitute's absences of its date through the index:
// each absence under every day it holds, several of one teacher and day in the order
// given, and nothing for a date that was not named or a teacher away on another day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/substitution/dated_absence_index.h"

namespace orv {
namespace {

using substitution::DatedAbsence;
using substitution::DatedAbsenceIndex;

std::vector<std::int64_t> from_periods(std::span<const DatedAbsence> found) {
  std::vector<std::int64_t> out;
  for (const DatedAbsence& a : found) out.push_back(a.from_period.value_or(0));
  return out;
}

TEST(DatedAbsenceIndex, FindsATeachersAbsencesOfADateInTheOrderGiven) {
  const std::vector<std::string> dates = {"2026-11-03", "2026-11-02", "2026-11-03", "2026-11-05", "2026-11-02"};
  const std::vector<DatedAbsence> absences = {
      {7, "2026-11-02", "2026-11-04", 1, 0},  // three days, the third not named
      {7, "2026-11-03", "2026-11-03", 6, 0},  // a second one on a day of the first
      {7, "2026-11-03", "2026-11-03", 2, 0},
      {8, "2026-11-05", "2026-11-05", 4, 0},
      {9, "2026-11-06", "2026-11-09", 5, 0},  // on no date named
  };
  const DatedAbsenceIndex index(absences, std::vector<std::string_view>(dates.begin(), dates.end()));
  struct Case {
    std::int64_t teacher;
    const char* date;
    std::vector<std::int64_t> found;
  };
  const Case cases[] = {
      {7, "2026-11-02", {1}},       {7, "2026-11-03", {1, 6, 2}}, {7, "2026-11-04", {}},
      {7, "2026-11-05", {}},        {8, "2026-11-05", {4}},       {8, "2026-11-02", {}},
      {9, "2026-11-06", {}},        {1, "2026-11-03", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.teacher) + " " + c.date);
    EXPECT_EQ(from_periods(index.of(c.teacher, c.date)), c.found);
  }
}

}  // namespace
}  // namespace orv
