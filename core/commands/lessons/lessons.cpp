/*
 * Saves a lesson with its teachers, classrooms and co-taught partners in one transaction, and
 * reads lessons back in full. A read runs four statements on one connection (lessons, teachers,
 * classrooms, lesson group members) and joins the results in memory by lesson id and lesson group
 * id. A save writes the lesson row first, since the links and the lesson group need its id, then
 * checks class hours against everything written, and commits last. The saved lesson is then loaded
 * by the same path that serves the lists.
 */
#include "core/commands/lessons/lessons.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/commands/lessons/class_load.h"
#include "core/commands/lessons/class_subjects.h"
#include "core/commands/lessons/lesson_groups.h"
#include "core/commands/master_data/master_writes.h"
#include "core/commands/master_data/ordering.h"
#include "core/models/pattern.h"
#include "core/validation.h"

namespace orv::lessons {
namespace {

// --- Reading ------------------------------------------------------------------------------

struct LessonFilter {
  enum Kind { All, Class, One } kind = All;
  // The class id for Class and the lesson id for One; All ignores it.
  std::int64_t id = 0;
};

using LessonRow =
    std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t, std::string, std::string,
               std::optional<std::int64_t>, std::optional<std::string>, std::optional<std::int64_t>,
               std::optional<std::string>, std::int64_t, std::string, std::int64_t, std::optional<std::int64_t>,
               std::optional<std::int64_t>>;

// The column order must match LessonRow, which is filled by position. The group and division are
// LEFT JOINs, so a whole-class lesson still appears, with those fields empty. The CASE flag looks
// at weekly_hours alone: a lesson that overrides only its pattern yields 0.
constexpr std::string_view kLessonSelect =
    "SELECT cs.id, cs.class_id, c.name, cs.subject_id, s.name, s.code, cs.group_id, g.name, g.division_id, d.name,\n"
    "COALESCE(cs.weekly_hours, s.weekly_hours), COALESCE(cs.pattern, s.pattern),\n"
    "CASE WHEN cs.weekly_hours IS NOT NULL THEN 1 ELSE 0 END, cs.parallel_link_id,\n"
    "(SELECT m.lesson_group_id FROM lesson_group_members m WHERE m.class_subject_id = cs.id)\n"
    "FROM class_subjects cs\n"
    "JOIN classes c ON c.id = cs.class_id\n"
    "JOIN subjects s ON s.id = cs.subject_id\n"
    "LEFT JOIN class_groups g ON g.id = cs.group_id\n"
    "LEFT JOIN class_divisions d ON d.id = g.division_id";

using RefMap = std::unordered_map<std::int64_t, std::vector<EntityRef>>;

// The lessons a read covers, as a condition on a lesson id column `column`.
std::string lessons_of(LessonFilter filter, std::string_view column) {
  switch (filter.kind) {
    // A condition that is true for every row and holds no parameter, so query_filtered must bind
    // nothing for this kind. The other two use ?1, which can appear anywhere in a statement and
    // still be filled by a single bound id.
    case LessonFilter::All: return "1";
    case LessonFilter::Class: return fmt::format("{} IN (SELECT id FROM class_subjects WHERE class_id = ?1)", column);
    case LessonFilter::One: return fmt::format("{} = ?1", column);
  }
  // Only reached by a kind outside the enum; the cases above all return.
  return "1";
}

template <class T>
Result<std::vector<T>> query_filtered(db::Connection& c, const std::string& sql, LessonFilter filter) {
  // Binds the id exactly when lessons_of has put ?1 into the text; the two functions must change
  // together.
  if (filter.kind == LessonFilter::All) return c.query_all<T>(sql);
  return c.query_all<T>(sql, filter.id);
}

// The links of the lessons the read covers, keyed by lesson, in link order.
Result<RefMap> load_refs(db::Connection& c, const std::string& sql, LessonFilter filter) {
  using RefRow = std::tuple<std::int64_t, std::int64_t, std::string, std::string>;
  ORV_TRY(std::vector<RefRow> rows, query_filtered<RefRow>(c, sql, filter));
  RefMap map;
  // Rows arrive by link id, so each lesson's list keeps that order. A lesson without links gets no
  // entry in the map.
  for (auto& [lesson, id, name, code] : rows) map[lesson].push_back(EntityRef{id, std::move(name), std::move(code)});
  return map;
}

// The statements of one kind of read, made once.
struct LessonReads {
  std::string lessons, teachers, classrooms, members;

