/*
 * Turns the JSON text of a timetable problem into a Document, or throws InvalidInput at the first
 * value that does not fit. read_document parses the text, then goes through classes and their
 * lessons, lesson groups, school hours, rules and the mode, filling one Document that is returned
 * only once all of it has passed. Small helpers do the checking in layers: member finds a key,
 * as_int checks the type and small_int the range, while the req_ and opt_ readers decide whether a
 * missing key is an error.
 */
#include "engine/document.h"

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Far beyond any school, small enough that a hostile document cannot make the engine
// allocate without bound or recurse deeply.
constexpr int kMaxDepth = 32;
constexpr size_t kMaxClasses = 5000;
// Caps the running total of lessons over all classes, and also the length of lesson_groups,
// teacher_config and lesson_config.
constexpr size_t kMaxLessons = 200000;
constexpr size_t kMaxListItems = 5000;
constexpr int kMaxDuration = 100;
constexpr int kMaxBlock = 100;
constexpr long kMaxWeeklyHours = 50000;  // all lessons together; a large school has about 2,500

[[noreturn]] void fail(const std::string& what) { throw InvalidInput(what); }

// Null means the key is absent; a JSON null is found and returned, so callers that accept it test
// is_null themselves. The pointer is good no longer than obj.
const json* member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

int64_t as_int(const json& v, const char* key) {
  if (!v.is_number_integer()) fail(std::string("not an integer: ") + key);
  // The library keeps a parsed non-negative number as unsigned, so 9223372036854775808 gets past
  // the type check and would turn negative in the conversion below.
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
    fail(std::string("integer out of range: ") + key);
  return v.get<int64_t>();
}

int64_t req_int(const json& obj, const char* key) {
  const json* v = member(obj, key);
  if (!v) fail(std::string("missing field: ") + key);
  return as_int(*v, key);
}

// Both bounds are allowed. The check comes before the cast, which therefore loses nothing as long
// as lo and hi fit an int.
int small_int(int64_t v, int64_t lo, int64_t hi, const char* key) {
  if (v < lo || v > hi) fail(std::string("value out of range: ") + key);
  return int(v);
}

std::optional<int64_t> opt_int(const json& obj, const char* key) {
  const json* v = member(obj, key);
  if (!v || v->is_null()) return std::nullopt;
  return as_int(*v, key);
}

std::optional<int> opt_small(const json& obj, const char* key, int lo, int hi) {
  auto v = opt_int(obj, key);
  if (!v) return std::nullopt;
  return small_int(*v, lo, hi, key);
}

std::optional<bool> opt_bool(const json& obj, const char* key) {
  const json* v = member(obj, key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_boolean()) fail(std::string("not a boolean: ") + key);
  return v->get<bool>();
}

// The result refers either into obj or to one shared empty array, so callers can loop without
// asking which. Only a missing key counts as left out: a null fails as not an array even when the
// list is optional, unlike in opt_int.
const json& list(const json& obj, const char* key, bool required, size_t max_items) {
  static const json empty = json::array();
  const json* v = member(obj, key);
  if (!v) {
    if (required) fail(std::string("missing field: ") + key);
    return empty;
  }
  if (!v->is_array()) fail(std::string("not an array: ") + key);
  if (v->size() > max_items) fail(std::string("too many items: ") + key);
  return *v;
}

std::vector<int64_t> ids(const json& obj, const char* key) {
  std::vector<int64_t> out;
  for (const json& v : list(obj, key, false, kMaxListItems)) out.push_back(as_int(v, key));
  return out;
}

std::vector<int> hours(const json& obj, const char* key, bool required) {
  std::vector<int> out;
  for (const json& v : list(obj, key, required, kMaxListItems))
    out.push_back(small_int(as_int(v, key), 0, 699, key));
  return out;
}

const json& object(const json& v, const char* what) {
  if (!v.is_object()) fail(std::string("not an object: ") + what);
  return v;
}

Lesson read_lesson(const json& v) {
  const json& o = object(v, "lesson");
  Lesson l;
  l.class_lesson_id = req_int(o, "class_lesson_id");
  l.lesson_id = req_int(o, "lesson_id");
  l.duration = small_int(req_int(o, "duration"), 0, kMaxDuration, "duration");
  l.teacher_id = req_int(o, "teacher_id");
  l.classroom_id = opt_int(o, "classroom_id");
  l.teacher_ids = ids(o, "teacher_ids");
  l.classroom_ids = ids(o, "classroom_ids");
  l.division_id = opt_int(o, "division_id");
  l.student_group_id = opt_int(o, "student_group_id");
  l.sync_id = opt_int(o, "sync_id");
  // The pattern must be present but may be empty, and a block is at least 1: [2, 2, 1] passes, [2,
  // 0] throws.
  for (const json& b : list(o, "pattern", true, kMaxDuration))
    l.pattern.push_back(small_int(as_int(b, "pattern"), 1, kMaxBlock, "pattern"));
  l.blocked = hours(o, "blocked_lesson_hours", true);
  l.nosplit = hours(o, "nosplit_lesson_hours", true);
  l.assigned = hours(o, "assigned_lesson_hours", true);
  l.soft_blocked = hours(o, "soft_blocked_lesson_hours", false);
  l.current = hours(o, "current_lesson_hours", false);
  if (const json* g = member(o, "lesson_group"); g && !g->is_null()) {
    if (!g->is_string()) fail("not a text: lesson_group");
    l.lesson_group = g->get<std::string>();
  }
  l.pattern_min_gap = opt_small(o, "pattern_min_gap", -1000, 1000);
  l.split_two_hour_blocks = opt_bool(o, "split_two_hour_blocks");
  return l;
}

