#pragma once
// Table-driven reading of records, so a case holds input and outcome side by side: "ok "
// and the record written back compactly, or the exact error text. A received argument has
// unique keys visited in byte order and no position; stored text (or a server answer) is
// visited in text order, refuses repeated keys and appends the position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec/codec.h"
#include "core/json.h"

namespace orv::test {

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

// Written compactly, read back as stored text and written again: the same text.
template <class T>
void expect_round_trip(const T& value) {
  const std::string first = codec::to_compact(value);
  auto back = codec::read_text<T>(first);
  ASSERT_TRUE(back.ok()) << back.error() << "\n  in: " << first;
  EXPECT_EQ(codec::to_compact(back.value()), first);
}

// The same, for a value whose compact form is known.
template <class T>
void expect_round_trip(const T& value, const std::string& compact) {
  EXPECT_EQ(codec::to_compact(value), compact);
  expect_round_trip(value);
}

}  // namespace orv::test
