#pragma once
// Row records of duty rosters, each also the record the duty commands answer with; the
// duty cycle and rules are read from the interface in the same form.
#include <cstdint>
#include <optional>
#include <string>

#include "core/codec/codec.h"
#include "core/db/record.h"
#include "core/models/duty.h"
#include "core/models/master_rows.h"

namespace orv::db {

// The two enumerations are stored as their words (the codec's word tables).
template <class E>
struct CodecTextEnum {
  static constexpr std::string_view name = codec::Codec<E>::name;
  static std::string_view word(E v) { return codec::word(v); }
  static std::optional<E> parse(std::string_view w) { return codec::from_word<E>(w); }
};
template <>
struct TextEnum<DutyDayRule> : CodecTextEnum<DutyDayRule> {};
template <>
struct TextEnum<DutyRotation> : CodecTextEnum<DutyRotation> {};

}  // namespace orv::db

namespace orv {

// has_history: the roster is part of a locked timesheet month.
struct DutySchedule {
  std::int64_t id;
  std::string name;
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
  bool has_history;
  std::int64_t cycle_weeks;
  DutyRotation rotation;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(DutySchedule, id, name, effective_from, effective_to, has_history, cycle_weeks, rotation, created_at,
               updated_at)
ORV_RECORD(DutySchedule,
           ORV_FIELD(id),
           ORV_FIELD(name),
           ORV_FIELD(effective_from),
           ORV_FIELD(effective_to),
           ORV_FIELD(has_history),
           ORV_FIELD(cycle_weeks),
           ORV_FIELD(rotation),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct DutyCycle {
  std::int64_t cycle_weeks;
  DutyRotation rotation;
};
ORV_ROW_RECORD(DutyCycle, cycle_weeks, rotation)
ORV_RECORD(DutyCycle, ORV_FIELD(cycle_weeks), ORV_FIELD(rotation));

struct DutyRules {
  DutyDayRule no_lesson_days;
  DutyDayRule few_lesson_days;
  std::int64_t few_lesson_threshold;
  bool prefer_long_day;
  bool vary_days;
};
ORV_ROW_RECORD(DutyRules, no_lesson_days, few_lesson_days, few_lesson_threshold, prefer_long_day, vary_days)
// Left-out flags take the values a new roster has.
ORV_RECORD(DutyRules,
           ORV_FIELD(no_lesson_days),
           ORV_FIELD(few_lesson_days),
           ORV_FIELD(few_lesson_threshold),
           ORV_FIELD(prefer_long_day).defaulted(true),
           ORV_FIELD(vary_days).defaulted());

struct DutyTimeSlot {
  std::int64_t id;
  std::int64_t duty_schedule_id;
  std::string name;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(DutyTimeSlot, id, duty_schedule_id, name, created_at, updated_at)
ORV_RECORD(DutyTimeSlot,
           ORV_FIELD(id),
           ORV_FIELD(duty_schedule_id),
           ORV_FIELD(name),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct DutyAssignment {
  std::int64_t id;
  std::int64_t duty_schedule_id;
  std::int64_t week;
  std::int64_t teacher_id;
  std::int64_t day;
  std::int64_t duty_location_id;
  std::int64_t time_slot_id;
  std::string created_at;
  std::string updated_at;
};
ORV_ROW_RECORD(DutyAssignment, id, duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id, created_at,
               updated_at)
ORV_RECORD(DutyAssignment,
           ORV_FIELD(id),
           ORV_FIELD(duty_schedule_id),
           ORV_FIELD(week),
           ORV_FIELD(teacher_id),
           ORV_FIELD(day),
           ORV_FIELD(duty_location_id),
           ORV_FIELD(time_slot_id),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

struct DutyLock {
  std::int64_t week;
  std::int64_t teacher_id;
  std::int64_t day;
};
ORV_ROW_RECORD(DutyLock, week, teacher_id, day)
ORV_RECORD(DutyLock, ORV_FIELD(week), ORV_FIELD(teacher_id), ORV_FIELD(day));

struct DutyLocationConfig {
  std::int64_t duty_location_id;
  std::int64_t required_count;
};
ORV_ROW_RECORD(DutyLocationConfig, duty_location_id, required_count)
ORV_RECORD(DutyLocationConfig, ORV_FIELD(duty_location_id), ORV_FIELD(required_count));

// A duty location is stored with the master data and written like a classroom.
ORV_RECORD(DutyLocation,
           ORV_FIELD(id),
           ORV_FIELD(name),
           ORV_FIELD(code),
           ORV_FIELD(sort_order),
           ORV_FIELD(created_at),
           ORV_FIELD(updated_at));

}  // namespace orv
