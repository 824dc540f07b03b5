/*
 * Reads a version and the school's data from the database and turns them into the solver's input.
 * load_school and load_version fill one VersionData inside a single read snapshot; the snapshot is
 * then ended, and the classes, lessons and lesson groups are put together from memory alone.
 * load_school runs first, since it refuses an unknown version and cuts the lesson list down to
 * those with a teacher, on which the later steps build. Settings and hour lists are moved into the
 * result at the very end, when nothing needs them in VersionData any more.
 */
#include "core/solver/build_input.h"

#include <tuple>

#include "core/db/read_snapshot.h"
#include "core/models/pattern.h"
#include "core/solver/lesson_entry.h"

namespace orv::solver {
namespace {

using I64 = std::int64_t;
using OptI64 = std::optional<std::int64_t>;
using OptBool = std::optional<bool>;

// The reads share one connection and one read transaction: a write that commits between
// two of them cannot give a lesson whose teacher or group is already gone. (The first
// SELECT after "BEGIN" fixes the snapshot; inside a caller's read transaction the reads
// join it.)
class Snapshot {
 public:
  // The snapshot keeps a reference to the connection, which must therefore outlive it.
  static Result<Snapshot> begin(db::Connection& conn) {
    ORV_TRY(db::ReadSnapshot tx, db::ReadSnapshot::begin(conn));
    return Snapshot(conn, std::move(tx));
  }
  template <class T, class... Ps>
  Result<std::vector<T>> all(std::string_view sql, const Ps&... ps) {
    return conn_.query_all<T>(sql, ps...);
  }
  // Each row handed to `f` as it is stepped, without collecting the rows first.
  template <class T, class F, class... Ps>
  Status each(std::string_view sql, F&& f, const Ps&... ps) {
    ORV_TRY(db::Statement st, conn_.prepare_cached(sql));
    ORV_CHECK(st.bind_all(ps...));
    // Made from the first row and used again for the rest; a query without rows never makes one.
    std::optional<db::ColumnLayout<T>> layout;
    while (true) {
      // An error in the middle of the rows leaves those already handed to f in place, so the
      // caller must give up what it has filled so far.
      ORV_TRY(bool has_row, st.step());
      if (!has_row) return {};
      if (!layout) layout.emplace(st.row());
      ORV_TRY(T value, layout->decode(st.row()));
      // Moving the tuple passes its fields as rvalues, so the callbacks can take a std::string&&
      // and keep the text without a copy.
      std::apply(f, std::move(value));
    }
  }
  template <class T, class... Ps>
  Result<std::optional<T>> optional(std::string_view sql, const Ps&... ps) {
    return conn_.query_optional<T>(sql, ps...);
  }
  // Ending it explicitly lets a failure reach the caller as a Status.
  Status end() { return tx_.end(); }

