#include "core/commands/schedule_sheet.h"

#include <fmt/core.h>

#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/commands/ordering.h"
#include "core/commands/schedule_views.h"
#include "core/grid/fill_cells.h"

namespace orv::schedule_sheet {
namespace {

using schedule_views::EntityKind;

struct EntityTables {
  std::string_view table;
  std::string_view lock_table;
  std::string_view lock_column;
  std::string_view code_column;  // classes have no code: their name stands for it
};

EntityTables tables_of(EntityKind kind) {
  switch (kind) {
    case EntityKind::Class: return {"classes", "schedule_class_locks", "class_id", "name"};
    case EntityKind::Teacher: return {"teachers", "schedule_teacher_locks", "teacher_id", "code"};
    case EntityKind::Classroom: break;
  }
  return {"classrooms", "schedule_classroom_locks", "classroom_id", "code"};
}

struct EntityRow {
  std::int64_t id;
  std::string name;
  std::string code;
};
ORV_ROW_RECORD(EntityRow, id, name, code)

using IdHour = std::tuple<std::int64_t, std::int64_t>;  // read by position

using HoursById = std::unordered_map<std::int64_t, std::set<std::int64_t>>;

Result<std::vector<EntityRow>> load_entities(db::Connection& conn, EntityKind kind) {
  const EntityTables t = tables_of(kind);
  const std::string sql =
      fmt::format("SELECT id, name, {} AS code FROM {} ORDER BY {}", t.code_column, t.table, ordering::entity_order(t.table));
  return conn.query_all<EntityRow>(sql);
}

Result<HoursById> load_hours_by_id(db::Connection& conn, const std::string& sql, auto... params) {
  ORV_TRY(std::vector<IdHour> rows, conn.query_all<IdHour>(sql, params...));
  HoursById by_id;
  for (const auto& [id, hour] : rows) by_id[id].insert(hour);
  return by_id;
}

// Each lesson under every entity of the kind it concerns, in statement order.
std::unordered_map<std::int64_t, std::vector<PlacedLessonRow>> lessons_by_entity(
    std::vector<PlacedLessonRow> lessons, EntityKind kind, const grid::LessonResources& resources) {
  std::unordered_map<std::int64_t, std::vector<PlacedLessonRow>> by_entity;
  if (kind == EntityKind::Class) {
    for (PlacedLessonRow& lesson : lessons) by_entity[lesson.class_id].push_back(std::move(lesson));
    return by_entity;
  }
  const auto& links = kind == EntityKind::Teacher ? resources.teachers : resources.classrooms;
  for (const PlacedLessonRow& lesson : lessons) {
    auto it = links.find(lesson.class_subject_id);
    if (it == links.end()) continue;
    for (const EntityRef& entity : it->second) by_entity[entity.id].push_back(lesson);
  }
  return by_entity;
}

Result<ScheduleSheet> read_sheet(db::Connection& conn, std::int64_t schedule_id, EntityKind kind) {
  ORV_TRY(std::optional<std::int64_t> found,
          conn.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", schedule_id));
  if (!found) return AppError::coded(ErrorCode::NotFound);
  ORV_TRY(const schedule_views::SchoolData school, schedule_views::load_school_data(conn));
  ORV_TRY(std::vector<EntityRow> entities, load_entities(conn, kind));
  static const std::string all_lessons_sql = schedule_views::placed_lessons_sql("WHERE sa.schedule_id = ?");
  ORV_TRY(std::vector<PlacedLessonRow> lessons, conn.query_all<PlacedLessonRow>(all_lessons_sql, schedule_id));
  const EntityTables t = tables_of(kind);
  ORV_TRY(const HoursById locks,
          load_hours_by_id(conn, fmt::format("SELECT {}, hour FROM {} WHERE schedule_id = ?", t.lock_column, t.lock_table),
                           schedule_id));
  HoursById class_hours;
  if (kind == EntityKind::Class) {
    ORV_TRY(class_hours, load_hours_by_id(conn, "SELECT class_id, hour FROM class_hours"));
  }
  auto lessons_of = lessons_by_entity(std::move(lessons), kind, school.resources);

  static const std::set<std::int64_t> no_hours;
  static const co_groups::CoGroupMap no_co_groups;
  const bool is_class = kind == EntityKind::Class;
  ScheduleSheet sheet{day_headers(school.school_hours), {}};
  sheet.rows.reserve(entities.size());
  for (EntityRow& entity : entities) {
    // Only a class with class hours is restricted to them.
    const std::set<std::int64_t>* own_hours = nullptr;
    if (auto it = class_hours.find(entity.id); it != class_hours.end()) own_hours = &it->second;
    GridRow row{entity.id, std::move(entity.name), std::move(entity.code), {}};
    for (std::int64_t hour : school.school_hours) {
      const bool usable = !own_hours || own_hours->contains(hour);
      row.cells.emplace_hint(row.cells.end(), hour, usable ? GridCell(cell::Free{}) : GridCell(cell::Off{}));
    }
    auto entity_locks = locks.find(entity.id);
    std::vector<PlacedLessonRow> entity_lessons;
    if (auto it = lessons_of.find(entity.id); it != lessons_of.end()) entity_lessons = std::move(it->second);
    grid::fill_cells(row.cells, std::move(entity_lessons),
                     grid::CellRules{school.school_hours, own_hours,
                                     entity_locks == locks.end() ? no_hours : entity_locks->second, school.resources,
                                     is_class, is_class ? no_co_groups : school.co_groups});
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

Result<PrintData> read_print_data(db::Connection& conn, std::int64_t schedule_id, const std::string& entity_type) {
  ORV_TRY(std::optional<std::string> name,
          conn.query_optional<std::string>("SELECT name FROM schedules WHERE id = ?", schedule_id));
  if (!name) return AppError::coded(ErrorCode::NotFound);
  ORV_TRY(const schedule_views::SchoolData school, schedule_views::load_school_data(conn));
  const std::optional<EntityKind> kind = schedule_views::parse_entity_kind(entity_type);
  if (!kind) return AppError::coded(ErrorCode::ValidationFailed);
  ORV_TRY(std::vector<EntityRow> entities, load_entities(conn, *kind));
  PrintData data{std::move(*name), day_headers(school.school_hours), {}};
  data.entities.reserve(entities.size());
  for (EntityRow& entity : entities) {
    ORV_TRY(ScheduleView view, schedule_views::build_view(conn, school, *kind, schedule_id, entity.id));
    data.entities.push_back(
        GridRow{entity.id, std::move(entity.name), std::move(entity.code), std::move(view.grid.cells)});
  }
  return data;
}

}  // namespace

std::vector<DayHeader> day_headers(const std::set<std::int64_t>& school_hours) {
  std::vector<DayHeader> days;
  // The set is ascending, so days and their periods come in order and without repeats.
  for (std::int64_t hour : school_hours) {
    if (days.empty() || days.back().day != hour / 100) days.push_back(DayHeader{hour / 100, {}});
    days.back().periods.push_back(hour % 100);
  }
  return days;
}

Result<ScheduleSheet> get_sheet(db::DbPool& pool, std::int64_t schedule_id, const std::string& entity_type) {
  const std::optional<EntityKind> kind = schedule_views::parse_entity_kind(entity_type);
  if (!kind) return AppError::coded(ErrorCode::ValidationFailed, "entity_type");
  return schedule_views::read_in_one_state(
      pool, [&](db::Connection& conn) { return read_sheet(conn, schedule_id, *kind); });
}

Result<PrintData> get_print_data(db::DbPool& pool, std::int64_t schedule_id, const std::string& entity_type) {
  return schedule_views::read_in_one_state(
      pool, [&](db::Connection& conn) { return read_print_data(conn, schedule_id, entity_type); });
}

}  // namespace orv::schedule_sheet
