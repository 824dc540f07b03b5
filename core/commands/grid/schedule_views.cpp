/*
 * Builds the timetable of one version as a class, teacher or classroom sees it. The three public
 * getters share one path: a read transaction is opened, the school-wide data is loaded, and
 * build_view adds the entity's own hours, lessons and locks. Free and off cells are laid down
 * first and fill_cells then works the lessons in. What differs between the kinds sits in a set of
 * SQL texts and a few is_class tests. The loaders and build_view also serve callers that bring
 * their own connection and reuse one SchoolData for several views.
 */
#include "core/commands/grid/schedule_views.h"

#include <utility>
#include <vector>

#include "core/grid/fill_cells.h"
#include "core/models/lesson_rows.h"
#include "core/models/schedule_rows.h"

namespace orv::schedule_views {
namespace {

// One teacher or classroom link with the resource it names.
struct ResourceLinkRow {
  std::int64_t class_subject_id;
  // The teacher or classroom, not the row that links it to the class subject.
  std::int64_t id;
  std::string name;
  std::string code;
};
ORV_ROW_RECORD(ResourceLinkRow, class_subject_id, id, name, code)

// The statements that differ between the three views.
struct ViewSql {
  // Takes the version id, then the entity id; the locks statement takes the same two in the same
  // order.
  std::string_view lessons_where;
  std::string_view locks;
  // Takes the entity id alone, since class subjects do not depend on the version.
  std::string_view class_subjects;
};

const ViewSql& view_sql(EntityKind kind) {
  static const ViewSql class_sql{
      "WHERE sa.schedule_id = ? AND cs.class_id = ?",
      "SELECT hour FROM schedule_class_locks WHERE schedule_id = ? AND class_id = ?",
      "SELECT id, class_id, subject_id, group_id, parallel_link_id,\n"
      "weekly_hours, pattern, created_at, updated_at\n"
      "FROM class_subjects WHERE class_id = ? ORDER BY id"};
  // The subquery with IN yields a class subject once even when several link rows name it; a join
  // would repeat the lesson for each link.
  static const ViewSql teacher_sql{
      "WHERE sa.schedule_id = ? AND cs.id IN\n"
      "(SELECT class_subject_id FROM teacher_class_subjects WHERE teacher_id = ?)",
      "SELECT hour FROM schedule_teacher_locks WHERE schedule_id = ? AND teacher_id = ?",
      "SELECT cs.id, cs.class_id, cs.subject_id, cs.group_id, cs.parallel_link_id,\n"
      "cs.weekly_hours, cs.pattern, cs.created_at, cs.updated_at\n"
      "FROM class_subjects cs\n"
      "WHERE cs.id IN\n"
      "(SELECT class_subject_id FROM teacher_class_subjects WHERE teacher_id = ?)\n"
      "ORDER BY cs.id"};
  static const ViewSql classroom_sql{
      "WHERE sa.schedule_id = ? AND cs.id IN\n"
      "(SELECT class_subject_id FROM classroom_class_subjects WHERE classroom_id = ?)",
      "SELECT hour FROM schedule_classroom_locks WHERE schedule_id = ? AND classroom_id = ?",
      "SELECT cs.id, cs.class_id, cs.subject_id, cs.group_id, cs.parallel_link_id,\n"
      "cs.weekly_hours, cs.pattern, cs.created_at, cs.updated_at\n"
      "FROM class_subjects cs\n"
      "WHERE cs.id IN\n"
      "(SELECT class_subject_id FROM classroom_class_subjects WHERE classroom_id = ?)\n"
      "ORDER BY cs.id"};
  switch (kind) {
    case EntityKind::Class: return class_sql;
    case EntityKind::Teacher: return teacher_sql;
    case EntityKind::Classroom: break;
  }
  return classroom_sql;
}

template <class... Ps>
Result<std::set<std::int64_t>> hour_set(db::Connection& conn, std::string_view sql, const Ps&... ps) {
  ORV_TRY(std::vector<std::int64_t> hours, conn.query_all<std::int64_t>(sql, ps...));
  return std::set<std::int64_t>(hours.begin(), hours.end());
}

// Appends to the list of the row's class subject, so the ORDER BY of the statement becomes the
// order within each list. Rows (7, A) and (7, B) give into[7] = {A, B}. A class subject without
// links gets no entry.
Status read_links(db::Connection& conn, std::string_view sql,
                  std::unordered_map<std::int64_t, std::vector<EntityRef>>& into) {
  ORV_TRY(std::vector<ResourceLinkRow> rows, conn.query_all<ResourceLinkRow>(sql));
  for (ResourceLinkRow& row : rows)
    into[row.class_subject_id].push_back(EntityRef{row.id, std::move(row.name), std::move(row.code)});
  return {};
}

}  // namespace

std::optional<EntityKind> parse_entity_kind(std::string_view word) {
  if (word == "class") return EntityKind::Class;
  if (word == "teacher") return EntityKind::Teacher;
  if (word == "classroom") return EntityKind::Classroom;
  return std::nullopt;
}

Result<std::set<std::int64_t>> load_school_hour_set(db::Connection& conn) {
  return hour_set(conn, "SELECT hour FROM school_hours");
}

Result<grid::LessonResources> load_lesson_resources(db::Connection& conn) {
  grid::LessonResources resources;
  ORV_CHECK(read_links(conn,
                       "SELECT tcs.class_subject_id, t.id, t.name, t.code\n"
                       "FROM teacher_class_subjects tcs JOIN teachers t ON t.id = tcs.teacher_id\n"
                       "ORDER BY tcs.id",
                       resources.teachers));
  ORV_CHECK(read_links(conn,
                       "SELECT rcs.class_subject_id, r.id, r.name, r.code\n"
                       "FROM classroom_class_subjects rcs JOIN classrooms r ON r.id = rcs.classroom_id\n"
                       "ORDER BY rcs.id",
                       resources.classrooms));
  return resources;
}

// The three reads are sure to agree with each other only if the caller holds a read transaction on
// conn, as get_view does.
Result<SchoolData> load_school_data(db::Connection& conn) {
  SchoolData school;
  ORV_TRY(school.school_hours, load_school_hour_set(conn));
  ORV_TRY(school.resources, load_lesson_resources(conn));
  ORV_TRY(school.co_groups, co_groups::load_co_groups(conn));
  return school;
}

// The LEFT JOIN keeps lessons that have no group, with a null group name and division. An inner
// join would drop them from the view.
std::string placed_lessons_sql(std::string_view where) {
  std::string sql =
      "SELECT sa.hour,\n"
      "cs.id AS class_subject_id,\n"
      "cs.class_id, c.name AS class_name,\n"
      "cs.subject_id, s.name AS subject_name, s.code AS subject_code,\n"
      "g.name AS group_name, cs.group_id, g.division_id\n"
      "FROM schedule_assignments sa\n"
      "JOIN class_subjects cs ON cs.id = sa.class_subject_id\n"
      "JOIN classes c ON c.id = cs.class_id\n"
      "JOIN subjects s ON s.id = cs.subject_id\n"
      "LEFT JOIN class_groups g ON g.id = cs.group_id\n";
  sql += where;
  return sql;
}

Result<ScheduleView> build_view(db::Connection& conn, const SchoolData& school, EntityKind kind,
                                std::int64_t schedule_id, std::int64_t entity_id) {
  const ViewSql& sql = view_sql(kind);
  const bool is_class = kind == EntityKind::Class;
  // Stays empty for teachers and classrooms, which are bound by the school hours alone.
  std::set<std::int64_t> class_hours;
  if (is_class) {
    ORV_TRY(class_hours, hour_set(conn, "SELECT hour FROM class_hours WHERE class_id = ?", entity_id));
  }
  // Built once per kind: the statement cache keys on the text.
  static const std::string lessons_sql[] = {placed_lessons_sql(view_sql(EntityKind::Class).lessons_where),
                                            placed_lessons_sql(view_sql(EntityKind::Teacher).lessons_where),
                                            placed_lessons_sql(view_sql(EntityKind::Classroom).lessons_where)};
  // The array follows the order of EntityKind, so the kind's number picks its text: Teacher is 1
  // and gets the second one. Reordering either means reordering both.
  ORV_TRY(std::vector<PlacedLessonRow> lessons,
          conn.query_all<PlacedLessonRow>(lessons_sql[static_cast<int>(kind)], schedule_id, entity_id));
  ORV_TRY(std::set<std::int64_t> locks, hour_set(conn, sql.locks, schedule_id, entity_id));

  ScheduleView view;
  auto& cells = view.grid.cells;
  for (std::int64_t hour = 0; hour < kHoursInWeek; ++hour) {
    // For a class the hour must be in both sets. With school hours {0, 1} and class hours {1},
    // hour 0 starts as off and hour 1 as free; a teacher's view starts with both free.
    const bool usable = school.school_hours.contains(hour) && (!is_class || class_hours.contains(hour));
    cells.emplace_hint(cells.end(), hour, usable ? GridCell(cell::Free{}) : GridCell(cell::Off{}));
  }
  // A named constant, so that the conditional below picks between two objects and copies neither
  // map.
  static const co_groups::CoGroupMap no_co_groups;
  grid::fill_cells(cells, std::move(lessons),
                   grid::CellRules{school.school_hours, is_class ? &class_hours : nullptr, locks, school.resources,
                                   is_class, is_class ? no_co_groups : school.co_groups});

  // Not limited to placed lessons: class subjects with no hour in this version are listed as well.
  ORV_TRY(std::vector<ClassSubjectRow> rows, conn.query_all<ClassSubjectRow>(sql.class_subjects, entity_id));
  view.class_subjects.reserve(rows.size());
  for (ClassSubjectRow& row : rows) view.class_subjects.push_back(class_subject_from_row(std::move(row)));
  return view;
}

namespace {

Result<ScheduleView> get_view(db::DbPool& pool, EntityKind kind, std::int64_t schedule_id, std::int64_t entity_id) {
  return read_in_one_state(pool, [&](db::Connection& conn) -> Result<ScheduleView> {
    // Loaded inside the same transaction as the view, so a write between the two cannot pair old
    // resources with new lessons.
    ORV_TRY(const SchoolData school, load_school_data(conn));
    return build_view(conn, school, kind, schedule_id, entity_id);
  });
}

}  // namespace

Result<ScheduleView> get_for_class(db::DbPool& pool, std::int64_t schedule_id, std::int64_t class_id) {
  return get_view(pool, EntityKind::Class, schedule_id, class_id);
}

Result<ScheduleView> get_for_teacher(db::DbPool& pool, std::int64_t schedule_id, std::int64_t teacher_id) {
  return get_view(pool, EntityKind::Teacher, schedule_id, teacher_id);
}

Result<ScheduleView> get_for_classroom(db::DbPool& pool, std::int64_t schedule_id, std::int64_t classroom_id) {
  return get_view(pool, EntityKind::Classroom, schedule_id, classroom_id);
}

}  // namespace orv::schedule_views
