#pragma once
// Records that exercise every attribute and field type of the codec.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/codec/codec.h"
#include "core/models/duty.h"
#include "core/models/master_data.h"

namespace orv {

// A one-field record: its length error says "element".
struct ProbeIds {
  std::vector<std::int64_t> class_subject_ids;
};
ORV_RECORD(ProbeIds, ORV_FIELD(class_subject_ids));

// Defaulted fields in the middle, a required one after them, a named default.
struct ProbeTail {
  std::int64_t first = 0;
  bool flag = false;
  bool on = false;
  std::vector<std::int64_t> list;
  std::int64_t last = 0;
};
ORV_RECORD(ProbeTail,
           ORV_FIELD(first),
           ORV_FIELD(flag).defaulted(),
           ORV_FIELD(on).defaulted(true),
           ORV_FIELD(list).defaulted(),
           ORV_FIELD(last));

// Optional fields that are not defaulted: absent keys are none, but the array form
// must hold them.
struct ProbePeriod {
  std::int64_t period = 0;
  std::optional<std::string> start_time;
  std::optional<std::string> end_time;
};
ORV_RECORD(ProbePeriod, ORV_FIELD(period), ORV_FIELD(start_time), ORV_FIELD(end_time));

// Nested records, enumerations, a free value, an alias.
struct ProbeOuter {
  std::string name;
  std::optional<ProbePeriod> period;
  std::vector<ClassroomInput> rooms;
  DutyRotation rotation = DutyRotation::Location;
  std::optional<DutyDayRule> rule;
  Json extra;
  std::int64_t renamed = 0;
};
ORV_RECORD(ProbeOuter,
           ORV_FIELD(name),
           ORV_FIELD(period).defaulted(),
           ORV_FIELD(rooms).defaulted(),
           ORV_FIELD(rotation).defaulted(),
           ORV_FIELD(rule).defaulted(),
           ORV_FIELD(extra).defaulted(),
           ::orv::codec::field("new_key", &Self::renamed).alias("old_key").defaulted());

// A variant written with "kind" first, and a grid keyed by hour.
struct ProbeFree {};
ORV_VARIANT_RECORD(ProbeFree, "free");
struct ProbeLesson {
  std::int64_t class_subject_id = 0;
  std::vector<std::int64_t> teacher_ids;
};
ORV_VARIANT_RECORD(ProbeLesson, "lesson", ORV_FIELD(class_subject_id), ORV_FIELD(teacher_ids));
using ProbeCell = std::variant<ProbeFree, ProbeLesson>;

struct ProbeGrid {
  std::string label;
  std::map<std::int64_t, ProbeCell> cells;
  ProbeCell corner;
};
ORV_RECORD(ProbeGrid, ORV_FIELD(label), ORV_FIELD(cells), ORV_FIELD(corner));

// A count, and a record that holds another of its own kind through a box.
struct ProbeNode {
  std::uint64_t count = 0;
  std::optional<codec::Boxed<ProbeNode>> next;
};
ORV_RECORD(ProbeNode, ORV_FIELD(count), ORV_FIELD(next).defaulted());

}  // namespace orv
