/*
 * Turns a solver input held in memory into JSON in two ways, by writing text directly and by
 * building a JSON value tree. For the text, one string buffer passes by reference from the whole
 * input down to classes, lessons and settings, and nested records append to it in place. For the
 * tree, matching functions return a value per record and the caller stores it under a key. The two
 * sets repeat the same keys and presence tests by hand, so a member added, renamed or made
 * optional in one needs the same change in the other.
 */
#include "core/solver/input.h"

#include "core/codec/codec.h"

namespace orv::solver {
namespace {

// ---------------------------------------------------------------------------------------
// The plain form: a small writer that appends tokens to one buffer, commas placed by the
// caller's `first` flags.

void append_int(std::string& out, std::int64_t v) { codec::append_json_integer(v, out); }

void append_bool(std::string& out, bool v) { out += v ? "true" : "false"; }

void append_string(std::string& out, std::string_view s) { codec::append_json_string(s, out); }

// Puts the comma before each item but the first, so {3, 5} gives [3,5] and an empty list gives [].
void append_ints(std::string& out, const std::vector<std::int64_t>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    append_int(out, v[i]);
  }
  out += ']';
}

// Works for a record type that has an append_json overload; each record opens and closes its own
// braces, so only the brackets and commas are written here.
template <class T>
void append_records(std::string& out, const std::vector<T>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    append_json(out, v[i]);
  }
  out += ']';
}

// Writes `"key":` after a comma unless it is the object's first key.
class ObjectWriter {
 public:
  // The constructor writes the opening brace and the destructor the closing one, so the writer's
  // scope is the extent of the object. Pass it by reference, as append_day_rules does: a copy
  // would write a second closing brace when it is destroyed. The buffer must outlive the writer.
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }

  // Returns the shared buffer, placed right after the colon; the caller must append exactly one
  // value before the next key. Two calls with a value 1 after each give {"a":1,"b":1 until the
  // destructor closes the object.
  std::string& key(std::string_view k) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += k;  // keys are fixed ASCII words
    out_ += "\":";
    return out_;
  }

  void integer(std::string_view k, std::int64_t v) { append_int(key(k), v); }
  void text(std::string_view k, std::string_view v) { append_string(key(k), v); }
  void ints(std::string_view k, const std::vector<std::int64_t>& v) { append_ints(key(k), v); }

  template <class T>
  void or_null(std::string_view k, const std::optional<T>& v) {
    // The key is written before the test, so an unset value still leaves its key, with null.
    std::string& o = key(k);
    if (!v)
      o += "null";
    else
      scalar(o, *v);
  }
  template <class T>
  void if_set(std::string_view k, const std::optional<T>& v) {
    // The key is written only inside the test, since a key once in the buffer would need a value.
    // The test is for presence, not for truth: a stored false or 0 is still written.
    if (v) scalar(key(k), *v);
  }

 private:
  // The overload follows the optional's type, so a bool comes out as true or false and not as 1 or
  // 0.
  static void scalar(std::string& o, std::int64_t v) { append_int(o, v); }
  static void scalar(std::string& o, bool v) { append_bool(o, v); }
  static void scalar(std::string& o, const std::string& v) { append_string(o, v); }

  std::string& out_;
  bool first_ = true;
};

// ---------------------------------------------------------------------------------------
// The generic form.

template <class T>
Json or_null(const std::optional<T>& v) {
  // Both arms are spelled as Json because the conditional needs one common type.
  return v ? Json(*v) : Json(nullptr);
}
template <class T>
void put_if_set(Json& o, const char* key, const std::optional<T>& v) {
  // Indexing a JSON object creates a missing key with null, so the test has to come before the
  // access for an unset value to stay out.
  if (v) o[key] = *v;
}
template <class T>
Json values_of(const std::vector<T>& v) {
  // Starts as an explicit array so that an empty list becomes [] and not null.
  Json a = Json::array();
  for (const T& item : v) a.push_back(to_value(item));
  return a;
}

// The five day rules that end both the global and a teacher's settings, left out when unset.
template <class Settings>
void append_day_rules(ObjectWriter& o, const Settings& v) {
  // Call this after the caller's other keys: the text keeps the order of the calls, and these
  // members come last in both settings types.
  o.if_set("teacher_min_days", v.teacher_min_days);
  o.if_set("teacher_max_days", v.teacher_max_days);
  o.if_set("teacher_weekly_max_free", v.teacher_weekly_max_free);
  o.if_set("teacher_no_consecutive_days", v.teacher_no_consecutive_days);
  o.if_set("teacher_daily_min_lesson_hour", v.teacher_daily_min_lesson_hour);
}
template <class Settings>
void put_day_rules(Json& o, const Settings& v) {
  put_if_set(o, "teacher_min_days", v.teacher_min_days);
  put_if_set(o, "teacher_max_days", v.teacher_max_days);
  put_if_set(o, "teacher_weekly_max_free", v.teacher_weekly_max_free);
  put_if_set(o, "teacher_no_consecutive_days", v.teacher_no_consecutive_days);
  put_if_set(o, "teacher_daily_min_lesson_hour", v.teacher_daily_min_lesson_hour);
}

}  // namespace

