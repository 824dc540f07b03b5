/*
 * Copies the lessons of one class to a list of target classes in a single immediate write
 * transaction. Each target gets the whole-class lessons first, then the divisions with their
 * groups, group lessons and parallel links, and last the teacher and classroom links, which are
 * matched against the lesson rows the target holds by then. One copier serves all targets and adds
 * up their counts in its result. The class load is checked after each target and the commit
 * follows the last one, so the copy reaches every target or none.
 */
#include "core/commands/lessons/lesson_copy.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/commands/lessons/class_load.h"
#include "core/commands/master_data/master_writes.h"

namespace orv::lesson_copy {
namespace {

// Names of divisions and groups compare byte for byte: the columns declare no collation.
constexpr std::string_view kTargetSubjects = "(SELECT subject_id FROM class_subjects WHERE class_id = ?)";

// Needs no database, so it runs before the write transaction is opened. A repeated target would be
// copied to twice and counted twice, and the source as its own target would be matched with its
// own lessons.
Status check_targets(const CopyClassSubjectsInput& in) {
  const auto& targets = in.target_class_ids;
  auto refuse = [] { return AppError::coded(ErrorCode::ValidationFailed, "target_class_ids"); };
  if (targets.empty()) return refuse();
  if (std::find(targets.begin(), targets.end(), in.source_class_id) != targets.end()) return refuse();
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t t : targets)
    if (!seen.insert(t).second) return refuse();
  return {};
}

Status expect_class(db::WriteTx& tx, std::int64_t class_id) {
  ORV_TRY(std::optional<std::int64_t> found,
          tx.query_optional<std::int64_t>("SELECT id FROM classes WHERE id = ?", class_id));
  if (!found) return AppError::coded(ErrorCode::NotFound);
  return {};
}

// Teacher or classroom links of the source's lessons onto the matching target lessons
// that have none of that kind: whole-class by subject, group lessons by subject, group
// name and division name. SQLite computes the whole selection before the first insert,
// since it reads the table it writes.
std::string link_copy_sql(std::string_view table, std::string_view column, std::string_view alias) {
  // The target's id is bound first and the source's second, in the order of the placeholders.
  // Since the NOT IN is settled before any row is written, a source lesson with teachers 3 and 8
  // hands over both; the first does not shut out the second.
  return fmt::format(
      "INSERT INTO {0} ({1}, class_subject_id)\n"
      "SELECT {2}.{1}, tgt.id\n"
      "FROM class_subjects src\n"
      "JOIN {0} {2} ON {2}.class_subject_id = src.id\n"
      "JOIN class_subjects tgt ON tgt.class_id = ? AND tgt.subject_id = src.subject_id\n"
      "WHERE src.class_id = ?\n"
      "AND ((src.group_id IS NULL AND tgt.group_id IS NULL)\n"
      "  OR (src.group_id IS NOT NULL AND tgt.group_id IN (\n"
      "    SELECT tg.id FROM class_groups tg JOIN class_divisions td ON td.id = tg.division_id,\n"
      "      class_groups sg JOIN class_divisions sd ON sd.id = sg.division_id\n"
      "    WHERE sg.id = src.group_id AND td.class_id = tgt.class_id\n"
      "      AND tg.name = sg.name AND td.name = sd.name)))\n"
      "AND tgt.id NOT IN (SELECT class_subject_id FROM {0})\n"
      "ORDER BY {2}.id",
      table, column, alias);
}

// Holds the transaction and the input by reference, so it must not outlive either. The result runs
// on from one target to the next.
struct Copier {
  db::WriteTx& tx;
  const CopyClassSubjectsInput& in;
  CopyClassSubjectsResult result;
  // Whole-class lessons of the source, counted once for all targets; the copying leaves the
  // source's rows as they are.
  std::int64_t source_whole_count = 0;

