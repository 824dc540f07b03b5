// Records of backups, solving and the web services.
#include <gtest/gtest.h>

#include "core/models/backup.h"
#include "core/models/solve.h"
#include "core/models/web.h"
#include "support/record_cases.h"

namespace orv {
namespace {

using test::expect_reads;
using test::expect_text_reads;

TEST(ServiceRecords, BackupInputDecoding) {
  expect_reads<BackupInput>({
      {R"({"name":"Dönem sonu"})", R"(ok {"name":"Dönem sonu"})"},
      {R"(["Dönem sonu"])", R"(ok {"name":"Dönem sonu"})"},
      {R"({"name":"x","id":"../etc"})", R"(ok {"name":"x"})"},
      {R"({})", "missing field `name`"},
      {R"([])", "invalid length 0, expected struct BackupInput with 1 element"},
      {R"(["a","b"])", "invalid length 2, expected fewer elements in array"},
      {R"({"name":null})", "invalid type: null, expected a string"},
  });
}

TEST(ServiceRecords, BackupEntryFromServerAnswers) {
  const std::string entry = R"(ok {"id":"b-1","name":"Yedek","created_at":"2025-03-01T10:00:00Z","size_bytes":4096,"kind":"manual"})";
  expect_text_reads<BackupEntry>({
      {R"({"id":"b-1","name":"Yedek","created_at":"2025-03-01T10:00:00Z","size_bytes":4096,"kind":"manual"})", entry},
      {R"({"kind":"manual","size_bytes":4096,"created_at":"2025-03-01T10:00:00Z","name":"Yedek","id":"b-1","owner":7})",
       entry},
      {R"({"id":"b-1","name":"Yedek","created_at":"c","size_bytes":4096})", "missing field `kind` at line 1 column 62"},
      {R"({"id":"b-1","name":"Yedek","created_at":"c","size_bytes":40.5,"kind":"auto"})",
       "invalid type: floating point `40.5`, expected i64 at line 1 column 61"},
      {R"({"id":"b-1","name":"Yedek","created_at":"c","size_bytes":9223372036854775808,"kind":"auto"})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 76"},
      {R"({"id":"b-1","id":"b-2"})", "duplicate field `id` at line 1 column 16"},
  });
  expect_text_reads<std::vector<BackupEntry>>({
      {R"([])", "ok []"},
      {R"([{"id":"a","name":"n","created_at":"c","size_bytes":1,"kind":"auto"},{"id":"b"}])",
       "missing field `name` at line 1 column 79"},
  });
  test::expect_round_trip(BackupEntry{"auto", "Otomatik Yedek", "2025-03-01T10:00:00.000Z", 123456789012, "auto"});
}

TEST(ServiceRecords, BackupMetaFileLayout) {
  // Quote and backslash escaped, Turkish letters as they are, no line break at the end.
  const BackupMeta meta{"Yıl \"sonu\" C:\\yedek", "2025-03-01T10:00:00.000Z", "manual"};
  const std::string file = codec::to_pretty(meta);
  EXPECT_EQ(file,
            "{\n"
            "  \"name\": \"Yıl \\\"sonu\\\" C:\\\\yedek\",\n"
            "  \"created_at\": \"2025-03-01T10:00:00.000Z\",\n"
            "  \"kind\": \"manual\"\n"
            "}");
  auto back = codec::read_text<BackupMeta>(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value().name, meta.name);
  expect_text_reads<BackupMeta>({
      {"{\n  \"name\": \"x\",\n  \"kind\": \"auto\"\n}", "missing field `created_at` at line 4 column 1"},
  });
}

TEST(ServiceRecords, CampaignAndVideosFromServerAnswers) {
  expect_text_reads<ActiveCampaignResponse>({
      {R"({"campaign":{"key":"k25","name":"Erken kayıt","end_date":"2025-06-30","extra":1}})",
       R"(ok {"campaign":{"key":"k25","name":"Erken kayıt","end_date":"2025-06-30"}})"},
      {R"({"campaign":null})", R"(ok {"campaign":null})"},
      {R"({})", R"(ok {"campaign":null})"},
      {R"({"campaign":{"key":"k25","name":"Erken kayıt"}})", "missing field `end_date` at line 1 column 47"},
      {R"({"campaign":"k25"})", R"(invalid type: string "k25", expected struct SignupCampaignInfo at line 1 column 17)"},
  });
  expect_text_reads<std::vector<TrainingVideo>>({
      {R"([{"key":"intro","youtubeId":"abc123","title":"Başlangıç"}])",
       R"(ok [{"key":"intro","youtube_id":"abc123","title":"Başlangıç","description":null}])"},
      {R"([{"key":"intro","youtube_id":"abc123","title":"Başlangıç","description":"Kısa","views":9}])",
       R"(ok [{"key":"intro","youtube_id":"abc123","title":"Başlangıç","description":"Kısa"}])"},
      {R"([{"key":"intro","youtube_id":"abc123","youtubeId":"abc123","title":"Başlangıç"}])",
       "duplicate field `youtube_id` at line 1 column 49"},
      {R"([{"key":"intro","title":"Başlangıç"}])", "missing field `youtube_id` at line 1 column 39"},
  });
  // The cache file holds the list in the written form, which reads back as it was.
  test::expect_round_trip(
      std::vector<TrainingVideo>{{"intro", "abc123", "Başlangıç", std::nullopt}, {"plan", "x_9", "Plan", "Açıklama"}});
  EXPECT_EQ(codec::to_compact(SignupCampaignInfo{"k25", "Erken kayıt", "2025-06-30"}),
            R"({"key":"k25","name":"Erken kayıt","end_date":"2025-06-30"})");
}

TEST(ServiceRecords, ScheduledLessonDecoding) {
  const std::string bare =
      R"(ok {"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":null,"classroom_id":null,"teacher_ids":[],)"
      R"("classroom_ids":[],"duration":2,"lesson_hours":null})";
  expect_reads<ScheduledLessonOutput>({
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2})", bare},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"teacher_id":null,"lesson_hours":null,"x":{"y":[1]}})",
       bare},
      {R"([31,2,7,null,null,[],[],2,null])", bare},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":4,"classroom_id":6,"teacher_ids":[4,5],)"
       R"("classroom_ids":[6],"duration":3,"lesson_hours":[[100,101],[305,305]]})",
       R"(ok {"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":4,"classroom_id":6,"teacher_ids":[4,5],)"
       R"("classroom_ids":[6],"duration":3,"lesson_hours":[[100,101],[305,305]]})"},
      // Blocks keep their shape; it is checked where the hours are expanded.
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":-1,"lesson_hours":[[3],[5,4],[]]})",
       R"(ok {"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":null,"classroom_id":null,"teacher_ids":[],)"
       R"("classroom_ids":[],"duration":-1,"lesson_hours":[[3],[5,4],[]]})"},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"lesson_hours":[]})",
       R"(ok {"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":null,"classroom_id":null,"teacher_ids":[],)"
       R"("classroom_ids":[],"duration":2,"lesson_hours":[]})"},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"teacher_ids":null})",
       "invalid type: null, expected a sequence"},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2.0})",
       "invalid type: floating point `2.0`, expected i64"},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"lesson_hours":[[1,"2"]]})",
       R"(invalid type: string "2", expected i64)"},
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"lesson_hours":[5]})",
       "invalid type: integer `5`, expected a sequence"},
      {R"({"class_lesson_id":18446744073709551615,"class_id":2,"lesson_id":7,"duration":2})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"class_lesson_id":31,"lesson_id":7})", "missing field `class_id`"},
  });

  // The array form: the first missing element without a default is named; the two
  // lists may be cut off, the hours may not.
  const std::vector<std::pair<std::string, std::string>> lengths = {
      {"[]", "0"},
      {"[31]", "1"},
      {"[31,2]", "2"},
      {"[31,2,7]", "3"},
      {"[31,2,7,null]", "4"},
      {"[31,2,7,null,null]", "7"},
      {"[31,2,7,null,null,[]]", "7"},
      {"[31,2,7,null,null,[],[]]", "7"},
      {"[31,2,7,null,null,[],[],2]", "8"},
  };
  for (const auto& [input, position] : lengths) {
    EXPECT_EQ(test::read_outcome<ScheduledLessonOutput>(input),
              "invalid length " + position + ", expected struct ScheduledLessonOutput with 9 elements")
        << input;
  }
  EXPECT_EQ(test::read_outcome<ScheduledLessonOutput>("[31,2,7,null,null,[],[],2,null,0]"),
            "invalid length 10, expected fewer elements in array");

  expect_text_reads<ScheduledLessonOutput>({
      {R"({"class_lesson_id":31,"class_id":2,"lesson_id":7,"duration":2,"teacher_id":null,"teacher_id":4})",
       "duplicate field `teacher_id` at line 1 column 92"},
      {R"({"class_lesson_id":31,"x":1,"x":2,"class_id":2,"lesson_id":7,"duration":2})",
       "ok " + bare.substr(3)},
  });
}