  explicit LessonReads(LessonFilter::Kind kind) {
    // The id 0 is a filler: only the kind shapes the text, and the real id is bound when the
    // statement runs.
    const LessonFilter filter{kind, 0};
    // For a class the condition is written directly on cs.class_id, as this statement already
    // reads class_subjects and needs no subquery.
    lessons = fmt::format("{} WHERE {} ORDER BY cs.id", kLessonSelect,
                          kind == LessonFilter::Class ? std::string("cs.class_id = ?1") : lessons_of(filter, "cs.id"));
    teachers = fmt::format(
        "SELECT l.class_subject_id, t.id, t.name, t.code\n"
        "FROM teacher_class_subjects l JOIN teachers t ON t.id = l.teacher_id\n"
        "WHERE {} ORDER BY l.id",
        lessons_of(filter, "l.class_subject_id"));
    classrooms = fmt::format(
        "SELECT l.class_subject_id, r.id, r.name, r.code\n"
        "FROM classroom_class_subjects l JOIN classrooms r ON r.id = l.classroom_id\n"
        "WHERE {} ORDER BY l.id",
        lessons_of(filter, "l.class_subject_id"));
    // Every member of the lesson groups that the covered lessons belong to.
    members = fmt::format(
        "SELECT m.lesson_group_id, m.class_subject_id, c.name\n"
        "FROM lesson_group_members m\n"
        "JOIN class_subjects cs ON cs.id = m.class_subject_id\n"
        "JOIN classes c ON c.id = cs.class_id\n"
        "WHERE {}\n"
        "ORDER BY {}",
        kind == LessonFilter::All
            ? std::string("1")
            : fmt::format("m.lesson_group_id IN (SELECT lesson_group_id FROM lesson_group_members WHERE {})",
                          lessons_of(filter, "class_subject_id")),
        ordering::entity_order("c"));
  }