// Serves both global_config and teacher_config. An absent or null rule stays unset, which keeps it
// apart from a rule given as 0 or false.
void read_teacher_rules(const json& o, TeacherRules& r) {
  r.max_gap = opt_small(o, "teacher_max_gap", -1000, 1000);
  r.daily_max = opt_small(o, "teacher_daily_max_lesson_hour", -1000, 1000);
  r.min_days = opt_small(o, "teacher_min_days", -1000, 1000);
  r.max_days = opt_small(o, "teacher_max_days", -1000, 1000);
  r.weekly_max_free = opt_small(o, "teacher_weekly_max_free", -100000, 100000);
  r.daily_min = opt_small(o, "teacher_daily_min_lesson_hour", -1000, 1000);
  r.no_consecutive_days = opt_bool(o, "teacher_no_consecutive_days");
  r.split_same_teacher = opt_bool(o, "split_class_same_teacher_lessons");
}

void read_mode(const json& doc, Document& d) {
  static const std::pair<const char*, Mode> modes[] = {
      {"soft", Mode::Soft}, {"partial", Mode::Partial}, {"compact", Mode::Compact}};
  for (const auto& [key, mode] : modes) {
    const json* m = member(doc, key);
    if (!m || m->is_null()) continue;
    const json& o = object(*m, key);
    // A mode that is not enabled is passed over before its budget is read, so only the enabled one
    // can set budget_seconds.
    if (!opt_bool(o, "enabled").value_or(false)) continue;
    // Mode::Full doubles as the sign that nothing was chosen yet, so a second enabled mode ends
    // here.
    if (d.mode != Mode::Full) fail("more than one mode");
    d.mode = mode;
    if (const json* b = member(o, "budget_seconds"); b && !b->is_null()) {
      if (!b->is_number()) fail("not a number: budget_seconds");
      double s = b->get<double>();
      if (!(s > 0) || s > 1e6) fail("value out of range: budget_seconds");
      d.budget_seconds = s;
    }
  }
}

}  // namespace

// teacher_id is not merged in: with teacher_id 7 and teacher_ids {8, 9} the result is {8, 9}.
std::vector<int64_t> Lesson::teachers() const {
  return teacher_ids.empty() ? std::vector<int64_t>{teacher_id} : teacher_ids;
}

std::vector<int64_t> Lesson::classrooms() const {
  if (!classroom_ids.empty()) return classroom_ids;
  if (classroom_id) return {*classroom_id};
  return {};
}

Document read_document(const std::string& text) {
  json doc;
  try {
    // Checked on parse events, so deep nesting stops the parse early. InvalidInput is not a
    // json::exception and passes the handler below with its own text; returning true keeps the
    // value.
    doc = json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) throw InvalidInput("document nested too deeply");
      return true;
    });
  } catch (const json::exception& e) {
    fail(std::string("not JSON: ") + e.what());
  }
  try {
    object(doc, "document");
    Document d;
    size_t lesson_count = 0;
    long weekly_hours = 0;
    for (const json& c : list(doc, "classes", true, kMaxClasses)) {
      const json& o = object(c, "class");
      SchoolClass sc;
      sc.class_id = req_int(o, "class_id");
      sc.lesson_hours = hours(o, "lesson_hours", true);
      for (const json& l : list(o, "lessons", true, kMaxListItems)) {
        if (++lesson_count > kMaxLessons) fail("too many lessons");
        sc.lessons.push_back(read_lesson(l));
        // Tested after each lesson, so the sum stays small: at most 50000 before adding and at
        // most 100 per lesson, hence never above 50100.
        if ((weekly_hours += sc.lessons.back().duration) > kMaxWeeklyHours) fail("too many weekly hours");
      }
      d.classes.push_back(std::move(sc));
    }
    for (const json& g : list(doc, "lesson_groups", true, kMaxLessons)) {
      const json& o = object(g, "lesson group");
      d.lesson_groups.push_back({req_int(o, "lesson_id"), ids(o, "classes"), ids(o, "class_lesson_ids")});
    }
    d.school_hours = hours(doc, "school_hours", true);
    // Without this object d.global stays unset, while an empty {} gives a record whose optional
    // rules are unset and whose two plain flags are false.
    if (const json* g = member(doc, "global_config"); g && !g->is_null()) {
      const json& o = object(*g, "global_config");
      GlobalRules r;
      read_teacher_rules(o, r);
      r.pattern_min_gap = opt_small(o, "pattern_min_gap", -1000, 1000);
      r.split_same_teacher = opt_bool(o, "split_class_same_teacher_lessons");
      r.split_lesson_groups = opt_bool(o, "split_class_lesson_groups").value_or(false);
      r.split_two_hour_blocks = opt_bool(o, "split_two_hour_blocks").value_or(false);
      d.global = r;
    }
    for (const json& t : list(doc, "teacher_config", false, kMaxLessons)) {
      const json& o = object(t, "teacher_config");
      TeacherConfig tc;
      tc.teacher_id = req_int(o, "teacher_id");
      read_teacher_rules(o, tc.rules);
      d.teacher_config.push_back(tc);
    }
    for (const json& l : list(doc, "lesson_config", false, kMaxLessons)) {
      const json& o = object(l, "lesson_config");
      d.lesson_config.push_back({req_int(o, "lesson_id"), opt_small(o, "pattern_min_gap", -1000, 1000),
                                 opt_bool(o, "split_two_hour_blocks")});
    }
    read_mode(doc, d);
    return d;
  } catch (const json::exception& e) {
    fail(std::string("bad document: ") + e.what());
  }
}

}  // namespace engine
