/*
 * Keeps the divisions of a class, their groups, and the parallel links that tie together lessons
 * of different groups in one division. Names are validated before a connection is taken for
 * writing, and writes of several statements run in one transaction that commits at the end.
 * Creating and renaming answer with a fresh read of the stored row. A parallel link needs at least
 * two lessons, so deleting a division or group and moving lessons to a new link both prune the
 * links left too short before they commit.
 */
#include "core/commands/lessons/class_divisions.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/commands/master_data/master_writes.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::class_divisions {
namespace {

constexpr std::size_t kDivisionNameMax = 50;
constexpr std::size_t kGroupNameMax = 30;

constexpr std::string_view kSelectGroup = "SELECT id, division_id, name, created_at, updated_at FROM class_groups";

using DivisionRow = std::tuple<std::int64_t, std::int64_t, std::string, std::string, std::string>;

// The bindings refer into the by-value row, which is why the strings can be moved out of it. Q can
// be any source that offers with_connection.
template <class Q>
Result<ClassDivision> with_groups(Q& q, DivisionRow row) {
  auto& [id, class_id, name, created_at, updated_at] = row;
  ORV_TRY(std::vector<ClassGroup> groups,
          q.with_connection([&](db::Connection& c) { return load_division_groups(c, id); }));
  return ClassDivision{id, class_id, std::move(name), std::move(groups), std::move(created_at),
                       std::move(updated_at)};
}

Result<ClassGroup> fetch_group(db::DbPool& pool, std::int64_t id) {
  static const std::string sql = std::string(kSelectGroup) + " WHERE id = ?";
  return pool.query_one<ClassGroup>(sql, id);
}

Result<ClassDivision> fetch_division(db::DbPool& pool, std::int64_t id) {
  return pool.with_connection([&](db::Connection& c) { return load_class_division(c, id); });
}

// Runs in the caller's transaction and stops at the first name that fails; the caller then returns
// without committing, so no division is left with half its groups.
Status insert_groups(db::WriteTx& tx, std::int64_t division_id, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    ORV_CHECK(tx.exec("INSERT INTO class_groups (division_id, name) VALUES (?, ?)", division_id, name));
  return {};
}

// --- Parallel links -----------------------------------------------------------------------

Status check_link_members(const std::vector<ParallelLinkMemberRow>& members) {
  // The list must not be empty; set_parallel_link turns down fewer than two ids before it reads
  // any member.
  const ParallelLinkMemberRow& first = members.front();
  if (!first.division_id) return AppError::coded(ErrorCode::ParallelLinkMismatch);
  std::vector<std::int64_t> groups_seen;
  for (const ParallelLinkMemberRow& m : members) {
    // Each member needs a group of the same division, and no group may come twice. This also stops
    // a repeated lesson: ids {4, 4} read the same group both times and fail on the second.
    if (!m.division_id || !m.group_id || *m.division_id != *first.division_id ||
        std::find(groups_seen.begin(), groups_seen.end(), *m.group_id) != groups_seen.end())
      return AppError::coded(ErrorCode::ParallelLinkMismatch);
    groups_seen.push_back(*m.group_id);
  }
  // Patterns are compared as parsed numbers, not as text. One that gives no value counts as an
  // empty list, so two such members match each other but not a member with the pattern 2 and 1.
  const std::vector<std::int64_t> pattern = parse_pattern(first.pattern).value_or(std::vector<std::int64_t>{});
  for (const ParallelLinkMemberRow& m : members)
    if (m.weekly_hours != first.weekly_hours ||
        parse_pattern(m.pattern).value_or(std::vector<std::int64_t>{}) != pattern)
      return AppError::coded(ErrorCode::ParallelLinkMismatch);
  return {};
}

// Tests each pair once: three members give the pairs (0, 1), (0, 2) and (1, 2). One common teacher
// or classroom in any pair is enough to refuse the link.
Status check_no_shared_resource(db::WriteTx& tx, const std::vector<ParallelLinkMemberRow>& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      // Adds up the teacher and the classroom matches of the pair, hence the two ids bound twice.
      ORV_TRY(std::int64_t shared,
              tx.query_scalar<std::int64_t>(
                  "SELECT (SELECT COUNT(*) FROM teacher_class_subjects x\n"
                  "        JOIN teacher_class_subjects y ON y.teacher_id = x.teacher_id\n"
                  "        WHERE x.class_subject_id = ? AND y.class_subject_id = ?)\n"
                  "     + (SELECT COUNT(*) FROM classroom_class_subjects x\n"
                  "        JOIN classroom_class_subjects y ON y.classroom_id = x.classroom_id\n"
                  "        WHERE x.class_subject_id = ? AND y.class_subject_id = ?)",
                  members[i].id, members[j].id, members[i].id, members[j].id));
      if (shared > 0) return AppError::coded(ErrorCode::ParallelLinkSharedResource);
    }
  }
  return {};
}

}  // namespace

