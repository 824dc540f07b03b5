#include "core/commands/substitution/teaching_hours.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "core/commands/versions/validity.h"
#include "core/dates.h"
#include "core/substitution/absence_hours.h"
#include "core/substitution/candidates.h"

namespace orv::teaching_hours {

std::optional<std::int64_t> TeachingHours::own_lesson_during(std::int64_t teacher, std::string_view date,
                                                             std::int64_t hour, std::int64_t hours) const {
  auto version = version_of_date_.find(date);
  if (version == version_of_date_.end()) return std::nullopt;
  auto lessons = lessons_.find(version->second);
  if (lessons == lessons_.end()) return std::nullopt;
  std::optional<std::int64_t> found;
  for (std::int64_t h : substitution::block_hours(hour, hours)) {
    auto at = lessons->second.find(substitution::teacher_hour(teacher, h));
    if (at != lessons->second.end() && (!found || at->second < *found)) found = at->second;
  }
  return found;
}

Result<TeachingHours> read_teaching_hours(db::Connection& c, std::span<const std::string_view> dates,
                                          std::span<const std::int64_t> teachers) {
  TeachingHours out;
  if (dates.empty() || teachers.empty()) return out;
  ORV_TRY(std::vector<ValidityRange> ranges, validity::list_validity_ranges(c, validity::Table::Schedules));
  std::set<std::int64_t> versions;
  for (std::string_view date : dates) {
    if (out.version_of_date_.contains(date)) continue;
    if (std::optional<std::int64_t> version = pick_in_force(ranges, date)) {
      out.version_of_date_.emplace(std::string(date), *version);
      versions.insert(*version);
    }
  }
  // The teachers as one JSON array, read with json_each: any number fits one statement.
  const std::set<std::int64_t> distinct(teachers.begin(), teachers.end());
  const std::string teacher_list = fmt::format("[{}]", fmt::join(distinct, ","));
  using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  for (std::int64_t version : versions) {
    ORV_TRY(std::vector<Row> rows,
            c.query_all<Row>("SELECT tcs.teacher_id, sa.hour, sa.class_subject_id\n"
                             "  FROM schedule_assignments sa\n"
                             "  JOIN teacher_class_subjects tcs ON tcs.class_subject_id = sa.class_subject_id\n"
                             " WHERE sa.schedule_id = ? AND tcs.teacher_id IN (SELECT value FROM json_each(?))",
                             version, teacher_list));
    auto& lessons = out.lessons_[version];
    for (const auto& [teacher, hour, class_subject] : rows) {
      auto [at, inserted] = lessons.emplace(substitution::teacher_hour(teacher, hour), class_subject);
      if (!inserted) at->second = std::min(at->second, class_subject);
    }
  }
  return out;
}

}  // namespace orv::teaching_hours