void append_json(std::string& out, const SolverLesson& v) {
  ObjectWriter o(out);
  o.integer("class_lesson_id", v.class_lesson_id);
  o.integer("lesson_id", v.lesson_id);
  o.text("lesson_name", v.lesson_name);
  o.integer("duration", v.duration);
  o.integer("teacher_id", v.teacher_id);
  o.or_null("classroom_id", v.classroom_id);
  // A list of one id leaves no trace in the text: with teacher_ids {7} the reader sees only
  // teacher_id. The generic form uses the same limit of two.
  if (v.teacher_ids.size() >= 2) o.ints("teacher_ids", v.teacher_ids);
  if (v.classroom_ids.size() >= 2) o.ints("classroom_ids", v.classroom_ids);
  o.if_set("division_id", v.division_id);
  o.if_set("student_group_id", v.student_group_id);
  o.if_set("sync_id", v.sync_id);
  o.ints("pattern", v.pattern);
  o.ints("blocked_lesson_hours", v.blocked_lesson_hours);
  o.ints("nosplit_lesson_hours", v.nosplit_lesson_hours);
  o.ints("assigned_lesson_hours", v.assigned_lesson_hours);
  o.or_null("lesson_group", v.lesson_group);
  o.if_set("pattern_min_gap", v.pattern_min_gap);
  o.if_set("split_two_hour_blocks", v.split_two_hour_blocks);
}

void append_json(std::string& out, const SolverClass& v) {
  ObjectWriter o(out);
  o.integer("class_id", v.class_id);
  o.text("class_name", v.class_name);
  o.ints("lesson_hours", v.lesson_hours);
  // The key call leaves the buffer ready for a value, and the lessons are appended there. Each
  // lesson has a writer of its own, so its comma state does not disturb this one.
  append_records(o.key("lessons"), v.lessons);
}

void append_json(std::string& out, const SolverLessonGroup& v) {
  ObjectWriter o(out);
  o.integer("lesson_id", v.lesson_id);
  o.ints("classes", v.classes);
  // Here one id is enough for the list to be written, unlike the two needed for a lesson's id
  // lists.
  if (!v.class_lesson_ids.empty()) o.ints("class_lesson_ids", v.class_lesson_ids);
}

void append_json(std::string& out, const SolverGlobalConfig& v) {
  ObjectWriter o(out);
  o.or_null("teacher_max_gap", v.teacher_max_gap);
  o.or_null("teacher_daily_max_lesson_hour", v.teacher_daily_max_lesson_hour);
  o.or_null("pattern_min_gap", v.pattern_min_gap);
  o.or_null("split_class_same_teacher_lessons", v.split_class_same_teacher_lessons);
  o.or_null("split_class_lesson_groups", v.split_class_lesson_groups);
  o.or_null("split_two_hour_blocks", v.split_two_hour_blocks);
  append_day_rules(o, v);
}

void append_json(std::string& out, const SolverTeacherConfig& v) {
  ObjectWriter o(out);
  o.integer("teacher_id", v.teacher_id);
  o.or_null("teacher_max_gap", v.teacher_max_gap);
  o.or_null("teacher_daily_max_lesson_hour", v.teacher_daily_max_lesson_hour);
  o.or_null("split_class_same_teacher_lessons", v.split_class_same_teacher_lessons);
  append_day_rules(o, v);
}

void append_json(std::string& out, const SolverLessonConfig& v) {
  ObjectWriter o(out);
  o.integer("lesson_id", v.lesson_id);
  o.or_null("pattern_min_gap", v.pattern_min_gap);
  o.or_null("split_two_hour_blocks", v.split_two_hour_blocks);
}

void append_json(std::string& out, const SolverInput& v) {
  ObjectWriter o(out);
  append_records(o.key("classes"), v.classes);
  append_records(o.key("lesson_groups"), v.lesson_groups);
  o.ints("school_hours", v.school_hours);
  // `g` is the same buffer as `out`, so the nested settings object lands directly behind its key.
  std::string& g = o.key("global_config");
  if (v.global_config)
    append_json(g, *v.global_config);
  else
    g += "null";
  append_records(o.key("teacher_config"), v.teacher_config);
  append_records(o.key("lesson_config"), v.lesson_config);
}

