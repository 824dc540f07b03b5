#pragma once
// Records of the reset for a new school year.
#include <cstdint>

#include "core/codec/codec.h"

namespace orv {

// Which kinds of data the reset deletes. Every flag may be left out, in the array form
// too, so that an empty selection still decodes: refusing it is the command's business,
// with a field-named error.
struct NewYearOptions {
  bool subjects = false;
  bool classes = false;
  bool teachers = false;
  bool classrooms = false;
  bool duty_locations = false;
  bool teacher_links = false;
  bool classroom_links = false;
  bool lessons = false;
  bool schedules = false;
  bool duty_schedules = false;
};
ORV_RECORD(NewYearOptions,
           ORV_FIELD(subjects).defaulted(),
           ORV_FIELD(classes).defaulted(),
           ORV_FIELD(teachers).defaulted(),
           ORV_FIELD(classrooms).defaulted(),
           ORV_FIELD(duty_locations).defaulted(),
           ORV_FIELD(teacher_links).defaulted(),
           ORV_FIELD(classroom_links).defaulted(),
           ORV_FIELD(lessons).defaulted(),
           ORV_FIELD(schedules).defaulted(),
           ORV_FIELD(duty_schedules).defaulted());

// Row counts of the ten tables the options name (teacher_links counts the teachers of
// lessons, classroom_links their classrooms, lessons the class subjects).
struct NewYearCounts {
  std::int64_t subjects = 0;
  std::int64_t classes = 0;
  std::int64_t teachers = 0;
  std::int64_t classrooms = 0;
  std::int64_t duty_locations = 0;
  std::int64_t teacher_links = 0;
  std::int64_t classroom_links = 0;
  std::int64_t lessons = 0;
  std::int64_t schedules = 0;
  std::int64_t duty_schedules = 0;
};
ORV_RECORD(NewYearCounts,
           ORV_FIELD(subjects),
           ORV_FIELD(classes),
           ORV_FIELD(teachers),
           ORV_FIELD(classrooms),
           ORV_FIELD(duty_locations),
           ORV_FIELD(teacher_links),
           ORV_FIELD(classroom_links),
           ORV_FIELD(lessons),
           ORV_FIELD(schedules),
           ORV_FIELD(duty_schedules));

}  // namespace orv
