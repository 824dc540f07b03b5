#pragma once
// The compact text of a T, written while the value was built instead of after it: an
// answer of megabytes (every print page of a school) is then never held whole as records.
// Its text is what to_compact(T) gives; the dispatcher answers it as it is, without a copy.
#include <string>
#include <type_traits>

#include "core/codec/codec.h"

namespace orv::codec {

template <class T>
struct Written {
  std::string compact;
};

template <class T>
struct Codec<Written<T>> {
  static OJson write(const Written<T>& v) { return OJson::parse(v.compact); }
  static void write_text(const Written<T>& v, std::string& out) { out += v.compact; }
};

template <class T>
struct IsWritten : std::false_type {};
template <class T>
struct IsWritten<Written<T>> : std::true_type {};

}  // namespace orv::codec
