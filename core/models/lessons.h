#pragma once
// Records of the lessons of classes and the class organisation as they cross the command
// interface: what the lesson screens send, and what the lesson commands answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/entity_ref.h"
#include "core/models/lesson_rows.h"

namespace orv {

// --- Inputs -------------------------------------------------------------------------------
// Every optional field here is also defaulted: it may be cut off the end of the array
// form, so the first position an empty array lacks is the first required field.

// `weekly_hours` and `pattern` are one override: the saving command wants both or neither.
struct SaveLessonInput {
  std::optional<std::int64_t> id;  // none creates a new lesson
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> group_id;  // none: the whole class
  std::optional<std::int64_t> weekly_hours;
  std::optional<std::vector<std::int64_t>> pattern;
  std::vector<std::int64_t> teacher_ids;
  std::vector<std::int64_t> classroom_ids;
  std::vector<std::int64_t> co_class_subject_ids;  // lessons of other classes taught together
};
ORV_RECORD(SaveLessonInput,
           ORV_FIELD(id).defaulted(),
           ORV_FIELD(class_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(group_id).defaulted(),
           ORV_FIELD(weekly_hours).defaulted(),
           ORV_FIELD(pattern).defaulted(),
           ORV_FIELD(teacher_ids).defaulted(),
           ORV_FIELD(classroom_ids).defaulted(),
           ORV_FIELD(co_class_subject_ids).defaulted());

struct ClassSubjectInput {
  std::int64_t class_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> weekly_hours;
  std::optional<std::vector<std::int64_t>> pattern;
};
ORV_RECORD(ClassSubjectInput,
           ORV_FIELD(class_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(group_id).defaulted(),
           ORV_FIELD(weekly_hours).defaulted(),
           ORV_FIELD(pattern).defaulted());

struct LessonGroupInput {
  std::int64_t subject_id = 0;
  std::optional<std::string> name;
  std::vector<std::int64_t> class_subject_ids;  // in the order sent, repeats kept
};
ORV_RECORD(LessonGroupInput,
           ORV_FIELD(subject_id),
           ORV_FIELD(name).defaulted(),
           ORV_FIELD(class_subject_ids));

// The update only renames, but reads the whole record.
struct ClassDivisionInput {
  std::int64_t class_id = 0;
  std::string name;
  std::vector<std::string> group_names;  // one group per name, in this order
};
ORV_RECORD(ClassDivisionInput, ORV_FIELD(class_id), ORV_FIELD(name), ORV_FIELD(group_names).defaulted());

// The update only renames, but `division_id` must still be sent.
struct ClassGroupInput {
  std::int64_t division_id = 0;
  std::string name;
};
ORV_RECORD(ClassGroupInput, ORV_FIELD(division_id), ORV_FIELD(name));

struct CopyDivisionInput {
  std::int64_t division_id = 0;
  std::vector<std::int64_t> target_class_ids;
};
ORV_RECORD(CopyDivisionInput, ORV_FIELD(division_id), ORV_FIELD(target_class_ids));

// Group lessons of one division that are to take place at the same hours.
struct ParallelLinkInput {
  std::vector<std::int64_t> class_subject_ids;
};
ORV_RECORD(ParallelLinkInput, ORV_FIELD(class_subject_ids));

struct CopyClassSubjectsInput {
  std::int64_t source_class_id = 0;
  std::vector<std::int64_t> target_class_ids;
  bool copy_teachers = false;
  bool copy_classrooms = false;
};
ORV_RECORD(CopyClassSubjectsInput,
           ORV_FIELD(source_class_id),
           ORV_FIELD(target_class_ids),
           ORV_FIELD(copy_teachers).defaulted(),
           ORV_FIELD(copy_classrooms).defaulted());

// --- Results ------------------------------------------------------------------------------

// A lesson as the lesson screen shows it. `weekly_hours` and `pattern` are the effective
// values (the lesson's own, else the subject's); `co_class_names` leaves the lesson out.
struct Lesson {
  std::int64_t id = 0;
  std::int64_t class_id = 0;
  std::string class_name;
  std::int64_t subject_id = 0;
  std::string subject_name;
  std::string subject_code;
  std::optional<std::int64_t> group_id;
  std::optional<std::string> group_name;
  std::optional<std::int64_t> division_id;
  std::optional<std::string> division_name;
  std::int64_t weekly_hours = 0;
  std::vector<std::int64_t> pattern;
  bool overridden = false;  // the lesson has its own weekly hours
  std::vector<EntityRef> teachers;    // in link order
  std::vector<EntityRef> classrooms;  // in link order
  std::optional<std::int64_t> lesson_group_id;
  std::vector<std::string> co_class_names;
  std::optional<std::int64_t> parallel_link_id;
};
ORV_RECORD(Lesson,
           ORV_FIELD(id),
           ORV_FIELD(class_id),
           ORV_FIELD(class_name),
           ORV_FIELD(subject_id),
           ORV_FIELD(subject_name),
           ORV_FIELD(subject_code),
           ORV_FIELD(group_id),
           ORV_FIELD(group_name),
           ORV_FIELD(division_id),
           ORV_FIELD(division_name),
           ORV_FIELD(weekly_hours),
           ORV_FIELD(pattern),
           ORV_FIELD(overridden),
           ORV_FIELD(teachers),
           ORV_FIELD(classrooms),
           ORV_FIELD(lesson_group_id),
           ORV_FIELD(co_class_names),
           ORV_FIELD(parallel_link_id));

// The stored override only: `weekly_hours` and `pattern` are none when the lesson uses
// the subject's.
ORV_RECORD(ClassSubject,
           ORV_FIELD(id),
           ORV_FIELD(class_id),
           ORV_FIELD(subject_id),
           ORV_FIELD(group_id),
           ORV_FIELD(parallel_link_id),
           ORV_FIELD(weekly_hours),
           ORV_FIELD(pattern),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

ORV_RECORD(TeacherClassSubject,
           ORV_FIELD(id),
           ORV_FIELD(teacher_id),
           ORV_FIELD(class_subject_id),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

ORV_RECORD(ClassroomClassSubject,
           ORV_FIELD(id),
           ORV_FIELD(classroom_id),
           ORV_FIELD(class_subject_id),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// The stored row with its member lessons.
struct LessonGroup {
  std::int64_t id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::string> name;
  std::vector<std::int64_t> class_subject_ids;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(LessonGroup,
           ORV_FIELD(id),
           ORV_FIELD(subject_id),
           ORV_FIELD(name),
           ORV_FIELD(class_subject_ids),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

ORV_RECORD(ClassGroup,
           ORV_FIELD(id),
           ORV_FIELD(division_id),
           ORV_FIELD(name),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct ClassDivision {
  std::int64_t id = 0;
  std::int64_t class_id = 0;
  std::string name;
  std::vector<ClassGroup> groups;
  std::string created_at;
  std::string updated_at;
};
ORV_RECORD(ClassDivision,
           ORV_FIELD(id),
           ORV_FIELD(class_id),
           ORV_FIELD(name),
           ORV_FIELD(groups),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

// The counts of one copy of lessons to other classes.
struct CopyClassSubjectsResult {
  std::int64_t classes = 0;  // target classes processed
  std::int64_t added = 0;
  std::int64_t skipped = 0;
  std::int64_t teachers_set = 0;
  std::int64_t classrooms_set = 0;
  std::int64_t divisions_added = 0;
  std::int64_t divisions_skipped = 0;
};
ORV_RECORD(CopyClassSubjectsResult,
           ORV_FIELD(classes),
           ORV_FIELD(added),
           ORV_FIELD(skipped),
           ORV_FIELD(teachers_set),
           ORV_FIELD(classrooms_set),
           ORV_FIELD(divisions_added),
           ORV_FIELD(divisions_skipped));

// A copy of a division: `skipped` counts classes that already had one of that name.
struct CopyResult {
  std::int64_t copied = 0;
  std::int64_t skipped = 0;
};
ORV_RECORD(CopyResult, ORV_FIELD(copied), ORV_FIELD(skipped));

}  // namespace orv