TEST(ServiceRecords, ScheduledLessonsAreWrittenAndReadBackAsTheyWere) {
  const std::vector<ScheduledLessonOutput> preview = {
      {31, 2, 7, 4, std::nullopt, {4, 5}, {}, 3, std::vector<std::vector<std::int64_t>>{{100, 101}, {305, 305}}},
      {32, 2, 8, std::nullopt, 6, {}, {6}, 2, std::nullopt},
  };
  const std::string written = codec::to_compact(preview);
  EXPECT_EQ(written,
            R"([{"class_lesson_id":31,"class_id":2,"lesson_id":7,"teacher_id":4,"classroom_id":null,"teacher_ids":[4,5],)"
            R"("classroom_ids":[],"duration":3,"lesson_hours":[[100,101],[305,305]]},)"
            R"({"class_lesson_id":32,"class_id":2,"lesson_id":8,"teacher_id":null,"classroom_id":6,"teacher_ids":[],)"
            R"("classroom_ids":[6],"duration":2,"lesson_hours":null}])");
  // What a preview gave the interface comes back as the argument of the apply.
  auto back = codec::read<std::vector<ScheduledLessonOutput>>(Json::parse(written));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value(), preview);
}

TEST(ServiceRecords, SolveScopeDecoding) {
  expect_reads<SolveScopeArg>({
      {R"({"kind":"teacher","id":12})", R"(ok {"kind":"teacher","id":12})"},
      {R"(["teacher",12])", R"(ok {"kind":"teacher","id":12})"},
      {R"(["fill_unplaced",null])", R"(ok {"kind":"fill_unplaced","id":null})"},
      // Words and the need of an id are the solve commands' checks.
      {R"({"kind":"class"})", R"(ok {"kind":"class","id":null})"},
      {R"({"kind":"fill_unplaced","id":5,"x":true})", R"(ok {"kind":"fill_unplaced","id":5})"},
      {R"({"kind":"hepsi","id":-1})", R"(ok {"kind":"hepsi","id":-1})"},
      {R"(["teacher"])", "invalid length 1, expected struct SolveScopeArg with 2 elements"},
      {R"(["teacher",12,1])", "invalid length 3, expected fewer elements in array"},
      {R"({"id":12})", "missing field `kind`"},
      {R"({"kind":"teacher","id":"12"})", R"(invalid type: string "12", expected i64)"},
      {R"("teacher")", R"(invalid type: string "teacher", expected struct SolveScopeArg)"},
  });
}

}  // namespace
}  // namespace orv