  // The three sets of statements are built together on the first call and kept for the life of the
  // program, so the returned reference stays valid.
  static const LessonReads& of(LessonFilter::Kind kind) {
    static const LessonReads all(LessonFilter::All), one_class(LessonFilter::Class), one(LessonFilter::One);
    return kind == LessonFilter::All ? all : kind == LessonFilter::Class ? one_class : one;
  }
};

Result<std::vector<Lesson>> read_lessons(db::Connection& c, LessonFilter filter) {
  const LessonReads& sql = LessonReads::of(filter.kind);
  ORV_TRY(std::vector<LessonRow> rows, query_filtered<LessonRow>(c, sql.lessons, filter));
  ORV_TRY(RefMap teachers, load_refs(c, sql.teachers, filter));
  ORV_TRY(RefMap classrooms, load_refs(c, sql.classrooms, filter));
  using MemberRow = std::tuple<std::int64_t, std::int64_t, std::string>;
  ORV_TRY(std::vector<MemberRow> member_rows, query_filtered<MemberRow>(c, sql.members, filter));
  // Keyed by lesson group id, unlike the link maps, which are keyed by lesson id.
  std::unordered_map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> members;
  for (auto& [group, lesson, name] : member_rows) members[group].emplace_back(lesson, std::move(name));

  // Each lesson comes once: its links are moved out of the maps.
  auto refs_of = [](RefMap& map, std::int64_t id) {
    auto it = map.find(id);
    // A second call for the same id would find an emptied list. That does not arise, as the lesson
    // query joins at most one row per table and so gives each lesson once.
    return it == map.end() ? std::vector<EntityRef>{} : std::move(it->second);
  };
  std::vector<Lesson> out;
  out.reserve(rows.size());
  for (auto& [id, class_id, class_name, subject_id, subject_name, subject_code, group_id, group_name, division_id,
              division_name, weekly_hours, pattern, overridden, link_id, lesson_group_id] : rows) {
    Lesson& l = out.emplace_back(Lesson{id,
                                        class_id,
                                        std::move(class_name),
                                        subject_id,
                                        std::move(subject_name),
                                        std::move(subject_code),
                                        group_id,
                                        std::move(group_name),
                                        division_id,
                                        std::move(division_name),
                                        weekly_hours,
                                        parse_pattern(pattern).value_or(std::vector<std::int64_t>{}),
                                        overridden == 1,
                                        refs_of(teachers, id),
                                        refs_of(classrooms, id),
                                        lesson_group_id,
                                        {},
                                        link_id});
    // Names are copied, not moved, because every member of the group reads the same entry. With
    // members 11 (5A), 12 (5B) and 13 (5B), lesson 11 gets 5B twice: one name per partner lesson,
    // not per class. Their order is that of the member query.
    if (lesson_group_id) {
      auto it = members.find(*lesson_group_id);
      if (it != members.end())
        for (const auto& [member, name] : it->second)
          if (member != id) l.co_class_names.push_back(name);
    }
  }
  return out;
}

// The four reads on one connection.
Result<std::vector<Lesson>> load_lessons(db::DbPool& pool, LessonFilter filter) {
  return pool.with_connection([&](db::Connection& c) { return read_lessons(c, filter); });
}

// --- Writing ------------------------------------------------------------------------------

// The first occurrence of each id, in place. A request may name hundreds of thousands:
// they are looked up in a hash set, and before the write transaction begins.
std::vector<std::int64_t> without_repeats(const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> out;
  std::unordered_set<std::int64_t> seen;
  // insert().second is true only the first time an id is seen, so 4, 2, 4 becomes 4, 2. The order
  // matters: links are inserted in it and read back by link id.
  for (std::int64_t id : ids)
    if (seen.insert(id).second) out.push_back(id);
  return out;
}

// Reports the first missing id as a foreign key violation that names the input field, which a
// failing insert later on would not tell the caller. Here sql must take one id and select one
// integer.
Status check_all_exist(db::WriteTx& tx, std::string_view sql, const std::vector<std::int64_t>& ids,
                       std::string_view field) {
  for (std::int64_t id : ids) {
    ORV_TRY(std::optional<std::int64_t> found, tx.query_optional<std::int64_t>(sql, id));
    if (!found) return AppError::coded(ErrorCode::FkViolation, std::string(field));
  }
  return {};
}

// Deletes first and inserts the whole list, so links that stay are rewritten as new rows. An empty
// list leaves the lesson with none. The ids must be free of repeats, which write_lesson sees to.
Status replace_links(db::WriteTx& tx, std::string_view table, std::string_view column, std::int64_t lesson,
                     const std::vector<std::int64_t>& ids) {
  ORV_CHECK(tx.exec(fmt::format("DELETE FROM {} WHERE class_subject_id = ?", table), lesson));
  const std::string insert = fmt::format("INSERT INTO {} ({}, class_subject_id) VALUES (?, ?)", table, column);
  for (std::int64_t id : ids) ORV_CHECK(tx.exec(insert, id, lesson));
  return {};
}

Result<std::optional<std::int64_t>> group_of(db::WriteTx& tx, std::int64_t lesson) {
  return tx.query_optional<std::int64_t>("SELECT lesson_group_id FROM lesson_group_members WHERE class_subject_id = ?",
                                         lesson);
}

// Writes the lesson row; the id of the saved lesson.
Result<std::int64_t> write_row(db::WriteTx& tx, const SaveLessonInput& in) {
  // Without an id this is a new lesson, which has no earlier parallel link to look after.
  if (!in.id) return class_subjects::insert_row(tx, in.class_id, in.subject_id, in.group_id, in.weekly_hours, in.pattern);
  // Stays empty when no pattern is given, which stores NULL and lets reads fall back to the
  // subject's pattern.
  std::optional<std::string> pattern;
  if (in.pattern) pattern = pattern_to_json(*in.pattern);
  using Old = std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>>;
  ORV_TRY(std::optional<Old> old,
          tx.query_optional<Old>("SELECT class_id, group_id, parallel_link_id FROM class_subjects WHERE id = ?", *in.id));
  if (!old) return AppError::coded(ErrorCode::ClassSubjectNotFound);
  // These are the values from before the UPDATE; the link rule compares them with the input, and
  // the clean-up below still needs the old link id once the row has lost it.
  const auto& [old_class, old_group, old_link] = *old;
  // A lesson that moves to another class or group can no longer run beside its partners.
  const bool keep_link = old_link && old_class == in.class_id && old_group == in.group_id;
  ORV_CHECK(tx.exec("UPDATE class_subjects\n"
                    "SET class_id = ?, subject_id = ?, group_id = ?, weekly_hours = ?, pattern = ?,\n"
                    "parallel_link_id = CASE WHEN ? THEN parallel_link_id ELSE NULL END\n"
                    "WHERE id = ?",
                    in.class_id, in.subject_id, in.group_id, in.weekly_hours, pattern, keep_link, *in.id));
  // Has to follow the UPDATE, so that this lesson is no longer counted. Of two linked lessons one
  // remains and the link is deleted; of three, two remain and it is kept. Counted before the
  // UPDATE, a pair would give 2 and its link would survive.
  if (old_link && !keep_link)
    ORV_CHECK(tx.exec("DELETE FROM class_parallel_links WHERE id = ?\n"
                      "AND (SELECT COUNT(*) FROM class_subjects WHERE parallel_link_id = ?) < 2",
                      *old_link, *old_link));
  return *in.id;
}

// Puts the lesson and its listed partners into one lesson group, or takes the lesson out
// of its group when no partner is listed. Answers the other lessons that left a lesson
// group: partners taken from another one, and members no longer listed.
Result<std::vector<std::int64_t>> write_lesson_group(db::WriteTx& tx, std::int64_t lesson, const SaveLessonInput& in) {
  // Read first, because the membership row may be deleted below and the group it named must then
  // be tested for being empty.
  ORV_TRY(std::optional<std::int64_t> previous, group_of(tx, lesson));
  const std::vector<std::int64_t>& partners = in.co_class_subject_ids;
  if (partners.empty()) {
    ORV_CHECK(tx.exec("DELETE FROM lesson_group_members WHERE class_subject_id = ?", lesson));
    ORV_CHECK(lesson_groups::drop_emptied_lesson_group(tx, previous));
    // The lesson itself is not listed as a leaver: write_lesson checks its class in any case.
    return std::vector<std::int64_t>{};
  }
  // All partners are checked before any membership changes. Each must be another lesson of the
  // same subject as the one being saved.
  for (std::int64_t partner : partners) {
    if (partner == lesson) return AppError::coded(ErrorCode::ValidationFailed, "co_class_subject_ids");
    ORV_TRY(std::optional<std::int64_t> found,
            tx.query_optional<std::int64_t>("SELECT id FROM class_subjects WHERE id = ? AND subject_id = ?", partner,
                                            in.subject_id));
    if (!found) return AppError::coded(ErrorCode::ClassSubjectNotFound);
  }
  std::vector<std::int64_t> candidates = partners;
  candidates.push_back(lesson);
  // The lesson row was written before this call, so the comparison uses its new hours and pattern,
  // not the old ones.
  ORV_CHECK(lesson_groups::check_lesson_group_hours(tx, candidates));

  std::int64_t target = 0;
  if (previous) {
    // The lesson's present group is reused, so its id and name survive the save. Its subject is
    // rewritten, as the save may have changed the lesson's subject.
    target = *previous;
    ORV_CHECK(tx.exec("UPDATE lesson_groups SET subject_id = ? WHERE id = ?", in.subject_id, target));
  } else {
    ORV_TRY(target, master::insert_returning_id(tx, "INSERT INTO lesson_groups (subject_id) VALUES (?) RETURNING id",
                                                in.subject_id));
  }
  // Groups that lost a partner, to be tested for emptiness at the end, and the lessons whose
  // classes the caller must check.
  std::vector<std::int64_t> left_groups, left_lessons;
  // Say lesson 5 shares group 1 with 6 and 7 and is saved with partners 6 and 9, where 9 is alone
  // in group 2. Lessons 6 and 5 are skipped, 9 moves to group 1, and the loop further down takes
  // out 7. The leavers are 9 and 7, and group 2 is deleted.
  for (std::int64_t candidate : candidates) {
    ORV_TRY(std::optional<std::int64_t> current, group_of(tx, candidate));
    // An empty current never equals target, so a lesson without a group goes on to the insert. A
    // partner listed twice is inserted once: on its second turn it is already in the target.
    if (current == target) continue;
    if (current) {
      left_groups.push_back(*current);
      left_lessons.push_back(candidate);
      ORV_CHECK(tx.exec("DELETE FROM lesson_group_members WHERE class_subject_id = ?", candidate));
    }
    ORV_CHECK(tx.exec("INSERT INTO lesson_group_members (lesson_group_id, class_subject_id) VALUES (?, ?)", target,
                      candidate));
  }
  ORV_TRY(std::vector<std::int64_t> members,
          tx.query_all<std::int64_t>("SELECT class_subject_id FROM lesson_group_members WHERE lesson_group_id = ?",
                                     target));
  // Every candidate is in the target by now, so whatever is not listed is a member from before
  // that this save drops. The target cannot end up empty, as it holds the lesson itself.
  const std::unordered_set<std::int64_t> listed(candidates.begin(), candidates.end());
  for (std::int64_t member : members)
    if (!listed.contains(member)) {
      left_lessons.push_back(member);
      ORV_CHECK(tx.exec("DELETE FROM lesson_group_members WHERE class_subject_id = ?", member));
    }
  // Runs after all moves, since a group may lose several partners and only the final count
  // matters. A group listed twice is harmless: the second DELETE matches no row.
  for (std::int64_t left : left_groups) ORV_CHECK(lesson_groups::drop_emptied_lesson_group(tx, left));
  return left_lessons;
}

}  // namespace

// Returns the id of the new or updated lesson once it is committed. The steps depend on their
// order: the subject and group are checked before the row is written, the row before its links,
// and the hours checks come last because they must see the final rows.
Result<std::int64_t> write_lesson(db::DbPool& pool, const SaveLessonInput& in) {
  // Needs no database, so bad input is turned away before the write transaction is opened.
  ORV_CHECK(validation::validate_lesson_override(in.weekly_hours, in.pattern));
  const std::vector<std::int64_t> teacher_ids = without_repeats(in.teacher_ids);
  const std::vector<std::int64_t> classroom_ids = without_repeats(in.classroom_ids);
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  ORV_TRY(std::optional<std::int64_t> subject,
          tx.query_optional<std::int64_t>("SELECT id FROM subjects WHERE id = ?", in.subject_id));
  if (!subject) return AppError::coded(ErrorCode::NotFound);
  ORV_CHECK(class_subjects::check_group_in_class(tx, in.group_id, in.class_id));
  ORV_TRY(std::int64_t lesson, write_row(tx, in));

  // Both lists are checked before either is replaced, so a missing teacher is reported ahead of a
  // missing classroom.
  ORV_CHECK(check_all_exist(tx, "SELECT id FROM teachers WHERE id = ?", teacher_ids, "teacher_ids"));
  ORV_CHECK(check_all_exist(tx, "SELECT id FROM classrooms WHERE id = ?", classroom_ids, "classroom_ids"));
  ORV_CHECK(replace_links(tx, "teacher_class_subjects", "teacher_id", lesson, teacher_ids));
  ORV_CHECK(replace_links(tx, "classroom_class_subjects", "classroom_id", lesson, classroom_ids));
  ORV_TRY(std::vector<std::int64_t> leavers, write_lesson_group(tx, lesson, in));

  // The lesson's own class first, then the classes of the lessons that left a lesson
  // group: they no longer share teachers and classrooms with its members and may need
  // more hours. A class the lesson left, and lessons that joined a group, gain none.
  ORV_CHECK(class_load::check_class_fits(pool, tx, in.class_id));
  ORV_CHECK(class_load::check_lesson_classes_fit(pool, tx, leavers));
  ORV_CHECK(tx.commit());
  return lesson;
}

// A class id that matches no lesson, known or not, gives an empty list and no error.
Result<std::vector<Lesson>> list(db::DbPool& pool, std::optional<std::int64_t> class_id) {
  if (class_id) return load_lessons(pool, {LessonFilter::Class, *class_id});
  return load_lessons(pool, {LessonFilter::All, 0});
}

Result<Lesson> save(db::DbPool& pool, SaveLessonInput input) {
  ORV_TRY(std::int64_t id, write_lesson(pool, input));
  // Reads through the pool and not the finished transaction, so the answer holds the effective
  // hours and the names of classes, teachers and partners as a list would show them.
  ORV_TRY(std::vector<Lesson> saved, load_lessons(pool, {LessonFilter::One, id}));
  // The save is already committed here; the lesson can be gone if another command deleted it in
  // between.
  if (saved.empty()) return AppError::coded(ErrorCode::ClassSubjectNotFound);
  return std::move(saved.front());
}

}  // namespace orv::lessons