  Status copy_to(std::int64_t target) {
    // Taken before anything is copied, so that group lessons are judged by what the target had at
    // the start. If the source teaches subject 5 both to the whole class and in groups, a later
    // read would find the new whole-class row and skip the group lessons.
    ORV_TRY(std::vector<std::int64_t> subject_list,
            tx.query_all<std::int64_t>("SELECT subject_id FROM class_subjects WHERE class_id = ?", target));
    const std::unordered_set<std::int64_t> subjects(subject_list.begin(), subject_list.end());

    static const std::string whole_sql = fmt::format(
        "INSERT INTO class_subjects (class_id, subject_id, weekly_hours, pattern)\n"
        "SELECT ?, cs.subject_id, cs.weekly_hours, cs.pattern FROM class_subjects cs\n"
        "WHERE cs.class_id = ? AND cs.group_id IS NULL AND cs.subject_id NOT IN {}\n"
        "ORDER BY cs.id",
        kTargetSubjects);
    // The target is bound twice, as the class of the new rows and again in the subquery of
    // subjects it already has. That subquery does not look at groups, so a subject the target
    // teaches only in groups is left out too.
    ORV_TRY(std::int64_t inserted, tx.exec(whole_sql, target, in.source_class_id, target));
    result.added += inserted;
    // What was not inserted was skipped: of 12 whole-class lessons with 9 inserted, 3 are added to
    // the count.
    result.skipped += source_whole_count - inserted;

    using Named = std::tuple<std::int64_t, std::string>;
    ORV_TRY(std::vector<Named> divisions,
            tx.query_all<Named>("SELECT id, name FROM class_divisions WHERE class_id = ? ORDER BY id",
                                in.source_class_id));
    // Made anew for each target; a map kept across targets would lead parallel links to the copies
    // in an earlier class.
    std::unordered_map<std::int64_t, std::int64_t> lesson_map;  // source group lesson -> its copy
    for (const auto& [division, name] : divisions) ORV_CHECK(copy_division(target, division, name, subjects, lesson_map));

    // Runs after all lessons are in place. It also fills lessons the target had before, when they
    // match and have no teacher yet; the same holds for classrooms below.
    if (in.copy_teachers) {
      static const std::string sql = link_copy_sql("teacher_class_subjects", "teacher_id", "src_t");
      ORV_TRY(std::int64_t n, tx.exec(sql, target, in.source_class_id));
      result.teachers_set += n;
    }
    if (in.copy_classrooms) {
      static const std::string sql = link_copy_sql("classroom_class_subjects", "classroom_id", "src_c");
      ORV_TRY(std::int64_t n, tx.exec(sql, target, in.source_class_id));
      result.classrooms_set += n;
    }
    return {};
  }

  // Copies one division with its groups and group lessons, and records each copied lesson in the
  // map from which the links are rebuilt.
  Status copy_division(std::int64_t target, std::int64_t division, const std::string& name,
                       const std::unordered_set<std::int64_t>& subjects,
                       std::unordered_map<std::int64_t, std::int64_t>& lesson_map) {
    ORV_TRY(std::optional<std::int64_t> existing,
            tx.query_optional<std::int64_t>("SELECT id FROM class_divisions WHERE class_id = ? AND name = ?", target,
                                            name));
    // A division of the same name is left as it is, not merged: no group or lesson is added to it,
    // and all lessons of the source division count as skipped.
    if (existing) {
      ORV_TRY(std::int64_t lessons, tx.query_scalar<std::int64_t>(
                                        "SELECT COUNT(*) FROM class_subjects cs\n"
                                        "JOIN class_groups g ON g.id = cs.group_id WHERE g.division_id = ?",
                                        division));
      result.skipped += lessons;
      ++result.divisions_skipped;
      return {};
    }
    ORV_TRY(std::int64_t new_division, master::insert_returning_id(
                                           tx, "INSERT INTO class_divisions (class_id, name) VALUES (?, ?) RETURNING id",
                                           target, name));
    ++result.divisions_added;
    using Named = std::tuple<std::int64_t, std::string>;
    ORV_TRY(std::vector<Named> groups,
            tx.query_all<Named>("SELECT id, name FROM class_groups WHERE division_id = ? ORDER BY id", division));
    // A group is created even when all its lessons are then skipped, so the new division has the
    // same groups as the source.
    for (const auto& [group, group_name] : groups) {
      ORV_TRY(std::int64_t new_group, master::insert_returning_id(
                                          tx, "INSERT INTO class_groups (division_id, name) VALUES (?, ?) RETURNING id",
                                          new_division, group_name));
      using Lesson = std::tuple<std::int64_t, std::int64_t>;
      ORV_TRY(std::vector<Lesson> lessons,
              tx.query_all<Lesson>("SELECT id, subject_id FROM class_subjects WHERE group_id = ? ORDER BY id", group));
      for (const auto& [lesson, subject] : lessons) {
        if (subjects.contains(subject)) {
          ++result.skipped;
          continue;
        }
        // Hours and pattern are taken from the source row as stored, so a lesson without an
        // override stays without one. The parallel link is left out, as it belongs to the source
        // division.
        ORV_TRY(std::int64_t copy,
                master::insert_returning_id(
                    tx,
                    "INSERT INTO class_subjects (class_id, subject_id, group_id, weekly_hours, pattern)\n"
                    "SELECT ?, ?, ?, weekly_hours, pattern FROM class_subjects WHERE id = ? RETURNING id",
                    target, subject, new_group, lesson));
        lesson_map[lesson] = copy;
        ++result.added;
      }
    }
    // Waits until every group is done, because the members of a link sit in different groups.
    return copy_links(division, new_division, lesson_map);
  }

