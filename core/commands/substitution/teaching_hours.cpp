#include "core/commands/substitution/teaching_hours.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_set>

#include "core/commands/versions/validity.h"
#include "core/dates.h"
#include "core/substitution/candidates.h"

namespace orv::teaching_hours {
namespace {

void add_lessons(TeachingHours& out, std::int64_t version, const substitution::DayLessons& lessons,
                 const std::unordered_set<std::int64_t>& wanted) {
  for (const substitution::TimetableEntry& e : lessons.entries) {
    auto linked = lessons.links.find(e.class_subject_id);
    if (linked == lessons.links.end()) continue;
    for (std::int64_t teacher : linked->second)
      if (wanted.contains(teacher)) out.add(version, teacher, e.hour, e.class_subject_id);
  }
}

}  // namespace

std::optional<std::int64_t> TeachingHours::own_lesson_during(std::int64_t teacher, std::string_view date,
                                                             std::int64_t hour, std::int64_t hours) const {
  auto version = version_of_date_.find(date);
  if (version == version_of_date_.end()) return std::nullopt;
  auto lessons = lessons_.find(version->second);
  if (lessons == lessons_.end()) return std::nullopt;
  std::optional<std::int64_t> found;
  for (std::int64_t h = hour; h < hour + std::max<std::int64_t>(hours, 1); ++h) {
    auto at = lessons->second.find(substitution::teacher_hour(teacher, h));
    if (at != lessons->second.end() && (!found || at->second < *found)) found = at->second;
  }
  return found;
}

void TeachingHours::in_force(std::string_view date, std::int64_t version) {
  version_of_date_.insert_or_assign(std::string(date), version);
}

void TeachingHours::add(std::int64_t version, std::int64_t teacher, std::int64_t hour, std::int64_t class_subject) {
  auto [at, inserted] = lessons_[version].emplace(substitution::teacher_hour(teacher, hour), class_subject);
  if (!inserted) at->second = std::min(at->second, class_subject);
}

TeachingHours TeachingHours::of_day(std::string_view date, std::int64_t version,
                                    const substitution::DayLessons& lessons, std::span<const std::int64_t> teachers) {
  TeachingHours out;
  if (teachers.empty()) return out;
  out.in_force(date, version);
  add_lessons(out, version, lessons, std::unordered_set<std::int64_t>(teachers.begin(), teachers.end()));
  return out;
}

Result<TeachingHours> read_teaching_hours(db::Connection& c, std::span<const std::string_view> dates,
                                          std::span<const std::int64_t> teachers, const KnownLessons& known) {
  TeachingHours out;
  if (dates.empty() || teachers.empty()) return out;
  ORV_TRY(std::vector<ValidityRange> ranges, validity::list_validity_ranges(c, validity::Table::Schedules));
  std::set<std::int64_t> versions;
  std::unordered_set<std::string_view> seen;
  for (std::string_view date : dates) {
    if (!seen.insert(date).second) continue;
    if (std::optional<std::int64_t> version = pick_in_force(ranges, date)) {
      out.in_force(date, *version);
      versions.insert(*version);
    }
  }
  const std::unordered_set<std::int64_t> wanted(teachers.begin(), teachers.end());
  if (known.lessons && versions.erase(known.version) > 0) add_lessons(out, known.version, *known.lessons, wanted);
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
