#pragma once
// How the dispatcher reads argument values and writes results: through the record codec,
// so that every refusal carries the codec's reading error text.
#include <type_traits>

#include "core/codec/codec.h"
#include "core/json.h"

namespace orv::dispatch {

template <class T>
codec::ReadResult<T> read_value(const Json& v) {
  return codec::read<T>(v);
}

template <class T>
OJson write_value(const T& v) {
  if constexpr (std::is_same_v<T, OJson>) return v;
  else return codec::write(v);
}

}  // namespace orv::dispatch
