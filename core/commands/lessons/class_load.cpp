/*
 * Works out how many weekly hours a class needs and refuses a write that takes them past its class
 * hours. SQL sums the whole-class lessons, while group lessons are read as rows, matched in memory
 * with their teacher and classroom links and tallied per division; the largest tally of each
 * division is then added to the sum. The checks read through the caller's write transaction, so
 * they belong after its writes and before its commit. Once a check has refused, that transaction
 * is already rolled back and the caller can do nothing but return the error.
 */
#include "core/commands/lessons/class_load.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orv::class_load {
namespace {

// One group lesson as tallied; the hours are the effective ones, the lesson's own override or else
// its subject's hours.
struct GroupLesson {
  std::int64_t id;
  std::int64_t division_id;
  std::int64_t group_id;
  std::int64_t hours;
  std::optional<std::int64_t> lesson_group_id;
};

struct LessonResources {
  std::vector<std::int64_t> teachers;
  std::vector<std::int64_t> classrooms;
};

// Hours summed per group, teacher and classroom id within one division. An id starts at zero when
// it is first added to.
struct DivisionTallies {
  std::unordered_map<std::int64_t, std::int64_t> by_group, by_teacher, by_classroom;
};

// (division, unit, resource): a teacher or classroom counted once per teaching unit.
struct Counted {
  // The unit is the lesson group id for a co-taught lesson and the negated lesson id for any
  // other.
  std::int64_t division, unit, resource;
  bool operator==(const Counted&) const = default;
};
struct CountedHash {
  std::size_t operator()(const Counted& c) const {
    std::size_t h = std::hash<std::int64_t>()(c.division);
    h = h * 1000003u ^ std::hash<std::int64_t>()(c.unit);
    return h * 1000003u ^ std::hash<std::int64_t>()(c.resource);
  }
};

using LinkTable = std::unordered_map<std::int64_t, LessonResources>;

// Column and table are pasted into the SQL text, so they must be fixed names from the code; the
// class id is bound. The member pointer picks the list to fill, which lets the teacher and
// classroom reads build up the same table, keyed by lesson id.
Status read_links(db::Connection& conn, std::int64_t class_id, std::string_view column, std::string_view table,
                  std::vector<std::int64_t> LessonResources::*list, LinkTable& links) {
  const std::string sql = fmt::format(
      "SELECT l.class_subject_id, l.{}\n"
      "FROM {} l JOIN class_subjects cs ON cs.id = l.class_subject_id\n"
      "WHERE cs.class_id = ? AND cs.group_id IS NOT NULL",
      column, table);
  ORV_TRY(auto rows, (conn.query_all<std::tuple<std::int64_t, std::int64_t>>(sql, class_id)));
  for (const auto& [lesson, resource] : rows) (links[lesson].*list).push_back(resource);
  return {};
}

// Adds the lesson's hours to each resource, unless the same teaching unit has already brought
// hours to it in this division. Lessons 11 and 12 of lesson group 4, 3 hours each with teacher 7,
// both give the key (division, 4, 7), so the teacher gets 3 hours. Outside a lesson group their
// units are -11 and -12 and the teacher gets 6.
void tally(std::unordered_map<std::int64_t, std::int64_t>& t, std::unordered_set<Counted, CountedHash>& counted,
           const GroupLesson& g, std::int64_t unit, const std::vector<std::int64_t>& resources) {
  for (std::int64_t r : resources)
    if (counted.insert(Counted{g.division_id, unit, r}).second) t[r] += g.hours;
}

// Zero for an empty tally, so a division without teachers or classrooms is measured by its groups
// alone.
std::int64_t largest(const std::unordered_map<std::int64_t, std::int64_t>& t) {
  std::int64_t m = 0;
  for (const auto& [key, hours] : t) m = std::max(m, hours);
  return m;
}

}  // namespace

