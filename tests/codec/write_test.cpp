// Writing: declaration order, every member written, exact escaping, numeric key order.
#include <gtest/gtest.h>

#include "tests/codec/records.h"

namespace orv {
namespace {

TEST(CodecWrite, RecordsWriteEveryMemberInDeclarationOrder) {
  TeacherInput t{"Ayşe", "AY", std::nullopt, std::nullopt, "Fizik"};
  EXPECT_EQ(codec::to_compact(t),
            R"({"name":"Ayşe","code":"AY","homeroom_class_id":null,"social_club":null,"branch":"Fizik"})");
  SubjectInput s{"Türkçe", "TR", 5, {2, 2, 1}, std::nullopt};
  EXPECT_EQ(codec::to_compact(s),
            R"({"name":"Türkçe","code":"TR","weekly_hours":5,"pattern":[2,2,1],"group_name":null})");
  // The smallest 64-bit value is spelled as a subtraction because 9223372036854775808 alone does
  // not fit a signed 64-bit literal. Both ends must print digit for digit, which a detour through
  // double would spoil, since a double holds 53 significant bits.
  ProbeTail tail{-9223372036854775807 - 1, true, false, {}, 9223372036854775807};
  EXPECT_EQ(codec::to_compact(tail),
            R"({"first":-9223372036854775808,"flag":true,"on":false,"list":[],"last":9223372036854775807})");
}

TEST(CodecWrite, TextEscaping) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"satır\nsonu", R"("satır\nsonu")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"Öğretmen çğıöşü İĞÜŞÇ", R"("Öğretmen çğıöşü İĞÜŞÇ")"},
      {"a/b</script>", R"("a/b</script>")"},
      {"\xff", "\"\xEF\xBF\xBD\""},  // a damaged text is answered, not thrown
  };
  for (const Case& c : cases) EXPECT_EQ(codec::to_compact(c.text), c.written);
}

TEST(CodecWrite, EnumerationsVariantsAndGrids) {
  EXPECT_EQ(codec::to_compact(DutyDayRule::LastResort), R"("last_resort")");
  EXPECT_EQ(codec::to_compact(DutyRotation::DayAndLocation), R"("day_and_location")");
  EXPECT_EQ(codec::to_compact(std::vector<DutyDayRule>{DutyDayRule::Never, DutyDayRule::Any}), R"(["never","any"])");

  // Cells are added as 100, 5, -1 and must come out as -1, 5, 100. Sorting the keys as text would
  // put "100" before "5".
  ProbeGrid g;
  g.label = "9-A";
  g.cells[100] = ProbeLesson{7, {1, 2}};
  g.cells[5] = ProbeFree{};
  g.cells[-1] = ProbeFree{};
  g.corner = ProbeLesson{3, {}};
  EXPECT_EQ(codec::to_compact(g),
            R"({"label":"9-A","cells":{"-1":{"kind":"free"},"5":{"kind":"free"},)"
            R"("100":{"kind":"lesson","class_subject_id":7,"teacher_ids":[1,2]}},)"
            R"("corner":{"kind":"lesson","class_subject_id":3,"teacher_ids":[]}})");
  EXPECT_EQ(codec::to_compact(std::map<std::int64_t, ProbeCell>{}), "{}");
}

TEST(CodecWrite, BoxedRecordsCopyDeeply) {
  ProbeNode inner{2, std::nullopt};
  ProbeNode outer{1, codec::Boxed<ProbeNode>(inner)};
  ProbeNode copy = outer;
  (*copy.next)->count = 9;
  // The change to 9 was made through the copy's box. If the two boxes shared one node, the outer
  // record would show 9 here as well.
  EXPECT_EQ(codec::to_compact(outer), R"({"count":1,"next":{"count":2,"next":null}})");
  EXPECT_EQ(codec::to_compact(copy), R"({"count":1,"next":{"count":9,"next":null}})");
  // Assignment has to replace a box that is already filled: the 9 held by the copy gives way to
  // the 2 of the outer record.
  copy = outer;
  EXPECT_EQ(codec::to_compact(copy), codec::to_compact(outer));
}

