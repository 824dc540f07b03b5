/*
 * Tests a list of placed lessons and replaces a version's stored placements by it.
 * apply_scheduled_lessons first reads the reference tables, then runs the known-lesson,
 * consistency and school-hour checks in that order, and opens its write transaction only when all
 * three pass. The checks walk a lesson's hours through a callback that returns false to stop, and
 * most refusals write a diagnostic line before the error code. check_output_against_input is a
 * separate test that needs no database: it compares an answer with the input it was made for.
 */
#include "core/solver/apply_output.h"

#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/commands/lessons/co_groups.h"
#include "core/solver/output.h"
#include "core/solver/query_helpers.h"
#include "core/error.h"

namespace orv::solver {
namespace {

using IdHour = std::pair<std::int64_t, std::int64_t>;
using Links = std::unordered_map<std::int64_t, std::vector<std::int64_t>>;


// A lesson for the whole class has neither group nor division; the division comes from the group's
// row through the LEFT JOIN.
struct ClassSubjectRow {
  std::int64_t class_id = 0;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> division_id;
};

struct Reference {
  co_groups::CoGroupMap co_groups;
  Links teachers;
  Links classrooms;
  std::unordered_map<std::int64_t, ClassSubjectRow> class_subjects;
};

// A class subject without rows gets no key at all, which is how resources() knows to fall back on
// the lesson's own fields.
Result<Links> read_links(db::DbPool& pool, std::string_view sql) {
  ORV_TRY(auto rows, (pool.query_all<std::tuple<std::int64_t, std::int64_t>>(sql)));
  Links links;
  for (const auto& [cs, id] : rows) links[cs].push_back(id);
  return links;
}

Result<Reference> read_reference(db::DbPool& pool) {
  Reference ref;
  ORV_TRY(ref.co_groups, co_groups::load_co_groups(pool));
  ORV_TRY(ref.teachers, read_links(pool, "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id"));
  ORV_TRY(ref.classrooms,
          read_links(pool, "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id"));
  using Row = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>>;
  ORV_TRY(auto rows, pool.query_all<Row>("SELECT cs.id, cs.class_id, cs.group_id, g.division_id "
                                         "FROM class_subjects cs LEFT JOIN class_groups g ON g.id = cs.group_id"));
  for (const auto& [id, class_id, group, division] : rows) ref.class_subjects[id] = {class_id, group, division};
  return ref;
}

// The database's links of the class subject when it has any, else the engine's fields.
std::vector<std::int64_t> resources(const Links& links, std::int64_t class_subject, std::optional<std::int64_t> first,
                                    const std::vector<std::int64_t>& rest) {
  auto it = links.find(class_subject);
  if (it != links.end() && !it->second.empty()) return it->second;
  return dedup_ids(first, rest);
}

// What one lesson takes of a class in one hour; an empty group stands for the whole class.
struct GroupSlot {
  std::optional<std::int64_t> group;
  std::optional<std::int64_t> division;
};

// Groups of one division may share an hour; any other second lesson of a class is a
// double booking.
bool class_may_take(const std::vector<GroupSlot>& there, const GroupSlot& mine) {
  // With group 1 of division 5 already there, group 2 of division 5 may join; group 1 again, a
  // group of division 6 or a whole-class lesson may not.
  if (there.empty()) return true;
  if (!mine.group || !mine.division) return false;
  for (const GroupSlot& s : there)
    if (s.division != mine.division || !s.group || s.group == mine.group) return false;
  return true;
}

bool has_hour(const ScheduledLessonOutput& lesson) {
  // The callback refuses the first hour it is given, so the visit can succeed only when there was
  // no hour to refuse.
  return !visit_well_formed_hours(lesson, [](std::int64_t) { return false; });
}

// A lesson with an hour must name a class subject of the database: its insert would fail
// on the foreign key anyway. Refused before the occupancy indexes are built, so that they
// grow with the stored lessons and not with the request: every class the indexes hold is
// then a stored one, and a lesson that takes an hour of its class twice fails the class
// test there, so no lesson adds more than a week of hours.
Status check_known_lessons(const Reference& ref, const std::vector<ScheduledLessonOutput>& lessons) {
  for (const ScheduledLessonOutput& l : lessons) {
    // An unknown lesson without an hour is let through: the consistency check skips it and it adds
    // no row.
    if (ref.class_subjects.count(l.class_lesson_id) || !has_hour(l)) continue;
    diagnostic_line("[solver] tutarsiz cikti: ders " + std::to_string(l.class_lesson_id) + " veritabaninda yok");
    return ErrorCode::FkViolation;
  }
  return {};
}

Status check_consistency(const Reference& ref, const std::vector<ScheduledLessonOutput>& lessons) {
  // A class hour keeps a list, since several groups can share it; a teacher or classroom hour
  // keeps one unit.
  std::map<IdHour, std::vector<GroupSlot>> class_index;
  std::map<IdHour, std::int64_t> teacher_index, classroom_index;
  auto unit_test = [](std::map<IdHour, std::int64_t>& index, std::int64_t id, std::int64_t h, std::int64_t unit) {
    // emplace leaves an existing entry as it is, so the first unit to take the hour holds it. If
    // lessons 4 and 9 both resolve to unit 4, they may share teacher 7 at hour 12; a lesson of
    // unit 10 is then refused there.
    auto [it, fresh] = index.emplace(IdHour{id, h}, unit);
    return fresh || it->second == unit;
  };
  for (const ScheduledLessonOutput& l : lessons) {
    if (!l.lesson_hours) continue;
    const std::int64_t unit = resolve_mapped_id(ref.co_groups, l.class_lesson_id);
    auto cs = ref.class_subjects.find(l.class_lesson_id);
    if (cs == ref.class_subjects.end()) continue;  // a lesson without an hour (check_known_lessons)
    const std::int64_t class_id = cs->second.class_id;
    const GroupSlot slot{cs->second.group_id, cs->second.division_id};
    const auto teachers = resources(ref.teachers, l.class_lesson_id, l.teacher_id, l.teacher_ids);
    const auto rooms = resources(ref.classrooms, l.class_lesson_id, l.classroom_id, l.classroom_ids);
    auto takes = [&](std::int64_t h) {
      auto& there = class_index[{class_id, h}];
      if (!class_may_take(there, slot)) {
        diagnostic_line("[solver] tutarsiz cikti: sinif " + std::to_string(class_id) + " saat " + std::to_string(h) +
             " cift dolu (uyumsuz dersler)");
        return false;
      }
      // Recorded before the teachers and rooms are tested. The unit test alone would accept the
      // same lesson twice in an hour, as its unit is equal; this slot is what makes the second
      // visit fail.
      there.push_back(slot);
      for (std::int64_t t : teachers)
        if (!unit_test(teacher_index, t, h, unit)) {
          diagnostic_line("[solver] tutarsiz cikti: ogretmen " + std::to_string(t) + " saat " + std::to_string(h) +
               " iki ayri oturumda");
          return false;
        }
      for (std::int64_t r : rooms)
        if (!unit_test(classroom_index, r, h, unit)) {
          diagnostic_line("[solver] tutarsiz cikti: derslik " + std::to_string(r) + " saat " + std::to_string(h) +
               " iki ayri oturumda");
          return false;
        }
      return true;
    };
    // A refused hour and a failed walk over the blocks end in the same code; the diagnostic line
    // tells them apart.
    if (!visit_well_formed_hours(l, takes)) return ErrorCode::SolverInvalidOutput;
  }
  return {};
}

Status check_school_hours(db::DbPool& pool, const std::vector<ScheduledLessonOutput>& lessons) {
  // Read once into a set, so each placed hour costs one lookup instead of a query.
  ORV_TRY(auto hours, pool.query_all<std::int64_t>("SELECT hour FROM school_hours"));
  const std::unordered_set<std::int64_t> school(hours.begin(), hours.end());
  for (const ScheduledLessonOutput& l : lessons) {
    auto in_school = [&](std::int64_t h) {
      if (school.count(h)) return true;
      diagnostic_line("[solver] tutarsiz cikti: saat " + std::to_string(h) + " okul saati degil");
      return false;
    };
    if (!visit_well_formed_hours(l, in_school)) return ErrorCode::SolverInvalidOutput;
  }
  return {};
}

}  // namespace

// An empty list of lessons passes every check: the version's placements are then deleted and 0 is
// returned.
Result<std::int64_t> apply_scheduled_lessons(db::DbPool& pool, std::int64_t schedule_id,
                                             const std::vector<ScheduledLessonOutput>& lessons,
                                             const ApplyOptions& options) {
  ORV_TRY(Reference ref, read_reference(pool));
  ORV_CHECK(check_known_lessons(ref, lessons));
  ORV_CHECK(check_consistency(ref, lessons));
  ORV_CHECK(check_school_hours(pool, lessons));

  // Every early return below drops the transaction, so a failed insert also brings the deleted
  // placements back.
  ORV_TRY(db::WriteTx tx, db::begin_immediate(pool));
  // Must come before the inserts: the condition names only the version, so run later it would
  // remove the new rows too.
  ORV_CHECK(tx.exec("DELETE FROM schedule_assignments WHERE schedule_id = ?", schedule_id));
  std::int64_t written = 0;
  for (const ScheduledLessonOutput& l : lessons) {
    ORV_TRY(auto hours, expand_lesson_hours(l));
    for (std::int64_t h : hours) {
      ORV_CHECK(tx.exec("INSERT INTO schedule_assignments (schedule_id, class_subject_id, hour) VALUES (?, ?, ?)",
                        schedule_id, l.class_lesson_id, h));
      ++written;
    }
  }
  // The status belongs to the timetable it describes: setting it after the commit could
  // leave new placements under a failure report.
  if (options.status) ORV_CHECK(tx.exec("UPDATE schedules SET status = ? WHERE id = ?", *options.status, schedule_id));
  // The last look at the flag: a cancel set after this load no longer stops the commit. Without a
  // flag there is nothing to look at.
  if (options.cancel && options.cancel->load()) {
    diagnostic_line("[solver] cancelled by user");
    return ErrorCode::SolverCancelled;  // dropping the transaction rolls it back
  }
  ORV_CHECK(tx.commit());
  return written;
}

Status check_output_against_input(const SolverInput& input, const std::vector<ScheduledLessonOutput>& lessons) {
  struct Wanted {
    const SolverLesson* lesson;
    bool seen = false;
  };
  // Points into the input's lessons, which stay in place during the check. If an id occurs twice
  // in the input, emplace keeps the first.
  std::unordered_map<std::int64_t, Wanted> wanted;
  for (const SolverClass& c : input.classes)
    for (const SolverLesson& l : c.lessons) wanted.emplace(l.class_lesson_id, Wanted{&l});
  auto refuse = [](const std::string& what) -> Status {
    diagnostic_line("[solver] tutarsiz cikti: " + what);
    return ErrorCode::SolverInvalidOutput;
  };
  for (const ScheduledLessonOutput& out : lessons) {
    const std::string id = std::to_string(out.class_lesson_id);
    auto it = wanted.find(out.class_lesson_id);
    if (it == wanted.end()) return refuse("ders " + id + " girdide yok");
    if (it->second.seen) return refuse("ders " + id + " iki kez yerlestirildi");
    it->second.seen = true;
    ORV_TRY(auto hours, expand_lesson_hours(out));
    // Tested before the duration, because a repeated hour can hide a missing one: hours 3, 4, 4
    // match a duration of 3 but cover only two hours.
    const std::set<std::int64_t> distinct(hours.begin(), hours.end());
    if (distinct.size() != hours.size()) return refuse("ders " + id + " ayni saate iki kez yerlestirildi");
    const SolverLesson& in = *it->second.lesson;
    if (static_cast<std::int64_t>(hours.size()) != in.duration)
      return refuse("ders " + id + " " + std::to_string(hours.size()) + " saat yerlestirildi, " +
                    std::to_string(in.duration) + " bekleniyordu");
    for (std::int64_t kept : in.assigned_lesson_hours)
      if (!distinct.count(kept)) return refuse("ders " + id + " sabit saat " + std::to_string(kept) + " korunmadi");
  }
  // A lesson of duration 0 may be absent from the answer. The map has no order, so which of
  // several missing lessons is named is not fixed.
  for (const auto& [id, w] : wanted)
    if (!w.seen && w.lesson->duration > 0) return refuse("ders " + std::to_string(id) + " yerlestirilmedi");
  return {};
}

}  // namespace orv::solver
