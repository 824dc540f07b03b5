#include "core/commands/timesheet/new_year.h"

#include <array>
#include <string_view>

#include "core/commands/backup/backup.h"

namespace orv::new_year {
namespace {

bool any(const NewYearOptions& o) {
  return o.subjects || o.classes || o.teachers || o.classrooms || o.duty_locations || o.teacher_links ||
         o.classroom_links || o.lessons || o.schedules || o.duty_schedules;
}

}  // namespace

NewYearOptions with_pulled_in(const NewYearOptions& s) {
  NewYearOptions o = s;
  o.lessons = s.lessons || s.subjects || s.classes;
  o.teacher_links = s.teacher_links || s.teachers || o.lessons;
  o.classroom_links = s.classroom_links || s.classrooms || o.lessons;
  // Placements name the lessons' teachers; classroom links alone leave versions whole.
  o.schedules = s.schedules || o.teacher_links;
  o.duty_schedules = s.duty_schedules || s.teachers || s.duty_locations;
  return o;
}

Result<NewYearCounts> count_new_year_rows(db::Connection& c) {
  static constexpr std::array<std::string_view, 10> tables = {
      "subjects",       "classes",       "teachers",      "classrooms",   "duty_locations", "teacher_class_subjects",
      "classroom_class_subjects", "class_subjects", "schedules", "duty_schedules"};
  std::array<std::int64_t, 10> n{};
  for (std::size_t i = 0; i < tables.size(); ++i) {
    ORV_TRY(n[i], c.query_one<std::int64_t>("SELECT COUNT(*) FROM " + std::string(tables[i])));
  }
  return NewYearCounts{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9]};
}

Result<NewYearCounts> summary(db::DbPool& pool) {
  return pool.with_connection([](db::Connection& c) { return count_new_year_rows(c); });
}

Result<NewYearCounts> reset(db::DbPool& pool, const std::filesystem::path& data_dir, const NewYearOptions& options) {
  if (!any(options)) return AppError::coded(ErrorCode::ValidationFailed, "options");
  const NewYearOptions o = with_pulled_in(options);
  ORV_CHECK(backup::keep_automatic_backup(pool, data_dir));

  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(NewYearCounts before, tx.with_connection([](db::Connection& c) { return count_new_year_rows(c); }));
  // Referring tables before the tables they refer to: lessons and lesson groups hold their
  // subject with RESTRICT.
  const std::pair<bool, std::string_view> steps[] = {
      {o.schedules, "DELETE FROM schedules"},
      {o.duty_schedules, "DELETE FROM duty_schedules"},
      {o.teacher_links, "DELETE FROM teacher_class_subjects"},
      {o.classroom_links, "DELETE FROM classroom_class_subjects"},
      {o.lessons, "DELETE FROM class_subjects"},
      {o.lessons, "DELETE FROM class_divisions"},
      {o.lessons, "DELETE FROM lesson_groups"},
      {o.lessons, "DELETE FROM class_parallel_links"},
      {o.classes, "DELETE FROM classes"},
      {o.subjects, "DELETE FROM subjects"},
      {o.teachers, "DELETE FROM teachers"},
      {o.classrooms, "DELETE FROM classrooms"},
      {o.duty_locations, "DELETE FROM duty_locations"},
  };
  for (const auto& [wanted, sql] : steps)
    if (wanted) ORV_CHECK(tx.exec(sql));
  ORV_CHECK(tx.commit());
  return before;
}

}  // namespace orv::new_year
