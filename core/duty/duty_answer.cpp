#include "core/duty/duty_answer.h"

#include <map>
#include <set>
#include <unordered_map>

namespace orv::duty {

Status check_duty_answer(const DutyInput& in, const std::vector<DutyAssignmentOut>& rows) {
  using Key = std::pair<std::int64_t, std::int64_t>;
  std::set<Key> offered;  // (teacher, day)
  for (const DutyTeacher& t : in.teachers)
    for (const DutyTeacherDay& d : t.days) offered.insert({t.teacher_id, d.day});
  std::map<Key, std::int64_t> fixed;      // (teacher, day) -> location
  std::map<Key, std::int64_t> room;       // (day, location) -> rows allowed
  std::unordered_map<std::int64_t, std::int64_t> demand;
  for (const DutyLocationDemand& l : in.locations) demand[l.location_id] = l.count;
  for (std::int64_t day : in.days)
    for (const DutyLocationDemand& l : in.locations) room[{day, l.location_id}] = l.count;
  std::map<Key, std::int64_t> fixed_at;  // (day, location) -> fixed duties
  for (const DutyAssignedCell& c : in.assigned) {
    fixed[{c.teacher_id, c.day}] = c.location_id;
    ++fixed_at[{c.day, c.location_id}];
  }
  for (auto& [key, n] : fixed_at) room[key] = std::max(room[key], n);

  std::set<Key> seen;
  std::map<Key, std::int64_t> used;
  for (const DutyAssignmentOut& r : rows) {
    const Key teacher_day{r.teacher_id, r.day};
    if (!seen.insert(teacher_day).second) return ErrorCode::SolverInvalidOutput;
    auto f = fixed.find(teacher_day);
    const bool is_fixed = f != fixed.end() && f->second == r.location_id;
    if (!is_fixed && (!offered.count(teacher_day) || !demand.count(r.location_id))) return ErrorCode::SolverInvalidOutput;
    if (++used[{r.day, r.location_id}] > room[{r.day, r.location_id}]) return ErrorCode::SolverInvalidOutput;
  }
  return {};
}

std::size_t most_answer_values(const DutyInput& in) {
  constexpr std::size_t kPerRow = 16, kPerDocument = 4096;
  std::size_t rows = in.assigned.size();
  for (const DutyTeacher& t : in.teachers) rows += t.days.size();
  return kPerDocument + kPerRow * rows;
}

}  // namespace orv::duty
