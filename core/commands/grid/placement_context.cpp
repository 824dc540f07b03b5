/*
 * Fills one in-memory context with what placement checks need, so that they can run without
 * further queries. Rows flow from each_row through small callbacks into the context's maps and
 * sets. The order in read_all matters: the school week comes before the class hours sized by it,
 * lessons before the links attached to them, links and group memberships before the ties built
 * from them, and the version's placements are buffered and recorded last. Around all of it, load
 * holds one read snapshot, and the first failing read ends the whole load with its error.
 */
#include "core/commands/grid/placement_context.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/read_snapshot.h"
#include "core/grid/co_move.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::placement_context {
namespace {

using grid::IdHour;
using grid::PlacementContext;
using grid::PlacementLesson;

// Steps the statement and hands each row to f; the columns are read by position.
template <class F, class... Ps>
Status each_row(db::Connection& conn, std::string_view sql, F&& f, const Ps&... ps) {
  // The SQL text and the bound values stay apart: the statement is prepared from the text, then ps
  // are bound in the order of its placeholders. A query without placeholders passes none.
  ORV_TRY(db::Statement st, conn.prepare_cached(sql));
  ORV_CHECK(st.bind_all(ps...));
  while (true) {
    ORV_TRY(bool has_row, st.step());
    if (!has_row) return {};
    // An error from f stops the stepping at that row and becomes the result of the whole read.
    // What earlier rows put into the context stays there, so a caller must drop the context on
    // failure.
    ORV_CHECK(f(st.row()));
  }
}

template <class T>
Result<T> column(const db::Row& row, int index) {
  // T decides how a null is met: columns that may be null are read as std::optional, the others as
  // the plain type.
  T value{};
  ORV_CHECK(row.get_at(index, value));
  return value;
}

// Reads (id, hour) rows into a set of pairs.
Status read_pairs(db::Connection& conn, std::string_view sql, std::int64_t schedule_id, grid::IdHourSet& into) {
  return each_row(
      conn, sql,
      [&](const db::Row& row) -> Status {
        ORV_TRY(std::int64_t id, column<std::int64_t>(row, 0));
        ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 1));
        // A pair that occurs twice is kept once, as the target is a set.
        into.emplace(id, hour);
        return {};
      },
      schedule_id);
}

// Appends a link's resource to its lesson's list; links of unknown lessons are skipped.
Status read_links(db::Connection& conn, std::string_view sql, PlacementContext& ctx,
                  std::vector<std::int64_t> PlacementLesson::*list) {
  // The member pointer chooses the list, so teachers and classrooms share this code. Resources are
  // appended in row order, which makes the ORDER BY of the statement the order of the list.
  return each_row(conn, sql, [&](const db::Row& row) -> Status {
    ORV_TRY(std::int64_t lesson, column<std::int64_t>(row, 0));
    ORV_TRY(std::int64_t resource, column<std::int64_t>(row, 1));
    if (auto it = ctx.lessons.find(lesson); it != ctx.lessons.end()) (it->second.*list).push_back(resource);
    return {};
  });
}

// A large school has a few hundred lessons: `lessons` starts with room for that many,
// since counting the rows first would cost a statement of its own.
constexpr std::size_t kExpectedLessons = 1024;

Status read_lessons(db::Connection& conn, PlacementContext& ctx) {
  ctx.lessons.reserve(kExpectedLessons);
  // The left join keeps lessons without a group, whose division is then null. A lesson's own
  // weekly hours and pattern win over its subject's: NULL on the lesson and 4 on the subject give
  // 4, while 2 on the lesson and 4 on the subject give 2.
  return each_row(
      conn,
      "SELECT cs.id, cs.class_id, cs.subject_id, cs.group_id, g.division_id,\n                    cs.parallel_link_id,\n                    COALESCE(cs.weekly_hours, s.weekly_hours),\n                    COALESCE(cs.pattern, s.pattern)\n             FROM class_subjects cs\n             JOIN subjects s ON s.id = cs.subject_id\n             LEFT JOIN class_groups g ON g.id = cs.group_id",
      [&](const db::Row& row) -> Status {
        ORV_TRY(std::int64_t id, column<std::int64_t>(row, 0));
        // Filled where it is kept: a lesson is built once, not built and moved.
        auto [entry, fresh] = ctx.lessons.try_emplace(id);
        PlacementLesson& l = entry->second;
        // A repeated id starts again from a blank lesson, so nothing of the earlier row shows
        // through.
        if (!fresh) l = PlacementLesson{};
        ORV_CHECK(row.get_at(1, l.class_id));
        ORV_CHECK(row.get_at(2, l.subject_id));
        ORV_CHECK(row.get_at(3, l.group_id));
        ORV_CHECK(row.get_at(4, l.division_id));
        ORV_CHECK(row.get_at(5, l.parallel_link_id));
        // Still optional after COALESCE, since the lesson and its subject may both hold null; the
        // hours then become 0 and the pattern stays as a new lesson has it.
        ORV_TRY(std::optional<std::int64_t> weekly, column<std::optional<std::int64_t>>(row, 6));
        ORV_TRY(std::optional<std::string> pattern, column<std::optional<std::string>>(row, 7));
        l.weekly_hours = weekly.value_or(0);
        // An unreadable pattern is no pattern; loading goes on.
        if (pattern) l.pattern = parse_pattern(*pattern).value_or(std::vector<std::int64_t>{});
        return {};
      });
}

