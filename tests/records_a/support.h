#pragma once
// Table-driven reading of records: a received argument (keys in byte order, no position)
// or stored text (keys in text order, position appended), each case giving either "ok "
// and the compact form of the record read, or the exact error text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec/codec.h"

namespace orv::testing {

struct Case {
  std::string input;
  std::string expected;
};

template <class T>
std::string read_outcome(const std::string& input) {
  auto r = codec::read<T>(Json::parse(input));
  return r.ok() ? "ok " + codec::to_compact(r.value()) : r.error();
}

template <class T>
std::string read_text_outcome(const std::string& text) {
  auto r = codec::read_text<T>(text);
  return r.ok() ? "ok " + codec::to_compact(r.value()) : r.error();
}

template <class T>
void expect_reads(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(read_outcome<T>(c.input), c.expected) << "input: " << c.input;
}

template <class T>
void expect_text_reads(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(read_text_outcome<T>(c.input), c.expected) << "text: " << c.input;
}

// The compact form of a value that is only written, and the record read back from it
// (for records that travel both ways) must write the same text again.
template <class T>
void expect_round_trip(const T& value, const std::string& compact) {
  EXPECT_EQ(codec::to_compact(value), compact);
  auto back = codec::read_text<T>(compact);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(codec::to_compact(back.value()), compact);
}

}  // namespace orv::testing
