#pragma once
// Value words that the placement check and the audit report of a timetable share.
#include "core/codec/codec.h"

namespace orv {

// The scope of a blocked-hour rule.
enum class ConstraintScope { Global, Class, Subject, ClassSubject, Teacher };
ORV_ENUM(ConstraintScope, "global", "class", "subject", "class_subject", "teacher");

// The view the interface opens to show a finding.
enum class FocusView { Teacher, Class, Classroom };
ORV_ENUM(FocusView, "teacher", "class", "classroom");

// Why a lesson's placed hours do not follow its block pattern.
enum class PatternBrokenReason { DayOverflow, DaysExceeded, BlockMismatch };
ORV_ENUM(PatternBrokenReason, "day_overflow", "days_exceeded", "block_mismatch");

}  // namespace orv