Status read_class_hours(db::Connection& conn, PlacementContext& ctx) {
  // The rows of one class mostly come together: the list of the previous row is kept.
  std::int64_t last_class = 0;
  // Null until the first row. The test on it is needed because a first class id of 0 would
  // otherwise equal the starting value of last_class and no list would be chosen.
  std::vector<std::int64_t>* last_hours = nullptr;
  ORV_CHECK(each_row(conn, "SELECT class_id, hour FROM class_hours", [&](const db::Row& row) -> Status {
    ORV_TRY(std::int64_t class_id, column<std::int64_t>(row, 0));
    ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 1));
    // The pointer is taken anew whenever the class changes, which is also the one place where the
    // map can grow, so it is not used across an insertion. Rows 7, 7, 9, 7 look up the map three
    // times and still end in two lists.
    if (!last_hours || class_id != last_class) {
      // A class's hours are mostly the school's: its list is sized for them once.
      auto [list, fresh] = ctx.class_hours.try_emplace(class_id);
      // Depends on the school hours being loaded already; before that the size would be 0 and the
      // reservation would do nothing.
      if (fresh) list->second.reserve(ctx.school_hours.size());
      last_class = class_id;
      last_hours = &list->second;
    }
    last_hours->push_back(hour);
    return {};
  }));
  // The rows come in no promised order; mostly they are in order already.
  for (auto& [class_id, hours] : ctx.class_hours)
    if (!std::is_sorted(hours.begin(), hours.end())) std::sort(hours.begin(), hours.end());
  // A class without rows has no entry at all, which differs from an entry with an empty list.
  return {};
}

Status read_blocked_hours(db::Connection& conn, std::int64_t schedule_id, PlacementContext& ctx) {
  return each_row(
      conn,
      "SELECT class_id, subject_id, teacher_id, group_id, hour, kind\n                 FROM schedule_blocked_hours WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        grid::BlockedHourRule rule;
        ORV_CHECK(row.get_at(0, rule.class_id));
        ORV_CHECK(row.get_at(1, rule.subject_id));
        ORV_CHECK(row.get_at(2, rule.teacher_id));
        ORV_CHECK(row.get_at(3, rule.group_id));
        ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 4));
        ORV_TRY(std::int64_t kind, column<std::int64_t>(row, 5));
        // Kind 1 alone makes a rule soft; any other number leaves it hard.
        rule.soft = kind == 1;
        // Grouped by hour, so that a check of one hour finds the rules for it with a single
        // lookup. Several rules may share an hour, and they keep the order in which they were
        // read.
        ctx.blocked_by_hour[hour].push_back(rule);
        return {};
      },
      schedule_id);
}

Status read_settings(db::Connection& conn, std::int64_t schedule_id, PlacementContext& ctx) {
  // A version without a row here never runs the callback, so the context keeps the values it was
  // constructed with.
  ORV_CHECK(each_row(
      conn,
      "SELECT teacher_daily_max_lesson_hour, split_class_same_teacher_lessons,\n                    split_class_lesson_groups, split_two_hour_blocks\n             FROM schedule_global_configs WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        ORV_CHECK(row.get_at(0, ctx.teacher_daily_max_lesson_hour));
        ORV_CHECK(row.get_at(1, ctx.split_class_same_teacher_lessons));
        ORV_CHECK(row.get_at(2, ctx.split_class_lesson_groups));
        return row.get_at(3, ctx.split_two_hour_blocks);
      },
      schedule_id));
  ORV_CHECK(each_row(
      conn,
      "SELECT teacher_id, teacher_daily_max_lesson_hour, split_class_same_teacher_lessons\n             FROM schedule_teacher_configs WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        ORV_TRY(std::int64_t teacher, column<std::int64_t>(row, 0));
        grid::TeacherConfig config;
        ORV_CHECK(row.get_at(1, config.daily_max));
        ORV_CHECK(row.get_at(2, config.split_same_teacher));
        // Should a teacher have more than one row, the last one read stands.
        ctx.teacher_configs.insert_or_assign(teacher, config);
        return {};
      },
      schedule_id));
  ORV_CHECK(each_row(
      conn,
      "SELECT subject_id, split_two_hour_blocks FROM schedule_subject_configs\n             WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        ORV_TRY(std::int64_t subject, column<std::int64_t>(row, 0));
        ORV_TRY(std::optional<bool> flag, column<std::optional<bool>>(row, 1));
        // A null flag is stored as an entry with an empty optional. Code that looks up the subject
        // can tell "a row without a choice" from "no row".
        ctx.subject_configs.insert_or_assign(subject, flag);
        return {};
      },
      schedule_id));
  return each_row(
      conn,
      "SELECT class_id, subject_id, group_id, split_two_hour_blocks\n             FROM schedule_class_subject_configs WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        // The key's positions must follow the selected columns: class, then subject, then group.
        // Swapping two of them would still compile if their types match, and lookups would miss.
        grid::ClassSubjectKey key;
        ORV_CHECK(row.get_at(0, std::get<0>(key)));
        ORV_CHECK(row.get_at(1, std::get<1>(key)));
        ORV_CHECK(row.get_at(2, std::get<2>(key)));
        ORV_TRY(std::optional<bool> flag, column<std::optional<bool>>(row, 3));
        ctx.class_subject_configs.insert_or_assign(key, flag);
        return {};
      },
      schedule_id);
}