  // A source link is made again among its copied members, when two or more were copied.
  Status copy_links(std::int64_t division, std::int64_t new_division,
                    const std::unordered_map<std::int64_t, std::int64_t>& lesson_map) {
    using LinkRow = std::tuple<std::int64_t, std::int64_t>;
    ORV_TRY(std::vector<LinkRow> links,
            tx.query_all<LinkRow>("SELECT DISTINCT cs.parallel_link_id, l.division_id FROM class_subjects cs\n"
                                  "JOIN class_groups g ON g.id = cs.group_id\n"
                                  "JOIN class_parallel_links l ON l.id = cs.parallel_link_id\n"
                                  "WHERE g.division_id = ? AND cs.parallel_link_id IS NOT NULL\n"
                                  "ORDER BY cs.parallel_link_id",
                                  division));
    for (const auto& [link, link_division] : links) {
      ORV_TRY(std::vector<std::int64_t> members,
              tx.query_all<std::int64_t>("SELECT id FROM class_subjects WHERE parallel_link_id = ? ORDER BY id", link));
      // A member whose subject the target already had is missing from the map and drops out here.
      std::vector<std::int64_t> copies;
      for (std::int64_t m : members)
        if (auto it = lesson_map.find(m); it != lesson_map.end()) copies.push_back(it->second);
      // Of a link between lessons 21, 22 and 23 with 22 skipped, the copies of 21 and 23 are
      // linked. With 23 skipped as well, no link is made, since a single lesson has nothing to run
      // parallel to.
      if (copies.size() < 2) continue;
      ORV_TRY(std::int64_t new_link, master::insert_returning_id(
                                         tx, "INSERT INTO class_parallel_links (division_id) VALUES (?) RETURNING id",
                                         new_division));
      for (std::int64_t c : copies)
        ORV_CHECK(tx.exec("UPDATE class_subjects SET parallel_link_id = ? WHERE id = ?", new_link, c));
    }
    return {};
  }
};

}  // namespace

Result<CopyClassSubjectsResult> copy_class_subjects(db::DbPool& pool, const CopyClassSubjectsInput& in) {
  ORV_CHECK(check_targets(in));
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(expect_class(tx, in.source_class_id));

  Copier copier{tx, in, {}, 0};
  ORV_TRY(copier.source_whole_count,
          tx.query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_subjects WHERE class_id = ? AND group_id IS NULL",
                                        in.source_class_id));
  // Counts the classes asked for, including those where every lesson turns out to be skipped.
  copier.result.classes = static_cast<std::int64_t>(in.target_class_ids.size());
  // Each target is checked on what it holds after its copy, teachers and classrooms
  // included: a teacher copied into two groups of one division needs the hours of both,
  // which no sum over the source's groups foresees. A refusal rolls back every target.
  for (std::int64_t target : in.target_class_ids) {
    ORV_CHECK(expect_class(tx, target));
    ORV_CHECK(copier.copy_to(target));
    // A refusal has already rolled the transaction back, so the loop must end here and not go on
    // to the next target.
    ORV_CHECK(class_load::check_class_fits(pool, tx, target));
  }
  ORV_CHECK(tx.commit());
  return copier.result;
}

}  // namespace orv::lesson_copy
