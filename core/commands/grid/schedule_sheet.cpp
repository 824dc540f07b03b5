#include "core/commands/grid/schedule_sheet.h"

#include <fmt/core.h>

#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/codec/integer_key.h"
#include "core/commands/master_data/ordering.h"
#include "core/commands/grid/schedule_views.h"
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

// Everything the rows of one kind are built from, read in one go whatever the number of
// entities: the sheet and the print pages share it.
struct KindData {
  schedule_views::SchoolData school;
  std::vector<EntityRow> entities;
  std::unordered_map<std::int64_t, std::vector<PlacedLessonRow>> lessons_of;
  HoursById locks;
  HoursById class_hours;  // classes only
};

Result<KindData> read_kind_data(db::Connection& conn, std::int64_t schedule_id, EntityKind kind) {
  KindData data;
  ORV_TRY(data.school, schedule_views::load_school_data(conn));
  ORV_TRY(data.entities, load_entities(conn, kind));
  static const std::string all_lessons_sql = schedule_views::placed_lessons_sql("WHERE sa.schedule_id = ?");
  ORV_TRY(std::vector<PlacedLessonRow> lessons, conn.query_all<PlacedLessonRow>(all_lessons_sql, schedule_id));
  const EntityTables t = tables_of(kind);
  ORV_TRY(data.locks,
          load_hours_by_id(conn, fmt::format("SELECT {}, hour FROM {} WHERE schedule_id = ?", t.lock_column, t.lock_table),
                           schedule_id));
  if (kind == EntityKind::Class) {
    ORV_TRY(data.class_hours, load_hours_by_id(conn, "SELECT class_id, hour FROM class_hours"));
  }
  data.lessons_of = lessons_by_entity(std::move(lessons), kind, data.school.resources);
  return data;
}

// The cells of one entity at `hours`: "free" where `usable` says so, else "off", then its
// lessons and locks. `class_hours` as CellRules takes it.
template <class Usable>
std::map<std::int64_t, GridCell> entity_cells(KindData& data, EntityKind kind, std::int64_t entity_id,
                                              const auto& hours, const std::set<std::int64_t>* class_hours,
                                              Usable&& usable) {
  static const std::set<std::int64_t> no_hours;
  static const co_groups::CoGroupMap no_co_groups;
  const bool is_class = kind == EntityKind::Class;
  std::map<std::int64_t, GridCell> cells;
  for (std::int64_t hour : hours)
    cells.emplace_hint(cells.end(), hour, usable(hour) ? GridCell(cell::Free{}) : GridCell(cell::Off{}));
  auto entity_locks = data.locks.find(entity_id);
  std::vector<PlacedLessonRow> entity_lessons;
  if (auto it = data.lessons_of.find(entity_id); it != data.lessons_of.end()) entity_lessons = std::move(it->second);
  grid::fill_cells(cells, std::move(entity_lessons),
                   grid::CellRules{data.school.school_hours, class_hours,
                                   entity_locks == data.locks.end() ? no_hours : entity_locks->second,
                                   data.school.resources, is_class, is_class ? no_co_groups : data.school.co_groups});
  return cells;
}

const std::set<std::int64_t>* class_hours_of(const KindData& data, std::int64_t entity_id) {
  auto it = data.class_hours.find(entity_id);
  return it == data.class_hours.end() ? nullptr : &it->second;
}