 private:
  Snapshot(db::Connection& conn, db::ReadSnapshot tx) : conn_(conn), tx_(std::move(tx)) {}
  db::Connection& conn_;
  db::ReadSnapshot tx_;
};

// Queries 1 to 10 and the teacher check.
Status load_school(Snapshot& s, I64 schedule_id, bool skip_untaught, VersionData& d, BuiltSolverInput& built) {
  // Without this test an unknown version would look like one without rules or placements, as the
  // queries by schedule_id would just give no rows.
  ORV_TRY(auto version, s.optional<I64>("SELECT id FROM schedules WHERE id = ?", schedule_id));
  if (!version) return AppError::coded(ErrorCode::NotFound);

  // Kept twice: the ordered list goes into the input, the set answers whether an hour is a school
  // hour.
  ORV_TRY(d.school_hours, s.all<I64>("SELECT hour FROM school_hours ORDER BY hour"));
  d.school_hour_set.insert(d.school_hours.begin(), d.school_hours.end());

  // The name order set here is the order of the classes in the finished input.
  ORV_CHECK((s.each<std::tuple<I64, std::string>>(
      "SELECT id, name FROM classes ORDER BY name",
      [&](I64 id, std::string&& name) { d.classes.emplace_back(id, std::move(name)); })));

  ORV_CHECK((s.each<std::tuple<I64, I64>>(
      "SELECT class_id, hour FROM class_hours",
      [&](I64 class_id, I64 hour) { d.class_hours[class_id].push_back(hour); })));
  // The query gives no order, so the hours of each class are put in order here.
  for (auto& [id, hours] : d.class_hours) sort_unique(hours);

  ORV_CHECK((s.each<std::tuple<I64, std::string, I64, std::string, std::optional<std::string>>>(
      "SELECT id, name, weekly_hours, pattern, group_name FROM subjects",
      [&](I64 id, std::string&& name, I64 weekly, std::string&& pattern, std::optional<std::string>&& group_name) {
        // A subject whose pattern cannot be parsed is kept, with an empty pattern.
        d.subjects[id] =
            SubjectData{std::move(name), weekly, parse_pattern(pattern).value_or(HourList{}), std::move(group_name)};
      })));

  ORV_CHECK((s.each<std::tuple<I64, I64, I64>>(
      "SELECT id, class_id, subject_id FROM class_subjects",
      [&](I64 id, I64 class_id, I64 subject_id) { d.class_lessons.push_back({id, class_id, subject_id}); })));
  const std::size_t lessons = d.class_lessons.size();

  ORV_CHECK((s.each<std::tuple<I64, I64, std::string>>(
      "SELECT id, weekly_hours, pattern FROM class_subjects\n"
      "         WHERE weekly_hours IS NOT NULL AND pattern IS NOT NULL",
      [&](I64 id, I64 weekly, std::string&& text) {
        // An override counts as a whole: if its pattern cannot be parsed, its weekly hours are
        // dropped with it and the lesson gets no entry here.
        if (auto pattern = parse_pattern(text)) d.overrides[id] = LessonOverride{weekly, std::move(*pattern)};
      })));

  d.links.reserve(lessons);
  ORV_CHECK((s.each<std::tuple<I64, OptI64, OptI64, OptI64>>(
      "SELECT cs.id, cs.group_id, g.division_id, cs.parallel_link_id\n"
      "         FROM class_subjects cs LEFT JOIN class_groups g ON g.id = cs.group_id",
      [&](I64 id, OptI64 group, OptI64 division, OptI64 link) {
        d.links[id] = LessonLinks{group, division, link};
        // The reverse of the link: if lessons 5 and 8 both carry link 3, parallel_members[3] holds
        // 5 and 8.
        if (link) d.parallel_members[*link].push_back(id);
      })));

  d.lesson_teachers.reserve(lessons);
  // Ordered by the row id, so that a lesson's teachers come in the same order on each read.
  ORV_CHECK((s.each<std::tuple<I64, I64>>(
      "SELECT class_subject_id, teacher_id FROM teacher_class_subjects ORDER BY id",
      [&](I64 lesson, I64 teacher) { d.lesson_teachers[lesson].push_back(teacher); })));
  d.lesson_classrooms.reserve(lessons);
  ORV_CHECK((s.each<std::tuple<I64, I64>>(
      "SELECT class_subject_id, classroom_id FROM classroom_class_subjects ORDER BY id",
      [&](I64 lesson, I64 room) { d.lesson_classrooms[lesson].push_back(room); })));

  std::vector<ClassLesson> taught;
  taught.reserve(d.class_lessons.size());
  for (const ClassLesson& l : d.class_lessons) {
    // A key exists only if the query above gave a teacher row, so its presence is enough to call
    // the lesson taught.
    if (d.lesson_teachers.count(l.id))
      taught.push_back(l);
    else {
      built.untaught_class_subject_ids.push_back(l.id);
      built.untaught_class_ids.push_back(l.class_id);
    }
  }
  // The error carries only its code: the ids gathered in built are dropped with it. A caller that
  // wants them has to ask for skip_untaught.
  if (!built.untaught_class_subject_ids.empty() && !skip_untaught)
    return AppError::coded(ErrorCode::MissingTeacherAssignments);
  // A class is pushed once for each untaught lesson: with lessons 4 and 9 of class 2 both
  // untaught, it is named once after this.
  sort_unique(built.untaught_class_ids);
  // From here on the list holds taught lessons only. The links, overrides and parallel members
  // read above still cover the untaught ones, so an id found there need not be in this list.
  d.class_lessons = std::move(taught);
  return {};
}

// Queries 11 to 22: lesson groups, the version's locks, placements and rules.
Status load_version(Snapshot& s, I64 schedule_id, VersionData& d) {
  ORV_CHECK((s.each<std::tuple<I64, I64>>("SELECT id, subject_id FROM lesson_groups",
                                          [&](I64 id, I64 subject) { d.lesson_groups.emplace_back(id, subject); })));
  ORV_CHECK((s.each<std::tuple<I64, I64>>(
      "SELECT lesson_group_id, class_subject_id FROM lesson_group_members ORDER BY class_subject_id",
      [&](I64 group, I64 lesson) { d.group_members[group].push_back(lesson); })));

  // The three lock tables have the same shape, an owner and an hour, so one reader fills the map
  // it is given; each owner's hours form a set.
  auto locks = [&](std::string_view sql, std::unordered_map<I64, HourSet>& into) -> Status {
    return s.each<std::tuple<I64, I64>>(sql, [&](I64 owner, I64 hour) { into[owner].insert(hour); }, schedule_id);
  };
  ORV_CHECK(locks("SELECT class_id, hour FROM schedule_class_locks WHERE schedule_id = ?", d.class_locks));
  ORV_CHECK(locks("SELECT teacher_id, hour FROM schedule_teacher_locks WHERE schedule_id = ?", d.teacher_locks));
  ORV_CHECK(locks("SELECT classroom_id, hour FROM schedule_classroom_locks WHERE schedule_id = ?", d.classroom_locks));

  ORV_CHECK((s.each<std::tuple<I64, I64>>(
      "SELECT class_subject_id, hour FROM schedule_assignments WHERE schedule_id = ?",
      [&](I64 lesson, I64 hour) {
        // Kept in two forms: the set tells whether a lesson is placed at an hour, the map gives
        // all the hours of one lesson.
        d.placement_set.insert({lesson, hour});
        d.placements[lesson].push_back(hour);
      },
      schedule_id)));

  ORV_TRY(auto subject_settings, (s.all<std::tuple<I64, OptI64, OptBool>>(
                                     "SELECT subject_id, pattern_min_gap, split_two_hour_blocks\n"
                                     "         FROM schedule_subject_configs WHERE schedule_id = ?",
                                     schedule_id)));
  for (auto [subject, gap, split] : subject_settings) d.subject_settings.push_back({subject, gap, split});

  ORV_TRY(auto nosplit, (s.all<std::tuple<OptI64, I64>>(
                            "SELECT subject_id, hour FROM schedule_subject_no_split_hours WHERE schedule_id = ?", schedule_id)));
  // A row without a subject holds for the whole version. Both arms are references, so push_back
  // adds to the stored list itself. The lists are sorted only after all rows are in.
  for (auto [subject, hour] : nosplit) (subject ? d.nosplit_by_subject[*subject] : d.nosplit_schedule_wide).push_back(hour);
  for (auto& [subject, hours] : d.nosplit_by_subject) sort_unique(hours);
  sort_unique(d.nosplit_schedule_wide);

  ORV_CHECK((s.each<std::tuple<OptI64, OptI64, OptI64, OptI64, I64, I64>>(
      "SELECT class_id, subject_id, teacher_id, group_id, hour, kind\n"
      "             FROM schedule_blocked_hours WHERE schedule_id = ?",
      [&](OptI64 cls, OptI64 subject, OptI64 teacher, OptI64 group, I64 hour, I64 kind) {
        // Kind 1 goes to the soft hours and every other value to the banned ones. The four owner
        // columns may each be null and are passed on as they are.
        add_blocked_hour(kind == 1 ? d.soft : d.banned, cls, subject, teacher, group, hour);
      },
      schedule_id)));

  ORV_TRY(auto teacher_settings, (s.all<std::tuple<I64, OptI64, OptI64, OptBool, OptI64, OptI64, OptI64, OptBool, OptI64>>(
                                     "SELECT teacher_id, teacher_max_gap, teacher_daily_max_lesson_hour,\n"
                                     "                split_class_same_teacher_lessons, teacher_min_days, teacher_max_days,\n"
                                     "                teacher_weekly_max_free, teacher_no_consecutive_days, teacher_daily_min_lesson_hour\n"
                                     "         FROM schedule_teacher_configs WHERE schedule_id = ?",
                                     schedule_id)));
  for (auto [t, gap, daily_max, split, min_days, max_days, free, no_consecutive, daily_min] : teacher_settings)
    d.teacher_settings.push_back({t, gap, daily_max, split, min_days, max_days, free, no_consecutive, daily_min});

  // The values are matched by position through the SELECT, the tuple, the names below and
  // SolverGlobalConfig. Many neighbours share a type, so a change of order in just one of these
  // places would still compile and swap two settings.
  ORV_TRY(auto global, (s.optional<std::tuple<OptI64, OptI64, OptI64, bool, bool, bool, OptI64, OptI64, OptI64, OptBool, OptI64>>(
                           "SELECT teacher_max_gap, teacher_daily_max_lesson_hour, pattern_min_gap,\n"
                           "                split_class_same_teacher_lessons, split_class_lesson_groups, split_two_hour_blocks,\n"
                           "                teacher_min_days, teacher_max_days, teacher_weekly_max_free,\n"
                           "                teacher_no_consecutive_days, teacher_daily_min_lesson_hour\n"
                           "         FROM schedule_global_configs WHERE schedule_id = ?",
                           schedule_id)));
  // A version without such a row keeps the default settings.
  if (global) {
    auto [gap, daily_max, min_gap, same_teacher, lesson_groups, two_hour, min_days, max_days, free, no_consecutive,
          daily_min] = *global;
    d.global_settings = SolverGlobalConfig{gap,      daily_max, min_gap, same_teacher,   lesson_groups, two_hour,
                                           min_days, max_days,  free,    no_consecutive, daily_min};
  }

  ORV_TRY(auto lesson_settings, (s.all<std::tuple<I64, I64, OptI64, OptI64, OptBool>>(
                                    "SELECT class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks\n"
                                    "         FROM schedule_class_subject_configs WHERE schedule_id = ?",
                                    schedule_id)));
  // The group is part of the key, so a class can have separate settings for one subject as a whole
  // and for each of its groups. A later row with the same key replaces the earlier one.
  for (auto [cls, subject, group, gap, split] : lesson_settings)
    d.lesson_settings[LessonSettingsKey{cls, subject, group}] = LessonSettings{gap, split};
  return {};
}

// A lesson group names its classes once each, in member order; it lists its members
// only when one of those classes has two or more lessons of the group's subject, since
// only then the classes alone do not say which lessons are meant.
std::vector<SolverLessonGroup> make_lesson_groups(const VersionData& d) {
  // Both maps are built from the taught lessons, so a member without a teacher is not found and
  // adds no class.
  std::unordered_map<I64, I64> class_of;
  std::unordered_map<std::pair<I64, I64>, int, IdPairHash> lessons_per_subject;
  for (const ClassLesson& l : d.class_lessons) {
    class_of[l.id] = l.class_id;
    ++lessons_per_subject[{l.class_id, l.subject_id}];
  }
  std::vector<SolverLessonGroup> out;
  out.reserve(d.lesson_groups.size());
  for (auto [group_id, subject_id] : d.lesson_groups) {
    SolverLessonGroup g;
    g.lesson_id = subject_id;
    // Lets the reference below bind to an empty list when a group has no members, without copying
    // the list of those that have some. Such a group is still passed on, with no classes.
    static const std::vector<I64> kNone;
    auto it = d.group_members.find(group_id);
    const std::vector<I64>& members = it == d.group_members.end() ? kNone : it->second;
    bool ambiguous = false;
    for (I64 member : members) {
      auto c = class_of.find(member);
      if (c == class_of.end()) continue;
      // A linear search instead of a set, as the classes must stay in member order; two members of
      // class 3 name it once.
      if (std::find(g.classes.begin(), g.classes.end(), c->second) == g.classes.end()) g.classes.push_back(c->second);
      // If class 3 has lessons 10 and 11 of subject 7, a group with member 10 would say only class
      // 3, which fits both; so the members are listed. With lesson 10 alone the class is enough.
      if (lessons_per_subject[{c->second, subject_id}] >= 2) ambiguous = true;
    }
    if (ambiguous) g.class_lesson_ids = members;
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace

Result<BuiltSolverInput> build_solver_input(db::DbPool& pool, std::int64_t schedule_id, const SolveScope& scope,
                                            bool skip_untaught) {
  // The connection stays taken from the pool until the whole input is built.
  ORV_TRY(db::PooledConn conn, pool.acquire());
  return build_solver_input(conn.connection(), schedule_id, scope, skip_untaught);
}

Result<BuiltSolverInput> build_solver_input(db::Connection& conn, std::int64_t schedule_id, const SolveScope& scope,
                                            bool skip_untaught) {
  BuiltSolverInput built;
  VersionData d;
  {
    // Lives only in this block, so that no read transaction stays open while the input is put
    // together. An early return drops it.
    ORV_TRY(Snapshot snapshot, Snapshot::begin(conn));
    ORV_CHECK(load_school(snapshot, schedule_id, skip_untaught, d, built));
    ORV_CHECK(load_version(snapshot, schedule_id, d));
    ORV_CHECK(snapshot.end());
  }

  // Holds pointers into d.class_lessons: that vector must not grow, shrink or be moved from while
  // the classes are built.
  std::unordered_map<I64, std::vector<const ClassLesson*>> lessons_of_class;
  for (const ClassLesson& l : d.class_lessons) lessons_of_class[l.class_id].push_back(&l);

  SolverInput& in = built.input;
  in.classes.reserve(d.classes.size());
  for (auto& [class_id, name] : d.classes) {
    SolverClass c;
    c.class_id = class_id;
    c.class_name = std::move(name);
    // A class without stored hours stays in the input with an empty hour list.
    if (auto it = d.class_hours.find(class_id); it != d.class_hours.end()) c.lesson_hours = it->second;
    // A class without taught lessons is passed on with none, and a lesson for which
    // make_lesson_entry gives nothing is left out of its class.
    if (auto it = lessons_of_class.find(class_id); it != lessons_of_class.end())
      for (const ClassLesson* l : it->second)
        if (auto entry = make_lesson_entry(d, *l, scope, built.blocked_breakdown.by_lesson))
          c.lessons.push_back(std::move(*entry));
    in.classes.push_back(std::move(c));
  }
  in.lesson_groups = make_lesson_groups(d);
  // The moves wait until here because make_lesson_entry and make_lesson_groups are given the whole
  // of d; moved earlier, these fields would already be emptied when they run.
  in.school_hours = std::move(d.school_hours);
  in.global_config = std::move(d.global_settings);
  in.teacher_config = std::move(d.teacher_settings);
  in.lesson_config = std::move(d.subject_settings);
  // Taken from the banned hours alone; the soft ones do not enter the breakdown by teacher and by
  // class.
  built.blocked_breakdown.by_teacher = std::move(d.banned.by_teacher);
  built.blocked_breakdown.by_class = std::move(d.banned.by_class);
  return built;
}

}  // namespace orv::solver