Result<std::vector<ClassGroup>> load_division_groups(db::Connection& conn, std::int64_t division_id) {
  return conn.query_all<ClassGroup>(
      "SELECT id, division_id, name, created_at, updated_at\n"
      "FROM class_groups WHERE division_id = ? ORDER BY id",
      division_id);
}

Result<ClassDivision> load_class_division(db::Connection& conn, std::int64_t division_id) {
  ORV_TRY(DivisionRow row, conn.query_one<DivisionRow>(
                               "SELECT id, class_id, name, created_at, updated_at FROM class_divisions WHERE id = ?",
                               division_id));
  return with_groups(conn, std::move(row));
}

// Removes links with one member or none. It must run after the caller's changes and in the same
// transaction, since it counts the members as that transaction sees them.
Status prune_parallel_links(db::WriteTx& tx) {
  ORV_CHECK(tx.exec("DELETE FROM class_parallel_links\n"
                    "WHERE (SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = class_parallel_links.id) < 2"));
  return {};
}

Status delete_and_prune(db::DbPool& pool, std::string_view delete_sql, std::int64_t id) {
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_CHECK(master::expect_row(tx.exec(delete_sql, id)));
  ORV_CHECK(prune_parallel_links(tx));
  return tx.commit();
}

Result<std::vector<ClassDivision>> list(db::DbPool& pool, std::optional<std::int64_t> class_id) {
  // The divisions and all their groups in two statements on one connection, merged here.
  return pool.with_connection([&](db::Connection& c) -> Result<std::vector<ClassDivision>> {
    // The id is bound twice: a null makes the first test true for each row and so lists all
    // classes, otherwise the second test selects one.
    ORV_TRY(std::vector<DivisionRow> rows,
            c.query_all<DivisionRow>("SELECT id, class_id, name, created_at, updated_at FROM class_divisions\n"
                                     "WHERE (? IS NULL OR class_id = ?) ORDER BY class_id, id",
                                     class_id, class_id));
    ORV_TRY(std::vector<ClassGroup> groups,
            c.query_all<ClassGroup>("SELECT g.id, g.division_id, g.name, g.created_at, g.updated_at\n"
                                    "FROM class_groups g JOIN class_divisions d ON d.id = g.division_id\n"
                                    "WHERE (? IS NULL OR d.class_id = ?) ORDER BY g.division_id, g.id",
                                    class_id, class_id));
    std::vector<ClassDivision> out;
    out.reserve(rows.size());
    // Maps a division id to its place in out, so each group is attached without a search through
    // the list.
    std::unordered_map<std::int64_t, std::size_t> at;
    at.reserve(rows.size());
    for (DivisionRow& row : rows) {
      auto& [id, owner, name, created_at, updated_at] = row;
      at.emplace(id, out.size());
      out.push_back(ClassDivision{id, owner, std::move(name), {}, std::move(created_at), std::move(updated_at)});
    }
    // Groups arrive ordered by id within a division, and appending keeps that order. A group whose
    // division is not among the rows read is left out.
    for (ClassGroup& g : groups)
      if (auto it = at.find(g.division_id); it != at.end()) out[it->second].groups.push_back(std::move(g));
    return out;
  });
}

Result<ClassDivision> get(db::DbPool& pool, std::int64_t id) { return fetch_division(pool, id); }

// All names are checked before the transaction opens, so a bad one is refused without waiting for
// the write lock. An empty group list gives a division without groups.
Result<ClassDivision> create(db::DbPool& pool, const ClassDivisionInput& input) {
  ORV_TRY(std::string name, validation::validate_required_text(input.name, kDivisionNameMax, "name"));
  std::vector<std::string> group_names;
  for (const std::string& g : input.group_names) {
    ORV_TRY(std::string trimmed, validation::validate_required_text(g, kGroupNameMax, "group_names"));
    group_names.push_back(std::move(trimmed));
  }
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(std::int64_t id, master::insert_returning_id(
                               tx, "INSERT INTO class_divisions (class_id, name) VALUES (?, ?) RETURNING id",
                               input.class_id, name));
  ORV_CHECK(insert_groups(tx, id, group_names));
  ORV_CHECK(tx.commit());
  // Read back after the commit, because the answer carries timestamps that the inserts leave to
  // the database.
  return fetch_division(pool, id);
}

// Changes the name alone; the class and group names in the input are not looked at.
Result<ClassDivision> update(db::DbPool& pool, std::int64_t id, const ClassDivisionInput& input) {
  ORV_TRY(std::string name, validation::validate_required_text(input.name, kDivisionNameMax, "name"));
  ORV_CHECK(master::expect_row(db::exec_write(pool, "UPDATE class_divisions SET name = ? WHERE id = ?", name, id)));
  return fetch_division(pool, id);
}

Status remove(db::DbPool& pool, std::int64_t id) {
  return delete_and_prune(pool, "DELETE FROM class_divisions WHERE id = ?", id);
}

