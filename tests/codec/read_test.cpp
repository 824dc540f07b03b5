// Reading of received command arguments: keys unique and visited in byte order, no
// position in the error texts.
#include <gtest/gtest.h>

#include "support/record_cases.h"
#include "tests/codec/records.h"

namespace orv {
namespace {

using test::Case;
using test::expect_reads;
using test::read_outcome;

// Shared result of several spellings: an optional field that is absent and one that is null both
// end up empty and are written back as null.
constexpr const char* kTeacherAB = R"(ok {"name":"A","code":"B","homeroom_class_id":null,"social_club":null,"branch":null})";

// The same record may arrive as an object or as an array whose elements follow the order of the
// fields. The two leading fields are required; the array may stop after them, because the
// remaining three fall back to empty.
TEST(CodecRead, TeacherInputObjectAndArrayForms) {
  // Unknown keys are skipped whatever they hold, and names match by exact case, so "Name" leaves
  // name missing. With two wrong fields the smaller key decides: for name 5 and code 6 the text
  // mentions 6, because "code" sorts before "name". A wrong value is also reported ahead of a
  // missing field, as with social_club 6 and no code. In the array form, a sixth element is
  // refused even though five fields were filled.
  expect_reads<TeacherInput>({
      {R"({"name":"A","code":"B"})", kTeacherAB},
      {R"(["A","B"])", kTeacherAB},
      {R"(["A","B",null,null,null])", kTeacherAB},
      {R"({"name":"A","code":"B","social_club":null,"branch":null})", kTeacherAB},
      {R"(["A","B",7,"Satranç"])",
       R"(ok {"name":"A","code":"B","homeroom_class_id":7,"social_club":"Satranç","branch":null})"},
      {R"({"name":"A"})", "missing field `code`"},
      {R"({})", "missing field `name`"},
      {R"({"name":"A","code":"B","note":[1,2],"id":{"x":null},"sort_order":"z"})", kTeacherAB},
      {R"({"Name":"A","code":"B"})", "missing field `name`"},
      {R"(null)", "invalid type: null, expected struct TeacherInput"},
      {R"("abc")", R"(invalid type: string "abc", expected struct TeacherInput)"},
      {R"(5)", "invalid type: integer `5`, expected struct TeacherInput"},
      {R"(true)", "invalid type: boolean `true`, expected struct TeacherInput"},
      {R"({"name":5,"code":"B"})", "invalid type: integer `5`, expected a string"},
      {R"({"name":null,"code":"B"})", "invalid type: null, expected a string"},
      {R"({"name":5,"code":6})", "invalid type: integer `6`, expected a string"},
      {R"({"name":5,"branch":6})", "invalid type: integer `6`, expected a string"},
      {R"({"name":"A","social_club":6})", "invalid type: integer `6`, expected a string"},
      {R"(["A","B",null,null,null,6])", "invalid length 6, expected fewer elements in array"},
      {R"([5])", "invalid type: integer `5`, expected a string"},
      {R"([])", "invalid length 0, expected struct TeacherInput with 5 elements"},
  });
}

// An i64 field takes integers of its exact range and nothing that needs converting: 2.0 is refused
// although it is whole, and so is the string "2".
TEST(CodecRead, Integers) {
  auto field = [](const std::string& v) { return R"({"name":"A","code":"B","homeroom_class_id":)" + v + "}"; };
  struct IntCase {
    std::string value;
    std::string expected;
  };
  // The kind of error depends on how the number was parsed. 9223372036854775808 is one above the
  // i64 maximum but still fits 64 unsigned bits, so it stays an integer and is an invalid value.
  // 18446744073709551616 and -9223372036854775809 fit neither integer type, become floating point
  // and are an invalid type. The float spelling changes with size: 1e-5 is written out as 0.00001
  // but 1e-6 keeps its exponent, and 1e15 is written out while 1e16 is not.
  const IntCase cases[] = {
      {"2", "ok 2"},
      {"-3", "ok -3"},
      {"0", "ok 0"},
      {"9223372036854775807", "ok 9223372036854775807"},
      {"-9223372036854775808", "ok -9223372036854775808"},
      {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
      {"18446744073709551615", "invalid value: integer `18446744073709551615`, expected i64"},
      {"2.0", "invalid type: floating point `2.0`, expected i64"},
      {"4.0", "invalid type: floating point `4.0`, expected i64"},
      {"1.5", "invalid type: floating point `1.5`, expected i64"},
      {"1e3", "invalid type: floating point `1000.0`, expected i64"},
      {"-0.25", "invalid type: floating point `-0.25`, expected i64"},
      {"0.0001", "invalid type: floating point `0.0001`, expected i64"},
      {"1e-5", "invalid type: floating point `0.00001`, expected i64"},
      {"1e-6", "invalid type: floating point `1e-6`, expected i64"},
      {"1e-7", "invalid type: floating point `1e-7`, expected i64"},
      {"1e15", "invalid type: floating point `1000000000000000.0`, expected i64"},
      {"-9223372036854775809", "invalid type: floating point `-9.223372036854776e18`, expected i64"},
      {"1.5e300", "invalid type: floating point `1.5e300`, expected i64"},
      {"1e16", "invalid type: floating point `1e16`, expected i64"},
      {"123456789012345.0", "invalid type: floating point `123456789012345.0`, expected i64"},
      {"18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected i64"},
      {R"("2")", R"(invalid type: string "2", expected i64)"},
      {"true", "invalid type: boolean `true`, expected i64"},
      {"[2]", "invalid type: sequence, expected i64"},
      {R"({"a":2})", "invalid type: map, expected i64"},
  };
  for (const auto& c : cases) {
    auto r = codec::read<TeacherInput>(Json::parse(field(c.value)));
    // The dereference needs a filled optional. A null would read successfully as empty, so a null
    // case must not be added to this table.
    std::string got = r.ok() ? "ok " + std::to_string(*r.value().homeroom_class_id) : r.error();
    EXPECT_EQ(got, c.expected) << c.value;
  }
}

// Covers required fields behind a required list. Reading checks types, not sense: weekly_hours of
// -3 and an empty pattern are both accepted.
TEST(CodecRead, SubjectInputFieldsAndLists) {
  constexpr const char* base = R"("name":"Matematik","code":"MAT")";
  // base has no braces, so each case can append its own fields before the object is closed.
  auto obj = [&](const std::string& rest) { return std::string("{") + base + rest + "}"; };
  const std::string two = R"(ok {"name":"Matematik","code":"MAT","weekly_hours":2,"pattern":[2],"group_name":null})";
  // The strings returned by obj are temporaries that live until the end of this whole statement,
  // which keeps their c_str pointers valid during the call. Moving the cases into a named array
  // would leave those pointers dangling. The three-element array fails because pattern, the fourth
  // field, is required and has no element.
  expect_reads<SubjectInput>({
      {obj(R"(,"weekly_hours":2,"pattern":[2])").c_str(), two.c_str()},
      {obj(R"(,"weekly_hours":2,"pattern":[2],"group_name":null)").c_str(), two.c_str()},
      {obj(R"(,"weeklyHours":2,"pattern":[2])").c_str(), "missing field `weekly_hours`"},
      {obj(R"(,"weekly_hours":2)").c_str(), "missing field `pattern`"},
      {obj(R"(,"weekly_hours":-3,"pattern":[])").c_str(),
       R"(ok {"name":"Matematik","code":"MAT","weekly_hours":-3,"pattern":[],"group_name":null})"},
      {obj(R"(,"weekly_hours":2,"pattern":5)").c_str(), "invalid type: integer `5`, expected a sequence"},
      {obj(R"(,"weekly_hours":2,"pattern":null)").c_str(), "invalid type: null, expected a sequence"},
      {obj(R"(,"weekly_hours":2,"pattern":[1,"2"])").c_str(), R"(invalid type: string "2", expected i64)"},
      {obj(R"(,"weekly_hours":"2","pattern":[1])").c_str(), R"(invalid type: string "2", expected i64)"},
      {R"({"name":1,"code":1,"weekly_hours":1,"pattern":[]})", "invalid type: integer `1`, expected a string"},
      {R"(["M","C",4,[2,2],"Sayısal"])",
       R"(ok {"name":"M","code":"C","weekly_hours":4,"pattern":[2,2],"group_name":"Sayısal"})"},
      {R"(["M","C",4])", "invalid length 3, expected struct SubjectInput with 5 elements"},
  });
}

// Elements are read before a surplus is noticed, so [1,"B","C"] reports the wrong type of its
// first element and not its length of 3.
TEST(CodecRead, LengthErrorsOfTheArrayForm) {
  expect_reads<ClassroomInput>({
      {R"([])", "invalid length 0, expected struct ClassroomInput with 2 elements"},
      {R"(["A"])", "invalid length 1, expected struct ClassroomInput with 2 elements"},
      {R"(["A","B"])", R"(ok {"name":"A","code":"B"})"},
      {R"(["A","B","C"])", "invalid length 3, expected fewer elements in array"},
      {R"([1,"B","C"])", "invalid type: integer `1`, expected a string"},
  });
  // One expected element takes the singular word. The inner brackets are the list itself: [] has
  // no field at all, while [[]] holds one empty list.
  expect_reads<ProbeIds>({
      {R"([])", "invalid length 0, expected struct ProbeIds with 1 element"},
      {R"([[]])", R"(ok {"class_subject_ids":[]})"},
      {R"({"class_subject_ids":[3,4]})", R"(ok {"class_subject_ids":[3,4]})"},
  });
  // The length in the error is the index of the required field that found no element, not the size
  // of the input. For [1], the fields at 1, 2 and 3 take their defaults and last, at index 4,
  // fails, giving "invalid length 4". A default replaces an absent field but not a null one. The
  // field on becomes true when absent, from its named default, although the struct initialises it
  // to false.
  expect_reads<ProbeTail>({
      {R"([1])", "invalid length 4, expected struct ProbeTail with 5 elements"},
      {R"([1,true,false,[2]])", "invalid length 4, expected struct ProbeTail with 5 elements"},
      {R"([1,true,false,[2],5])", R"(ok {"first":1,"flag":true,"on":false,"list":[2],"last":5})"},
      {R"({"first":1,"last":5})", R"(ok {"first":1,"flag":false,"on":true,"list":[],"last":5})"},
      {R"({"first":1,"last":5,"flag":null})", "invalid type: null, expected a boolean"},
      {R"({"first":1,"last":5,"flag":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"first":1,"last":5,"flag":"true"})", R"(invalid type: string "true", expected a boolean)"},
      {R"({"first":1,"last":5,"list":null})", "invalid type: null, expected a sequence"},
      {R"({"first":1})", "missing field `last`"},
  });
  // Optional without a default differs between the forms: an absent key is empty, but the array
  // must spell out null. So [1] fails at index 1 for start_time, and [1,"08:00"] at index 2 for
  // end_time.
  expect_reads<ProbePeriod>({
      {R"([1,"08:00"])", "invalid length 2, expected struct ProbePeriod with 3 elements"},
      {R"([1])", "invalid length 1, expected struct ProbePeriod with 3 elements"},
      {R"([1,null,null])", R"(ok {"period":1,"start_time":null,"end_time":null})"},
      {R"({"period":1})", R"(ok {"period":1,"start_time":null,"end_time":null})"},
      {R"({"period":1,"end_time":"08:40"})", R"(ok {"period":1,"start_time":null,"end_time":"08:40"})"},
  });
}

// A u64 field reaches 18446744073709551615, twice the i64 range, and calls a negative integer an
// invalid value. The boxed field lets a record contain its own type, to whatever depth the input
// has.
TEST(CodecRead, CountsAndBoxedRecords) {
  // Each level chooses its own form: here an object holds an array that holds another object, and
  // all three counts come out as objects. The error for an inner count of -2 does not say at which
  // level it arose.
  expect_reads<ProbeNode>({
      {R"({"count":0})", R"(ok {"count":0,"next":null})"},
      {R"({"count":18446744073709551615})", R"(ok {"count":18446744073709551615,"next":null})"},
      {R"({"count":9223372036854775807})", R"(ok {"count":9223372036854775807,"next":null})"},
      {R"({"count":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"count":1.0})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"count":"1"})", R"(invalid type: string "1", expected u64)"},
      {R"({"count":null})", "invalid type: null, expected u64"},
      {R"({"count":1,"next":[2,{"count":3}]})",
       R"(ok {"count":1,"next":{"count":2,"next":{"count":3,"next":null}}})"},
      {R"({"count":1,"next":{"count":-2}})", "invalid value: integer `-2`, expected u64"},
      {R"({"count":1,"next":5})", "invalid type: integer `5`, expected struct ProbeNode"},
  });
}

TEST(CodecRead, NestedRecordsFreeValuesAndAliases) {
  // What name alone produces. The other cases differ from this in the field they set.
  const std::string empty =
      R"(ok {"name":"x","period":null,"rooms":[],"rotation":"location","rule":null,"extra":null,"new_key":0})";
  // Errors from nested records come through unchanged, without the outer field's name. The free
  // value extra accepts any shape, but its object keys come out sorted, so "z","a" is written as
  // "a","z". The alias old_key fills the same field as new_key and is written under new_key;
  // giving both is a duplicate, reported under the main name.
  expect_reads<ProbeOuter>({
      {R"({"name":"x"})", empty.c_str()},
      {R"({"name":"x","period":"08:00"})", R"(invalid type: string "08:00", expected struct ProbePeriod)"},
      {R"({"name":"x","period":[1,null]})", "invalid length 2, expected struct ProbePeriod with 3 elements"},
      {R"({"name":"x","rooms":[{"name":"A","code":"B"},{"name":"C"}]})", "missing field `code`"},
      {R"({"name":"x","rooms":[["A","B"],7]})", "invalid type: integer `7`, expected struct ClassroomInput"},
      {R"({"name":"x","extra":{"z":1,"a":[true,null,1.5]}})",
       R"(ok {"name":"x","period":null,"rooms":[],"rotation":"location","rule":null,"extra":{"a":[true,null,1.5],"z":1},"new_key":0})"},
      {R"({"name":"x","old_key":4})",
       R"(ok {"name":"x","period":null,"rooms":[],"rotation":"location","rule":null,"extra":null,"new_key":4})"},
      {R"({"name":"x","new_key":4,"old_key":5})", "duplicate field `new_key`"},
      // Of two wrong fields the one whose key sorts first is reported.
      {R"({"rule":"Never","rotation":"day","name":"x"})",
       "unknown variant `day`, expected `location` or `day_and_location`"},
      {R"({"rule":"Never","name":5})", "invalid type: integer `5`, expected a string"},
      {R"({"rule":"Never"})", "unknown variant `Never`, expected one of `never`, `last_resort`, `any`"},
  });
}

// An enumeration value is a bare word or a map with that word as its one key and null as the
// value. Words match by exact case.
TEST(CodecRead, EnumerationForms) {
  auto rule = [](const std::string& input) {
    auto r = codec::read<DutyDayRule>(Json::parse(input));
    return r.ok() ? "ok " + std::string(codec::word(r.value())) : r.error();
  };
  // The map form is strict on both sides: no key and two keys give the same error, and the value
  // must be null, so even an empty map is refused.
  const Case cases[] = {
      {R"("never")", "ok never"},
      {R"("last_resort")", "ok last_resort"},
      {R"("any")", "ok any"},
      {R"("Never")", "unknown variant `Never`, expected one of `never`, `last_resort`, `any`"},
      {R"("")", "unknown variant ``, expected one of `never`, `last_resort`, `any`"},
      {R"({"never":null})", "ok never"},
      {R"({"any":null})", "ok any"},
      {R"({"never":1})", "invalid type: integer `1`, expected unit"},
      {R"({"never":{}})", "invalid type: map, expected unit"},
      {R"({"Any":null})", "unknown variant `Any`, expected one of `never`, `last_resort`, `any`"},
      {R"({})", "invalid value: map, expected map with a single key"},
      {R"({"any":null,"never":null})", "invalid value: map, expected map with a single key"},
      {R"(3)", "invalid type: integer `3`, expected string or map"},
      {R"(null)", "invalid type: null, expected string or map"},
      {R"(["never"])", "invalid type: sequence, expected string or map"},
  };
  for (const Case& c : cases) EXPECT_EQ(rule(c.input), c.expected) << c.input;

  auto rotation = codec::read<DutyRotation>(Json::parse(R"("day_and_location")"));
  ASSERT_TRUE(rotation.ok());
  EXPECT_EQ(rotation.value(), DutyRotation::DayAndLocation);
  EXPECT_EQ(codec::from_word<DutyRotation>("location"), DutyRotation::Location);
  // Direct lookup answers an unknown word with an empty optional and no error text, so the caller
  // has to handle that case.
  EXPECT_EQ(codec::from_word<DutyRotation>("Location"), std::nullopt);
  // The word is quoted with its own quotes and backslashes escaped: we"ek\ly appears as
  // "we\"ek\\ly".
  EXPECT_EQ(codec::invalid_enum_text<DutyRotation>("we\"ek\\ly"),
            R"(invalid value "we\"ek\\ly" for enum DutyRotation)");
}

// Items of one list may mix the object and array forms. A single record is not taken as a list of
// one, and the first bad item fails the whole list, without its index in the text.
TEST(CodecRead, ListsOfRecords) {
  using Rooms = std::vector<ClassroomInput>;
  expect_reads<Rooms>({
      {R"([])", "ok []"},
      {R"([{"name":"A","code":"B"},["C","D"]])", R"(ok [{"name":"A","code":"B"},{"name":"C","code":"D"}])"},
      {R"({"name":"A","code":"B"})", "invalid type: map, expected a sequence"},
      {R"([{"name":"A","code":"B"},"C"])", R"(invalid type: string "C", expected struct ClassroomInput)"},
      {R"([{"name":"A","code":"B"},{"name":"C"}])", "missing field `code`"},
  });
}

TEST(CodecRead, StringValuesAreQuotedInErrorTexts) {
  expect_reads<ClassroomInput>({
      {R"("a\"b\\c")", R"(invalid type: string "a\"b\\c", expected struct ClassroomInput)"},
      {R"("line\nbreak\t\u0001")", R"(invalid type: string "line\nbreak\t\u{1}", expected struct ClassroomInput)"},
      {R"("Öğretmen")", R"(invalid type: string "Öğretmen", expected struct ClassroomInput)"},
  });
}

// A number set from an int is held as signed, whereas the parser holds a non-negative one as
// unsigned. Both must pass the same range check.
TEST(CodecRead, ValuesBuiltInCodeReadLikeParsedOnes) {
  Json j = {{"name", "A"}, {"code", "B"}, {"homeroom_class_id", 3}};
  auto r = codec::read<TeacherInput>(j);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().homeroom_class_id, 3);
  // The cast comes before the shift because 1 << 63 would overflow an int. The result,
  // 9223372036854775808, is the first value above the i64 range.
  j["homeroom_class_id"] = std::uint64_t{1} << 63;
  EXPECT_EQ(codec::read<TeacherInput>(j).error(), "invalid value: integer `9223372036854775808`, expected i64");
}

}  // namespace
}  // namespace orv
