#pragma once
// The short reference to a teacher or a classroom inside lessons and grid cells.
#include <cstdint>
#include <string>

#include "core/codec/codec.h"
#include "core/db/record.h"

namespace orv {

struct EntityRef {
  std::int64_t id;
  std::string name;
  std::string code;
};
ORV_ROW_RECORD(EntityRef, id, name, code)

ORV_RECORD(EntityRef, ORV_FIELD(id), ORV_FIELD(name), ORV_FIELD(code));

}  // namespace orv
