// Reading stored text and server answers: keys in text order, repeated keys refused,
// every error text followed by the position in the text.
#include <gtest/gtest.h>

#include "support/record_cases.h"
#include "tests/codec/records.h"

namespace orv {
namespace {

using test::expect_text_reads;
using test::read_text_outcome;

// Stored text is read as it is met, so the first wrong field in the text is reported and a
// repeated key can be seen. A parsed object has already lost both its order and its repeats.
TEST(CodecText, KeysAreVisitedInTextOrderAndRepeatsRefused) {
  // Columns count from 1. A wrong scalar is placed at its last character, so the 5 in {"name":5 is
  // column 9, but a wrong list or map at the column before its opening bracket, here 8. A missing
  // field is placed at the closing brace. A repeat is caught before its value is read, at the last
  // character before the colon: a space there moves it from 29 to 30, and the wrong value 5 after
  // a second name is not reached.
  expect_text_reads<TeacherInput>({
      {R"({"name":"A","code":"B"})",
       R"(ok {"name":"A","code":"B","homeroom_class_id":null,"social_club":null,"branch":null})"},
      // The same two wrong fields as a received argument, which would report code.
      {R"({"name":5,"code":6})", "invalid type: integer `5`, expected a string at line 1 column 9"},
      {R"({"name":"A","code":"B","name":"C"})", "duplicate field `name` at line 1 column 29"},
      {R"({"name":"A","code":"B","name" : "C"})", "duplicate field `name` at line 1 column 30"},
      {R"({"name":"A","name":5})", "duplicate field `name` at line 1 column 18"},
      // A repeated unknown key is no field, so it is no error.
      {R"({"x":1,"name":"A","x":2,"code":"B"})",
       R"(ok {"name":"A","code":"B","homeroom_class_id":null,"social_club":null,"branch":null})"},
      {R"({"name":"A"})", "missing field `code` at line 1 column 12"},
      {R"({"name":"A" } )", "missing field `code` at line 1 column 13"},
      {R"({"name":[1],"code":"B"})", "invalid type: sequence, expected a string at line 1 column 8"},
      {R"({"name":{},"code":"B"})", "invalid type: map, expected a string at line 1 column 8"},
      {R"({"name":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"name":"A","code":"B","homeroom_class_id":18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected i64 at line 1 column 63"},
      {R"({"name":"A","code":"B","homeroom_class_id":2.0})",
       "invalid type: floating point `2.0`, expected i64 at line 1 column 46"},
      {R"(["A","B",null,null,null,6])", "invalid length 6, expected fewer elements in array at line 1 column 26"},
      {R"(["A"])", "invalid length 1, expected struct TeacherInput with 5 elements at line 1 column 5"},
      {R"("abc")", R"(invalid type: string "abc", expected struct TeacherInput at line 1 column 5)"},
      {"{\n  \"name\": \"A\",\n  \"code\": 5\n}", "invalid type: integer `5`, expected a string at line 3 column 11"},
      {"{\n  \"name\": \"Öğ\",\n  \"name\": \"A\"\n}", "duplicate field `name` at line 3 column 8"},
  });
}

// Positions count from the start of the whole text, also inside nested records. An unknown word
// used as a map key is placed at the end of that key.
TEST(CodecText, EnumerationsAndNestedRecords) {
  // The alias counts as the same field here too, so new_key after old_key is a repeat. Inside the
  // free value extra, repeats are allowed and the last one wins: b ends as 3.
  expect_text_reads<ProbeOuter>({
      {R"({"name":"x","rotation":"day"})",
       "unknown variant `day`, expected `location` or `day_and_location` at line 1 column 28"},
      {R"({"name":"x","rule":{"Any":null}})",
       "unknown variant `Any`, expected one of `never`, `last_resort`, `any` at line 1 column 25"},
      {R"({"name":"x","rule":{"any":1}})", "invalid type: integer `1`, expected unit at line 1 column 27"},
      {R"({"name":"x","rule":{}})", "invalid value: map, expected map with a single key at line 1 column 21"},
      {R"({"name":"x","period":{"period":1,"period":2}})", "duplicate field `period` at line 1 column 41"},
      {R"({"name":"x","period":{}})", "missing field `period` at line 1 column 23"},
      {R"({"name":"x","old_key":1,"new_key":2})", "duplicate field `new_key` at line 1 column 33"},
      {R"({"name":"x","rule":{"any":null},"extra":{"b":1,"a":2,"b":3}})",
       R"(ok {"name":"x","period":null,"rooms":[],"rotation":"location","rule":"any","extra":{"a":2,"b":3},"new_key":0})"},
  });
}

TEST(CodecText, SyntaxErrorsCarryAPosition) {
  // Empty text has column 0, since nothing was read. Where a separator is missing, the position is
  // the end of the token found in its place: in {"name" "A"} that is column 11, the closing quote
  // of "A".
  expect_text_reads<ClassroomInput>({
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"name":)", "EOF while parsing a value at line 1 column 8"},
      {R"({"name":"A","code":"B"} x)", "trailing characters at line 1 column 25"},
      {R"({"name":"A",})", "trailing comma at line 1 column 13"},
      {R"({"name":"A",5:1})", "key must be a string at line 1 column 13"},
      {R"({"name" "A"})", "expected `:` at line 1 column 11"},
      {R"({"name":"A" "code":"B"})", "expected `,` or `}` at line 1 column 18"},
      {R"(["A" "B"])", "expected `,` or `]` at line 1 column 8"},
      {R"(["A",])", "trailing comma at line 1 column 6"},
      {R"(["A",nul])", "expected value at line 1 column 9"},
      {R"(["A","B)", "EOF while parsing a string at line 1 column 7"},
      {R"(["A","B")", "EOF while parsing a list at line 1 column 8"},
      {R"({"name":"A")", "EOF while parsing an object at line 1 column 11"},
  });
  std::string deep(200, '[');
  // The 128th bracket is refused as it opens, so the limit is reported and not the missing closing
  // brackets.
  EXPECT_EQ(read_text_outcome<Json>(deep), "recursion limit exceeded at line 1 column 128");
  std::string fine = std::string(100, '[') + std::string(100, ']');
  // A hundred levels are within the limit; comparing the first five characters is enough to show
  // success.
  EXPECT_EQ(read_text_outcome<Json>(fine).substr(0, 5), "ok [[");
}

// A received value has the same limit as stored text, in objects and arrays alike, and a
// value far deeper is refused without running out of stack.
TEST(CodecText, ReceivedValuesNestNoDeeperThanStoredText) {
  // Both builders close what they open, so a refusal one level above the limit can come from depth
  // alone.
  auto arrays = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  auto objects = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += R"({"k":)";
    return s + "0" + std::string(n, '}');
  };
  EXPECT_TRUE(codec::parse_value(arrays(codec::kMaxNesting)));
  EXPECT_FALSE(codec::parse_value(arrays(codec::kMaxNesting + 1)));
  EXPECT_TRUE(codec::parse_value(objects(codec::kMaxNesting)));
  EXPECT_FALSE(codec::parse_value(objects(codec::kMaxNesting + 1)));
  // Never closed, so this is invalid at any depth; the objects below are well formed and fail for
  // their depth.
  EXPECT_FALSE(codec::parse_value(std::string(1000000, '[')));
  EXPECT_FALSE(codec::parse_value(objects(500000)));
  // Side by side, any number of values may sit at the deepest level.
  std::string wide = "[" + arrays(codec::kMaxNesting - 1) + "," + arrays(codec::kMaxNesting - 1) + "]";
  // The outer array adds one level to each side, which brings both exactly to the limit. A count
  // that did not go down when an array closes would refuse the second.
  EXPECT_TRUE(codec::parse_value(wide));

