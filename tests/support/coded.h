#pragma once
// The code of a coded error and its field and nothing else, for compact assertions:
// "CODE" or "CODE/field" of a failure, "ok" of a success.
#include <string>

#include "core/error.h"
#include "core/result.h"

namespace orv::test {

inline std::string coded(const AppError& e) {
  CodedError c = to_coded_error(e);
  return wire_name(c.code) + (c.field ? "/" + *c.field : "");
}

template <class T>
std::string coded(const Result<T>& r) {
  return r.ok() ? "ok" : coded(r.error());
}

}  // namespace orv::test