TEST(CodecWrite, FreeValuesSortTheirKeys) {
  Json j = Json::parse(R"({"b":1,"a":{"d":[2,{"z":1,"y":2}],"c":3},"B":null,"é":1.5})");
  // Keys sort by their bytes at each depth, so B (0x42) precedes a (0x61) and é (first byte 0xC3)
  // comes last. The array keeps its own order, 2 and then the object.
  EXPECT_EQ(codec::to_compact(j), R"({"B":null,"a":{"c":3,"d":[2,{"y":2,"z":1}]},"b":1,"é":1.5})");
  EXPECT_EQ(codec::to_compact(Json(nullptr)), "null");
}

// Compact text is written straight from the value; it must be the text of the ordered
// value, byte for byte, whatever the strings hold.
TEST(CodecWrite, TextWrittenStraightIsTheTextOfTheValue) {
  std::vector<std::string> texts = {
      "", "plain", "Öğretmen İĞÜŞÇ", "\xe2\x80\xa8 line separator", "emoji \xf0\x9f\x98\x80",
      "\xc0\xaf overlong", "\xe0\x80\xaf overlong", "\xed\xa0\x80 surrogate", "\xf4\x90\x80\x80 past the end",
      "\xf0\x9f\x98 cut short", "\xc3", "a\xc3", "\xc3\xa7\xff\xfe", "\x80 lone tail", "\xf5\x80\x80\x80",
  };
  // One string for each byte value, NUL included, followed by an x. For a lead byte such as 0xC3
  // the x cuts the sequence short, so the damage sits in the middle of a text and not just at its
  // end.
  for (int c = 0; c < 256; ++c) texts.push_back(std::string(1, static_cast<char>(c)) + "x");
  for (const std::string& text : texts) {
    ProbeOuter o;
    o.name = text;
    o.period = ProbePeriod{3, text, std::nullopt};
    o.rooms = {{text, "B"}, {"C", text}};
    o.rule = DutyDayRule::LastResort;
    o.extra = Json::object({{"k", 1.25}});
    // This compares two ways of writing and does not say which bytes are right; the exact escapes
    // are pinned in TextEscaping. The text sits in a plain member, an optional record and list
    // items here, and in a map key below.
    EXPECT_EQ(codec::to_compact(o), codec::compact(codec::write(o))) << testing::PrintToString(text);
    std::map<std::string, std::vector<std::string>> by_name{{text, {text, ""}}, {"z", {}}};
    EXPECT_EQ(codec::to_compact(by_name), codec::compact(codec::write(by_name))) << testing::PrintToString(text);
  }
  ProbeGrid g{"g", {{-5, ProbeFree{}}, {7, ProbeLesson{1, {2, 3}}}}, ProbeFree{}};
  EXPECT_EQ(codec::to_compact(g), codec::compact(codec::write(g)));
  // The count is 18446744073709551615, the largest unsigned 64-bit value. A path that took it for
  // signed would write -1.
  ProbeNode n{std::uint64_t(-1), codec::Boxed<ProbeNode>(ProbeNode{0, std::nullopt})};
  EXPECT_EQ(codec::to_compact(n), codec::compact(codec::write(n)));
  // These doubles have several possible spellings: a fraction with no exact binary form, a whole
  // number, a large exponent and a negative zero. Both paths must choose the same one.
  EXPECT_EQ(codec::to_compact(std::vector<double>{0.1, 12.0, 1e300, -0.0}),
            codec::compact(codec::write(std::vector<double>{0.1, 12.0, 1e300, -0.0})));
}

TEST(CodecWrite, PrettyLayout) {
  ProbeOuter o;
  o.name = "x";
  o.rooms = {{"A", "B"}};
  o.extra = Json::object();
  // The test does not set rotation, rule or new_key, so this text also pins their defaults. An
  // empty object stays on one line as {}, while a filled list puts each item on lines of its own,
  // two spaces deeper per level.
  EXPECT_EQ(codec::to_pretty(o),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"period\": null,\n"
            "  \"rooms\": [\n"
            "    {\n"
            "      \"name\": \"A\",\n"
            "      \"code\": \"B\"\n"
            "    }\n"
            "  ],\n"
            "  \"rotation\": \"location\",\n"
            "  \"rule\": null,\n"
            "  \"extra\": {},\n"
            "  \"new_key\": 0\n"
            "}");
  EXPECT_EQ(codec::to_pretty(std::vector<std::int64_t>{}), "[]");
}

}  // namespace
}  // namespace orv
