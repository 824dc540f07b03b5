#pragma once
// The placed timetable of one version seen by one class, teacher or classroom: a cell for
// every hour code 0..699 and the lessons that concern the entity. Read-only.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/commands/lessons/co_groups.h"
#include "core/db/pool.h"
#include "core/db/read_snapshot.h"
#include "core/grid/cells.h"
#include "core/models/grid.h"

namespace orv::schedule_views {

enum class EntityKind { Class, Teacher, Classroom };

// Every view has a cell for each hour code 0..699.
inline constexpr std::int64_t kHoursInWeek = 700;

// "class", "teacher" or "classroom", byte for byte; anything else is no kind.
std::optional<EntityKind> parse_entity_kind(std::string_view word);

// What every view of one state of the database reads whole, whichever entity it shows.
struct SchoolData {
  std::set<std::int64_t> school_hours;
  grid::LessonResources resources;
  co_groups::CoGroupMap co_groups;
};

Result<std::set<std::int64_t>> load_school_hour_set(db::Connection& conn);
Result<grid::LessonResources> load_lesson_resources(db::Connection& conn);
Result<SchoolData> load_school_data(db::Connection& conn);

// The statement of the placed lessons with their names, followed by `where`.
std::string placed_lessons_sql(std::string_view where);

// The view of one entity from school data read in the same transaction. No id is
// checked: an unknown version shows nothing placed, an unknown class is all "off".
Result<ScheduleView> build_view(db::Connection& conn, const SchoolData& school, EntityKind kind,
                                std::int64_t schedule_id, std::int64_t entity_id);

// Runs f(conn) in one read transaction on a pooled connection, so that all its reads see
// one state of the database.
template <class F>
auto read_in_one_state(db::DbPool& pool, F&& f) -> decltype(f(std::declval<db::Connection&>())) {
  ORV_TRY(db::PooledConn pooled, pool.acquire());
  db::Connection& conn = pooled.connection();
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(conn));
  auto result = f(conn);
  if (!result.ok()) return result;
  ORV_CHECK(snapshot.end());
  return result;
}

Result<ScheduleView> get_for_class(db::DbPool& pool, std::int64_t schedule_id, std::int64_t class_id);
Result<ScheduleView> get_for_teacher(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id);
Result<ScheduleView> get_for_classroom(db::DbPool& pool, std::int64_t schedule_id, std::int64_t classroom_id);

}  // namespace orv::schedule_views