std::string solver_input_to_json(const SolverInput& input) {
  std::string out;
  // Only a starting capacity; the string grows as records are appended.
  out.reserve(128);
  // The outer writer lives inside this call, so the last closing brace is already in the buffer
  // when it returns.
  append_json(out, input);
  return out;
}

// The order of the assignments has no effect on the result, as the object sorts its keys:
// assigned_lesson_hours ends up ahead of class_lesson_id, which the plain form writes first.
Json to_value(const SolverLesson& v) {
  Json o = Json::object();
  o["class_lesson_id"] = v.class_lesson_id;
  o["lesson_id"] = v.lesson_id;
  o["lesson_name"] = v.lesson_name;
  o["duration"] = v.duration;
  o["teacher_id"] = v.teacher_id;
  o["classroom_id"] = or_null(v.classroom_id);
  if (v.teacher_ids.size() >= 2) o["teacher_ids"] = v.teacher_ids;
  if (v.classroom_ids.size() >= 2) o["classroom_ids"] = v.classroom_ids;
  put_if_set(o, "division_id", v.division_id);
  put_if_set(o, "student_group_id", v.student_group_id);
  put_if_set(o, "sync_id", v.sync_id);
  o["pattern"] = v.pattern;
  o["blocked_lesson_hours"] = v.blocked_lesson_hours;
  o["nosplit_lesson_hours"] = v.nosplit_lesson_hours;
  o["assigned_lesson_hours"] = v.assigned_lesson_hours;
  o["lesson_group"] = or_null(v.lesson_group);
  put_if_set(o, "pattern_min_gap", v.pattern_min_gap);
  put_if_set(o, "split_two_hour_blocks", v.split_two_hour_blocks);
  return o;
}

Json to_value(const SolverClass& v) {
  Json o = Json::object();
  o["class_id"] = v.class_id;
  o["class_name"] = v.class_name;
  o["lesson_hours"] = v.lesson_hours;
  o["lessons"] = values_of(v.lessons);
  return o;
}

Json to_value(const SolverLessonGroup& v) {
  Json o = Json::object();
  o["lesson_id"] = v.lesson_id;
  o["classes"] = v.classes;
  if (!v.class_lesson_ids.empty()) o["class_lesson_ids"] = v.class_lesson_ids;
  return o;
}

Json to_value(const SolverGlobalConfig& v) {
  Json o = Json::object();
  o["teacher_max_gap"] = or_null(v.teacher_max_gap);
  o["teacher_daily_max_lesson_hour"] = or_null(v.teacher_daily_max_lesson_hour);
  o["pattern_min_gap"] = or_null(v.pattern_min_gap);
  o["split_class_same_teacher_lessons"] = or_null(v.split_class_same_teacher_lessons);
  o["split_class_lesson_groups"] = or_null(v.split_class_lesson_groups);
  o["split_two_hour_blocks"] = or_null(v.split_two_hour_blocks);
  put_day_rules(o, v);
  return o;
}

Json to_value(const SolverTeacherConfig& v) {
  Json o = Json::object();
  o["teacher_id"] = v.teacher_id;
  o["teacher_max_gap"] = or_null(v.teacher_max_gap);
  o["teacher_daily_max_lesson_hour"] = or_null(v.teacher_daily_max_lesson_hour);
  o["split_class_same_teacher_lessons"] = or_null(v.split_class_same_teacher_lessons);
  put_day_rules(o, v);
  return o;
}

Json to_value(const SolverLessonConfig& v) {
  Json o = Json::object();
  o["lesson_id"] = v.lesson_id;
  o["pattern_min_gap"] = or_null(v.pattern_min_gap);
  o["split_two_hour_blocks"] = or_null(v.split_two_hour_blocks);
  return o;
}

Json to_value(const SolverInput& v) {
  Json o = Json::object();
  o["classes"] = values_of(v.classes);
  o["lesson_groups"] = values_of(v.lesson_groups);
  o["school_hours"] = v.school_hours;
  // An unset configuration becomes a null value under its key, while a set one with no values
  // inside becomes an object whose first six keys are null.
  o["global_config"] = v.global_config ? to_value(*v.global_config) : Json(nullptr);
  o["teacher_config"] = values_of(v.teacher_config);
  o["lesson_config"] = values_of(v.lesson_config);
  return o;
}

std::string value_to_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace orv::solver