  EXPECT_EQ(codec::parse_value(R"({"b":[1,2.5,"x"],"a":null})")->dump(), R"({"a":null,"b":[1,2.5,"x"]})");
  // An empty text, broken syntax, a trailing comma, a second value and a byte that is not UTF-8
  // all give an empty result.
  for (const char* bad : {"", "{not json", "[1,]", "1 2", "\"\xff\""}) EXPECT_FALSE(codec::parse_value(bad)) << bad;
}

TEST(CodecText, WrittenRecordsReadBackTheSame) {
  // Each field gets a value other than its default, so one lost in writing or reading would show
  // up as a difference.
  ProbeOuter in;
  in.name = "Nöbet \"A\"\n";
  in.period = ProbePeriod{3, "08:30", std::nullopt};
  in.rooms = {{"Lab", "L1"}, {"Spor Salonu", "S"}};
  in.rotation = DutyRotation::DayAndLocation;
  in.rule = DutyDayRule::LastResort;
  in.extra = Json::parse(R"({"k":[1,-2,"ü"],"a":{}})");
  in.renamed = -9;
  // The pretty form also sends line breaks and indentation through the reader.
  for (const std::string& text : {codec::to_compact(in), codec::to_pretty(in)}) {
    auto back = codec::read_text<ProbeOuter>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    // The records are compared through their compact text, which needs no equality operator on the
    // structs.
    EXPECT_EQ(codec::to_compact(back.value()), codec::to_compact(in));
  }
}

}  // namespace
}  // namespace orv