Result<ScheduleSheet> read_sheet(db::Connection& conn, std::int64_t schedule_id, EntityKind kind) {
  ORV_TRY(std::optional<std::int64_t> found,
          conn.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", schedule_id));
  if (!found) return AppError::coded(ErrorCode::NotFound);
  ORV_TRY(KindData data, read_kind_data(conn, schedule_id, kind));
  ScheduleSheet sheet{day_headers(data.school.school_hours), {}};
  sheet.rows.reserve(data.entities.size());
  for (EntityRow& entity : data.entities) {
    // Only a class with class hours is restricted to them.
    const std::set<std::int64_t>* own_hours = class_hours_of(data, entity.id);
    auto cells = entity_cells(data, kind, entity.id, data.school.school_hours, own_hours,
                              [&](std::int64_t hour) { return !own_hours || own_hours->contains(hour); });
    sheet.rows.push_back(GridRow{entity.id, std::move(entity.name), std::move(entity.code), std::move(cells)});
  }
  return sheet;
}

// Calls `f(hour, cell)` for every hour code of the week, and for any further hour that
// holds a cell, in ascending order: the page's own cell where it has one, else "free" at
// a usable hour and "off" at the others.
template <class Usable, class F>
void each_week_cell(const std::map<std::int64_t, GridCell>& cells, Usable&& usable, F&& f) {
  static const GridCell free_cell = cell::Free{}, off_cell = cell::Off{};
  auto it = cells.begin();
  for (std::int64_t hour = 0; hour < schedule_views::kHoursInWeek; ++hour) {
    for (; it != cells.end() && it->first < hour; ++it) f(it->first, it->second);
    if (it != cells.end() && it->first == hour) f(hour, (it++)->second);
    else f(hour, usable(hour) ? free_cell : off_cell);
  }
  for (; it != cells.end(); ++it) f(it->first, it->second);
}

// Each page is the view of its entity, built from the reads of the whole kind: `head`
// gets the version's name and the days, then `page` each page in order as soon as it is
// built, so that a print of hundreds of pages need hold one page's cells at a time. A
// page holds only the cells of its lessons and locked hours, with the test of a usable
// hour for the rest of its week (see each_week_cell): a week is 700 hour codes.
template <class Head, class Page>
Status each_print_page(db::Connection& conn, std::int64_t schedule_id, const std::string& entity_type, Head&& head,
                       Page&& page) {
  ORV_TRY(std::optional<std::string> name,
          conn.query_optional<std::string>("SELECT name FROM schedules WHERE id = ?", schedule_id));
  if (!name) return AppError::coded(ErrorCode::NotFound);
  const std::optional<EntityKind> kind = schedule_views::parse_entity_kind(entity_type);
  if (!kind) return AppError::coded(ErrorCode::ValidationFailed);
  ORV_TRY(KindData data, read_kind_data(conn, schedule_id, *kind));
  const bool is_class = *kind == EntityKind::Class;
  head(std::move(*name), day_headers(data.school.school_hours), data.entities.size());
  static const std::set<std::int64_t> no_hours;
  for (EntityRow& entity : data.entities) {
    // A class's view is held to its class hours; a class without them is all "off".
    const std::set<std::int64_t>* own_hours = nullptr;
    if (is_class) own_hours = class_hours_of(data, entity.id) ? class_hours_of(data, entity.id) : &no_hours;
    auto usable = [&](std::int64_t hour) {
      return data.school.school_hours.contains(hour) && (!own_hours || own_hours->contains(hour));
    };
    // Only a locked hour of the week can turn into "locked_empty"; lessons add their own.
    std::vector<std::int64_t> locked;
    if (auto it = data.locks.find(entity.id); it != data.locks.end())
      for (std::int64_t hour : it->second)
        if (hour >= 0 && hour < schedule_views::kHoursInWeek) locked.push_back(hour);
    auto cells = entity_cells(data, *kind, entity.id, locked, own_hours, usable);
    page(GridRow{entity.id, std::move(entity.name), std::move(entity.code), std::move(cells)}, usable);
  }
  return {};
}

// The fields of PrintData and of each page in their order, the pages written one by one.
Result<codec::Written<PrintData>> write_print_data(db::Connection& conn, std::int64_t schedule_id,
                                                   const std::string& entity_type) {
  std::string out;
  std::size_t pages = 0, written = 0, start = 0;
  ORV_CHECK(each_print_page(
      conn, schedule_id, entity_type,
      [&](std::string name, std::vector<DayHeader> days, std::size_t count) {
        out = R"({"schedule_name":)";
        codec::append_compact(name, out);
        out += R"(,"days":)";
        codec::append_compact(days, out);
        out += R"(,"entities":[)";
        start = out.size();
        pages = count;
      },
      [&](const GridRow& row, const auto& usable) {
        out += written ? R"(,{"id":)" : R"({"id":)";
        codec::append_json_integer(row.id, out);
        out += R"(,"name":)";
        codec::append_json_string(row.name, out);
        out += R"(,"code":)";
        codec::append_json_string(row.code, out);
        out += R"(,"cells":{)";
        bool first = true;
        each_week_cell(row.cells, usable, [&](std::int64_t hour, const GridCell& cell) {
          codec::append_integer_key(hour, first, out);
          first = false;
          codec::append_compact(cell, out);
        });
        out += "}}";
        codec::reserve_for_rest(out, start, ++written, pages);
      }));
  out += "]}";
  return codec::Written<PrintData>{std::move(out)};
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

Result<codec::Written<PrintData>> get_print_data(db::DbPool& pool, std::int64_t schedule_id,
                                                 const std::string& entity_type) {
  return schedule_views::read_in_one_state(
      pool, [&](db::Connection& conn) { return write_print_data(conn, schedule_id, entity_type); });
}

Result<PrintData> read_print_data(db::DbPool& pool, std::int64_t schedule_id, const std::string& entity_type) {
  return schedule_views::read_in_one_state(pool, [&](db::Connection& conn) -> Result<PrintData> {
    PrintData print;
    ORV_CHECK(each_print_page(
        conn, schedule_id, entity_type,
        [&](std::string name, std::vector<DayHeader> days, std::size_t count) {
          print.schedule_name = std::move(name);
          print.days = std::move(days);
          print.entities.reserve(count);
        },
        [&](GridRow row, const auto& usable) {
          std::map<std::int64_t, GridCell> week;
          each_week_cell(row.cells, usable,
                         [&](std::int64_t hour, const GridCell& cell) { week.emplace_hint(week.end(), hour, cell); });
          row.cells = std::move(week);
          print.entities.push_back(std::move(row));
        }));
    return print;
  });
}

}  // namespace orv::schedule_sheet
