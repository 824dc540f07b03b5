#pragma once
// The room each teacher and class of a timetable version has left, which the rules
// screen asks for while blocked hours are painted. Reads only.
#include <cstdint>

#include "core/codec/codec.h"
#include "core/db/pool.h"
#include "core/precheck/flexibility.h"
#include "core/result.h"

namespace orv {

ORV_RECORD(precheck::FlexibilityRow, ORV_FIELD(id), ORV_FIELD(load), ORV_FIELD(available), ORV_FIELD(fixed_hours),
           ORV_FIELD(own_hours));
ORV_RECORD(precheck::FlexibilityReport, ORV_FIELD(teachers), ORV_FIELD(classes));

}  // namespace orv

namespace orv::schedule_flexibility {

// The version's input in the full scope with untaught class lessons left out; builder
// errors (NOT_FOUND for a missing version, database errors) pass unchanged. A class with
// an untaught lesson gets no row, since its load would be too small.
Result<precheck::FlexibilityReport> get_schedule_flexibility(db::DbPool& pool, std::int64_t schedule_id);

}  // namespace orv::schedule_flexibility