Result<ClassGroup> create_group(db::DbPool& pool, const ClassGroupInput& input) {
  ORV_TRY(std::string name, validation::validate_required_text(input.name, kGroupNameMax, "name"));
  std::int64_t id = 0;
  {
    // The block gives the writer back before fetch_group asks the pool for a connection, so the
    // call does not hold two at once.
    ORV_TRY(db::WriteConn writer, db::acquire_for_write(pool));
    ORV_TRY(id, master::insert_returning_id(
                    writer, "INSERT INTO class_groups (division_id, name) VALUES (?, ?) RETURNING id",
                    input.division_id, name));
  }
  return fetch_group(pool, id);
}

// The division in the input is not read, so a group stays in its division.
Result<ClassGroup> update_group(db::DbPool& pool, std::int64_t id, const ClassGroupInput& input) {
  ORV_TRY(std::string name, validation::validate_required_text(input.name, kGroupNameMax, "name"));
  ORV_CHECK(master::expect_row(db::exec_write(pool, "UPDATE class_groups SET name = ? WHERE id = ?", name, id)));
  return fetch_group(pool, id);
}

Status remove_group(db::DbPool& pool, std::int64_t id) {
  return delete_and_prune(pool, "DELETE FROM class_groups WHERE id = ?", id);
}

Result<std::int64_t> set_parallel_link(db::DbPool& pool, const ParallelLinkInput& input) {
  const std::vector<std::int64_t>& ids = input.class_subject_ids;
  if (ids.size() < 2) return AppError::coded(ErrorCode::ValidationFailed);
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Every member is read before any rule is tested, so a missing lesson is reported first.
  std::vector<ParallelLinkMemberRow> members;
  for (std::int64_t id : ids) {
    // A lesson's own hours and pattern win over those of its subject: null hours on the lesson and
    // 4 on the subject give 4. The LEFT JOIN keeps a lesson without a group, so that it fails as a
    // mismatch and not as a missing lesson.
    ORV_TRY(std::optional<ParallelLinkMemberRow> m,
            tx.query_optional<ParallelLinkMemberRow>(
                "SELECT cs.id, cs.group_id, g.division_id,\n"
                "COALESCE(cs.weekly_hours, s.weekly_hours) AS weekly_hours,\n"
                "COALESCE(cs.pattern, s.pattern) AS pattern\n"
                "FROM class_subjects cs\n"
                "LEFT JOIN class_groups g ON g.id = cs.group_id\n"
                "JOIN subjects s ON s.id = cs.subject_id\n"
                "WHERE cs.id = ?",
                id));
    if (!m) return AppError::coded(ErrorCode::ClassSubjectNotFound);
    members.push_back(std::move(*m));
  }
  ORV_CHECK(check_link_members(members));
  ORV_CHECK(check_no_shared_resource(tx, members));
  ORV_TRY(std::int64_t link, master::insert_returning_id(
                                 tx, "INSERT INTO class_parallel_links (division_id) VALUES (?) RETURNING id",
                                 *members.front().division_id));
  // A lesson that had a link is moved to the new one. With link 8 on lessons 1 and 2, linking 2
  // and 3 leaves link 8 with lesson 1 alone, and the prune below removes it.
  for (std::int64_t id : ids) ORV_CHECK(tx.exec("UPDATE class_subjects SET parallel_link_id = ? WHERE id = ?", link, id));
  // The members' old links may now be left with one member or none.
  ORV_CHECK(prune_parallel_links(tx));
  ORV_CHECK(tx.commit());
  return link;
}

Status clear_parallel_link(db::DbPool& pool, std::int64_t link_id) {
  return master::delete_row(pool, "DELETE FROM class_parallel_links WHERE id = ?", link_id);
}

// All targets share one transaction, so an error at one of them commits none of the copies.
// Otherwise each target counts either as copied or as skipped.
Result<CopyResult> copy_division_to_classes(db::DbPool& pool, const CopyDivisionInput& input) {
  ORV_TRY(ClassDivision division, fetch_division(pool, input.division_id));
  std::vector<std::string> group_names;
  for (const ClassGroup& g : division.groups) group_names.push_back(g.name);
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  CopyResult result;
  for (std::int64_t target : input.target_class_ids) {
    if (target == division.class_id) {
      ++result.skipped;
      continue;
    }
    // The count sees the rows inserted earlier in this transaction, so a repeated target is copied
    // once. For a division of class 3 and targets {3, 5, 5}, with no such name in class 5, the
    // result is one copied and two skipped.
    ORV_TRY(std::int64_t existing,
            tx.query_scalar<std::int64_t>("SELECT COUNT(*) FROM class_divisions WHERE class_id = ? AND name = ?",
                                          target, division.name));
    if (existing > 0) {
      ++result.skipped;
      continue;
    }
    ORV_TRY(std::int64_t id, master::insert_returning_id(
                                 tx, "INSERT INTO class_divisions (class_id, name) VALUES (?, ?) RETURNING id", target,
                                 division.name));
    ORV_CHECK(insert_groups(tx, id, group_names));
    ++result.copied;
  }
  ORV_CHECK(tx.commit());
  return result;
}

}  // namespace orv::class_divisions
