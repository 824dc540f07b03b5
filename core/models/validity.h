#pragma once
// Validity dates of a timetable version or a duty roster: the short form written in the
// in-force answers, and the change of dates the interface sends with the user's date.
#include <cstdint>
#include <optional>
#include <string>

#include "core/codec/codec.h"
#include "core/db/record.h"

namespace orv {

// {id, name, effective_from, effective_to} of a timetable version or a duty roster.
struct ValidityRef {
  std::int64_t id;
  std::string name;
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
};
ORV_ROW_RECORD(ValidityRef, id, name, effective_from, effective_to)

// `today` is the client's date: the commands judge a change against it and never read
// the clock themselves.
struct ValidityInput {
  std::optional<std::string> effective_from;
  std::optional<std::string> effective_to;
  std::string today;
};

ORV_RECORD(ValidityRef,
           ORV_FIELD(id),
           ORV_FIELD(name),
           ORV_FIELD(effective_from),
           ORV_FIELD(effective_to));

ORV_RECORD(ValidityInput,
           ORV_FIELD(effective_from),
           ORV_FIELD(effective_to),
           ORV_FIELD(today));

}  // namespace orv
