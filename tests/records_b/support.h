#pragma once
// Decoding outcomes as one text each, so that a case table holds input and outcome side
// by side: "ok " and the record written back compactly, or the reading error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec/codec.h"
#include "core/json.h"

namespace orv::records_test {

// A received command argument: keys unique, visited in byte order, no position.
template <class T>
std::string argument(const std::string& input) {
  auto r = codec::read<T>(Json::parse(input));
  if (!r.ok()) return r.error();
  return "ok " + codec::to_compact(r.value());
}

// Stored text or a server answer: keys in text order, repeats refused, with position.
template <class T>
std::string text(const std::string& input) {
  auto r = codec::read_text<T>(input);
  if (!r.ok()) return r.error();
  return "ok " + codec::to_compact(r.value());
}

struct Case {
  std::string input;
  std::string expected;
};

template <class T>
void arguments(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(argument<T>(c.input), c.expected) << "argument: " << c.input;
}

template <class T>
void texts(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(text<T>(c.input), c.expected) << "text: " << c.input;
}

// Written compactly, read back as stored text and written again: the same text.
template <class T>
void round_trips(const T& value) {
  const std::string first = codec::to_compact(value);
  auto back = codec::read_text<T>(first);
  ASSERT_TRUE(back.ok()) << back.error() << "\n  in: " << first;
  EXPECT_EQ(codec::to_compact(back.value()), first);
}

}  // namespace orv::records_test