Result<std::int64_t> class_weekly_hours_load(db::Connection& conn, std::int64_t class_id) {
  // The inner COALESCE prefers the lesson's override; the outer one turns the NULL that SUM gives
  // over no rows into 0.
  ORV_TRY(std::int64_t whole, conn.query_scalar<std::int64_t>(
                                  "SELECT COALESCE(SUM(COALESCE(cs.weekly_hours, s.weekly_hours)), 0)\n"
                                  "FROM class_subjects cs JOIN subjects s ON s.id = cs.subject_id\n"
                                  "WHERE cs.class_id = ? AND cs.group_id IS NULL",
                                  class_id));
  // By lesson id: when members of one lesson group disagree on their hours, the first
  // member's hours are counted for a shared teacher, and that should not be left to the
  // query plan.
  using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::optional<std::int64_t>>;
  ORV_TRY(std::vector<Row> rows,
          conn.query_all<Row>("SELECT cs.id, g.division_id, cs.group_id, COALESCE(cs.weekly_hours, s.weekly_hours),\n"
                              "(SELECT m.lesson_group_id FROM lesson_group_members m\n"
                              " WHERE m.class_subject_id = cs.id)\n"
                              "FROM class_subjects cs\n"
                              "JOIN class_groups g ON g.id = cs.group_id\n"
                              "JOIN subjects s ON s.id = cs.subject_id\n"
                              "WHERE cs.class_id = ? ORDER BY cs.id",
                              class_id));
  if (rows.empty()) return whole;

  LinkTable links;
  ORV_CHECK(read_links(conn, class_id, "teacher_id", "teacher_class_subjects", &LessonResources::teachers, links));
  ORV_CHECK(read_links(conn, class_id, "classroom_id", "classroom_class_subjects", &LessonResources::classrooms,
                       links));

  std::unordered_map<std::int64_t, DivisionTallies> divisions;
  // Teachers and classrooms need separate sets, because a teacher and a classroom may have the
  // same id and the key does not tell the kinds apart.
  std::unordered_set<Counted, CountedHash> counted_teachers, counted_classrooms;
  for (const auto& [id, division_id, group_id, hours, lesson_group_id] : rows) {
    GroupLesson g{id, division_id, group_id, hours, lesson_group_id};
    DivisionTallies& d = divisions[g.division_id];
    // Group hours are added for every lesson, before the links are looked up, so a lesson with no
    // teacher and no classroom still counts for its group.
    d.by_group[g.group_id] += g.hours;
    // Lesson group ids are positive and lesson ids are negated, so the two never meet.
    const std::int64_t unit = g.lesson_group_id ? *g.lesson_group_id : -g.id;
    auto found = links.find(g.id);
    if (found == links.end()) continue;
    tally(d.by_teacher, counted_teachers, g, unit, found->second.teachers);
    tally(d.by_classroom, counted_classrooms, g, unit, found->second.classrooms);
  }
  std::int64_t load = whole;
  // Divisions add up, while inside one only the busiest tally counts. With 20 whole-class hours
  // and a division whose largest group has 6, teacher 8 and classroom 5, the load is 20 + 8 = 28.
  for (const auto& [division, d] : divisions)
    load += std::max({largest(d.by_group), largest(d.by_teacher), largest(d.by_classroom)});
  return load;
}

Result<std::int64_t> class_capacity(db::Connection& conn, std::int64_t class_id) {
  return conn.query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_hours WHERE class_id = ?", class_id);
}

Status check_class_fits(db::DbPool& pool, db::WriteTx& tx, std::int64_t class_id) {
  ORV_TRY(std::int64_t capacity, class_capacity(tx, class_id));
  ORV_TRY(std::int64_t load, class_weekly_hours_load(tx, class_id));
  if (load <= capacity) return {};
  // The committed load can only be read once this transaction's writes are gone.
  ORV_CHECK(tx.rollback());
  ORV_TRY(db::PooledConn conn, pool.acquire());
  ORV_TRY(std::int64_t assigned, class_weekly_hours_load(conn, class_id));
  ORV_TRY(std::optional<std::string> name,
          conn.query_optional<std::string>("SELECT name FROM classes WHERE id = ?", class_id));
  Json details = Json::object();  // keys in byte order, as the interface expects
  details["assigned"] = assigned;
  details["capacity"] = capacity;
  // The name is read after the rollback, so a class without a committed row gives an empty text
  // here, not an error.
  details["class_name"] = name.value_or("");
  details["load"] = load;
  return AppError::coded(ErrorCode::ClassHoursExceeded, std::nullopt, std::move(details));
}

Status check_lesson_classes_fit(db::DbPool& pool, db::WriteTx& tx, const std::vector<std::int64_t>& lesson_ids) {
  std::vector<std::int64_t> classes;
  for (std::int64_t lesson : lesson_ids) {
    ORV_TRY(std::optional<std::int64_t> class_id,
            tx.query_optional<std::int64_t>("SELECT class_id FROM class_subjects WHERE id = ?", lesson));
    if (class_id && std::find(classes.begin(), classes.end(), *class_id) == classes.end()) classes.push_back(*class_id);
  }
  // The classes are gathered before the first check, because a refusal rolls the transaction back.
  // The first class that does not fit ends the loop, and later ones are not looked at.
  for (std::int64_t class_id : classes) ORV_CHECK(check_class_fits(pool, tx, class_id));
  return {};
}

}  // namespace orv::class_load