Status read_all(db::Connection& conn, std::int64_t schedule_id, PlacementContext& ctx) {
  // Read first, because read_class_hours sizes its lists by this set.
  ORV_CHECK(each_row(conn, "SELECT hour FROM school_hours", [&](const db::Row& row) -> Status {
    ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 0));
    ctx.school_hours.insert(hour);
    return {};
  }));
  ORV_CHECK(read_class_hours(conn, ctx));
  ORV_CHECK(read_lessons(conn, ctx));
  // Needs the lessons in place: read_links drops a link whose lesson is not in the map yet.
  ORV_CHECK(read_links(conn, "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id", ctx,
                       &PlacementLesson::teachers));
  ORV_CHECK(read_links(conn, "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id", ctx,
                       &PlacementLesson::classrooms));
  // A lesson belongs to one group at most in this map, so a second membership row replaces the
  // first.
  ORV_CHECK(each_row(conn, "SELECT class_subject_id, lesson_group_id FROM lesson_group_members",
                     [&](const db::Row& row) -> Status {
                       ORV_TRY(std::int64_t lesson, column<std::int64_t>(row, 0));
                       ORV_TRY(std::int64_t group, column<std::int64_t>(row, 1));
                       ctx.co_groups.insert_or_assign(lesson, group);
                       return {};
                     }));
  // Runs after the lessons, their links and the memberships are loaded, and before a placement is
  // recorded.
  grid::build_lesson_ties(ctx);

  // Placements are recorded once every lesson, link and tie is known.
  std::vector<IdHour> placements;
  // Collected in a plain vector instead of being recorded inside the callback, so that the
  // occupancy indexes can be given their size first.
  ORV_CHECK(each_row(
      conn, "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        ORV_TRY(std::int64_t lesson, column<std::int64_t>(row, 0));
        ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 1));
        placements.emplace_back(lesson, hour);
        return {};
      },
      schedule_id));
  ORV_CHECK(read_pairs(conn, "SELECT class_id, hour FROM schedule_class_locks WHERE schedule_id = ?", schedule_id,
                       ctx.class_locks));
  ORV_CHECK(read_pairs(conn, "SELECT teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?",
                       schedule_id, ctx.teacher_locks));
  ORV_CHECK(read_pairs(conn, "SELECT classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?",
                       schedule_id, ctx.classroom_locks));
  ORV_CHECK(read_blocked_hours(conn, schedule_id, ctx));
  ORV_CHECK(each_row(conn, "SELECT id, group_name FROM subjects", [&](const db::Row& row) -> Status {
    ORV_TRY(std::int64_t subject, column<std::int64_t>(row, 0));
    ORV_TRY(std::optional<std::string> name, column<std::optional<std::string>>(row, 1));
    ctx.subject_group_names.insert_or_assign(subject, validation::trim_optional_owned(std::move(name)));
    return {};
  }));
  ORV_CHECK(each_row(
      conn, "SELECT subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?",
      [&](const db::Row& row) -> Status {
        // A null subject means the hour applies to the whole version: (NULL, 203) goes to
        // no_split_hours, (5, 203) to the list of subject 5.
        ORV_TRY(std::optional<std::int64_t> subject, column<std::optional<std::int64_t>>(row, 0));
        ORV_TRY(std::int64_t hour, column<std::int64_t>(row, 1));
        (subject ? ctx.subject_no_split_hours[*subject] : ctx.no_split_hours).push_back(hour);
        return {};
      },
      schedule_id));
  ORV_CHECK(read_settings(conn, schedule_id, ctx));

  // Sized once, so that they do not rehash as they grow: an occupancy seldom has more
  // entities than there are lessons.
  for (auto* index : {&ctx.class_occupancy, &ctx.teacher_occupancy, &ctx.classroom_occupancy})
    index->reserve(ctx.lessons.size());
  ctx.placed_hours.reserve(ctx.lessons.size());
  // Goes through the same function that replace uses for each new item, so loaded and freshly
  // placed hours enter the context in the same way.
  for (const auto& [lesson, hour] : placements) grid::record_placement(ctx, lesson, hour);
  return {};
}

}  // namespace

Result<grid::PlacementContext> load(db::Connection& conn, std::int64_t schedule_id) {
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(conn));
  PlacementContext ctx;
  // On an error the half-filled context is discarded with this frame and the caller gets the error
  // alone.
  ORV_CHECK(read_all(conn, schedule_id, ctx));
  // The context is handed out after the snapshot has ended without error.
  ORV_CHECK(snapshot.end());
  return ctx;
}

}  // namespace orv::placement_context
