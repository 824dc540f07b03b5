#include "core/commands/substitution/teaching_hours.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_set>

#include "core/commands/versions/validity.h"
#include "core/dates.h"
#include "core/substitution/candidates.h"

namespace orv::teaching_hours {

std::optional<std::int64_t> TeachingHours::OnDate::own_lesson_during(std::int64_t teacher, std::int64_t hour,
                                                                     std::int64_t hours) const {
  if (!lessons_ || lessons_->empty()) return std::nullopt;
  std::optional<std::int64_t> found;
  for (std::int64_t h = hour; h < hour + std::max<std::int64_t>(hours, 1); ++h) {
    auto at = lessons_->find(substitution::teacher_hour(teacher, h));
    if (at != lessons_->end() && (!found || at->second < *found)) found = at->second;
  }
  return found;
}

TeachingHours::OnDate TeachingHours::on(std::string_view date) const {
  OnDate out;
  auto version = version_of_date_.find(date);
  if (version == version_of_date_.end()) return out;
  auto lessons = lessons_.find(version->second);
  if (lessons != lessons_.end()) out.lessons_ = &lessons->second;
  return out;
}

void TeachingHours::in_force(std::string_view date, std::int64_t version) {
  version_of_date_.insert_or_assign(std::string(date), version);
}

void TeachingHours::add(std::int64_t version, std::int64_t teacher, std::int64_t hour, std::int64_t class_subject) {
  auto [at, inserted] = lessons_[version].emplace(substitution::teacher_hour(teacher, hour), class_subject);
  if (!inserted) at->second = std::min(at->second, class_subject);
}

void TeachingHours::add_hours(std::int64_t version, std::int64_t teacher, std::span<const std::int64_t> hours) {
  Lessons& into = lessons_[version];
  for (std::int64_t hour : hours) {
    auto [at, inserted] = into.emplace(substitution::teacher_hour(teacher, hour), 0);
    if (!inserted) at->second = std::min<std::int64_t>(at->second, 0);
  }
}

void TeachingHours::add_timetable(std::int64_t version, const substitution::DayLessons& lessons,
                                  const std::unordered_set<std::int64_t>& teachers) {
  Lessons& into = lessons_[version];
  into.reserve(into.size() + lessons.entries.size());
  for (const substitution::TimetableEntry& e : lessons.entries) {
    auto linked = lessons.links.find(e.class_subject_id);
    if (linked == lessons.links.end()) continue;
    for (std::int64_t teacher : linked->second) {
      if (!teachers.contains(teacher)) continue;
      auto [at, inserted] = into.emplace(substitution::teacher_hour(teacher, e.hour), e.class_subject_id);
      if (!inserted) at->second = std::min(at->second, e.class_subject_id);
    }
  }
}

TeachingHours TeachingHours::of_day(std::string_view date, std::int64_t version,
                                    const substitution::DayLessons& lessons, std::span<const std::int64_t> teachers) {
  TeachingHours out;
  if (teachers.empty()) return out;
  out.in_force(date, version);
  out.add_timetable(version, lessons, std::unordered_set<std::int64_t>(teachers.begin(), teachers.end()));
  return out;
}

Result<TeachingHours> read_teaching_hours(db::Connection& c, std::span<const std::string_view> dates,
                                          std::span<const std::int64_t> teachers, const KnownLessons& known) {
  TeachingHours out;
  if (dates.empty() || teachers.empty()) return out;
  ORV_TRY(std::vector<ValidityRange> ranges, validity::list_validity_ranges(c, validity::Table::Schedules));
  // Dates usually come in order, their repeats side by side: dropped first, they leave a
  // month's few days to sort instead of every slot's.
  std::vector<std::string_view> days(dates.begin(), dates.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::set<std::int64_t> versions;
  for (std::string_view date : days) {
    if (std::optional<std::int64_t> version = pick_in_force(ranges, date)) {
      out.in_force(date, *version);
      versions.insert(*version);
    }
  }
  const std::unordered_set<std::int64_t> wanted(teachers.begin(), teachers.end());
  if (known.lessons && versions.erase(known.version) > 0) out.add_timetable(known.version, *known.lessons, wanted);
  if (versions.empty()) return out;
  // The teachers' links, then each version's placements, joined here: both are read
  // whole by index order, which costs less than a join or a filter in the statement.
  using Pair = std::tuple<std::int64_t, std::int64_t>;
  ORV_TRY(std::vector<Pair> links, c.query_all<Pair>("SELECT class_subject_id, teacher_id FROM teacher_class_subjects"));
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> teachers_of;
  for (const auto& [class_subject, teacher] : links)
    if (wanted.contains(teacher)) teachers_of[class_subject].push_back(teacher);
  for (std::int64_t version : versions) {
    ORV_TRY(std::vector<Pair> placed,
            c.query_all<Pair>("SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?", version));
    for (const auto& [class_subject, hour] : placed) {
      auto linked = teachers_of.find(class_subject);
      if (linked == teachers_of.end()) continue;
      for (std::int64_t teacher : linked->second) out.add(version, teacher, hour, class_subject);
    }
  }
  return out;
}

}  // namespace orv::teaching_hours
