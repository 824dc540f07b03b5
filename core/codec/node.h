#pragma once
// The parsed form of a JSON text, private to the codec: unlike a library JSON value it
// keeps repeated keys, the text order of keys, and where each value stands in the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/codec/codec.h"

namespace orv::codec::detail {

struct Node {
  Value::Kind kind = Value::Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  double floating = 0;
  std::string string;
  std::vector<Node> children;         // array elements, or object member values
  std::vector<std::string> keys;      // object member keys, parallel to children
  std::vector<std::size_t> key_ends;  // offset after each key's closing quote
  std::size_t begin = 0;              // offset of an array's or object's opening bracket
  std::size_t end = 0;                // offset after the value's last byte
};

// serde_json's notion of a position: the line of the offset, and the number of bytes
// between the start of that line and the offset.
struct Position {
  std::size_t line;
  std::size_t column;
};
Position position_of(const std::string& text, std::size_t offset);
std::string at_position(std::string message, const std::string& text, std::size_t offset);

}  // namespace orv::codec::detail
