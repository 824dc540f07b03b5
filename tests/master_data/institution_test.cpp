// The institution record through the command table.
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

std::string institution(const std::string& name, const std::string& signer, const std::string& title) {
  return "{\"name\":\"" + name + "\",\"signer_name\":\"" + signer + "\",\"signer_title\":\"" + title + "\"}";
}

std::string input(const std::string& name, const std::string& signer = "", const std::string& title = "") {
  return "{\"input\":" + institution(name, signer, title) + "}";
}

TEST(Institution, GetAndUpdate) {
  const std::string a100(100, 'a');
  test::run_cases({
      {"a database that was never saved answers empty texts",
       {ok("get_institution", "{}", institution("", "", ""))}},
      {"texts are trimmed; white space alone becomes empty",
       {ok("update_institution", input("  Atatürk Lisesi  ", "\\tAyşe Kaya\\n", "\\u00a0 "),
           institution("Atatürk Lisesi", "Ayşe Kaya", "")),
        ok("get_institution", "{}", institution("Atatürk Lisesi", "Ayşe Kaya", ""))}},
      {"100 characters after trimming, then 101",
       {ok("update_institution", input("  " + a100 + "  "), institution(a100, "", "")),
        fails("update_institution", input(a100 + "b"), "FIELD_TOO_LONG", "name"),
        ok("get_institution", "{}", institution(a100, "", ""))}},
      {"square brackets are refused before the length",
       {fails("update_institution", input("Okul [adı]"), "VALIDATION_FAILED", "name"),
        fails("update_institution", input(std::string(119, 'x') + "]"), "VALIDATION_FAILED", "name"),
        fails("update_institution", input("Okul", "[x"), "VALIDATION_FAILED", "signer_name"),
        fails("update_institution", input("Okul", "", "Müdür]"), "VALIDATION_FAILED", "signer_title"),
        ok("update_institution", input("Okul", "Ali", "(Müdür) {v} <x>"), institution("Okul", "Ali", "(Müdür) {v} <x>"))}},
      {"the first failing field only; nothing is written",
       {fails("update_institution", input("Okul", std::string(51, 's'), "["), "FIELD_TOO_LONG", "signer_name"),
        fails("update_institution", input("Okul", "", std::string(51, 't')), "FIELD_TOO_LONG", "signer_title"),
        ok("get_institution", "{}", institution("", "", ""))}},
      {"every text must be sent",
       {{"update_institution", R"({"input":{"name":"A","signer_name":"B","signer_title":null}})",
         test::Answer::Rejected,
         R"("invalid args `input` for command `update_institution`: invalid type: null, expected a string")"},
        {"update_institution", R"({"input":["A","B"]})", test::Answer::Rejected,
         R"("invalid args `input` for command `update_institution`: invalid length 2, expected struct Institution with 3 elements")"}}},
  });
}

TEST(Institution, OneRowKeptAcrossSaves) {
  test::School school;
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM institution"), 0);
  EXPECT_EQ(school.ok("update_institution", input("", "", "")), institution("", "", ""));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM institution WHERE id = 1"), 1);

  auto created = school.pool().query_scalar<std::string>("SELECT created_at FROM institution");
  school.backdate("institution");
  school.ok("update_institution", input("Lise", "Ali", "Müdür"));
  EXPECT_EQ(school.count("SELECT COUNT(*) FROM institution"), 1);
  EXPECT_EQ(*school.pool().query_scalar<std::string>("SELECT created_at FROM institution"), *created);
  EXPECT_NE(*school.pool().query_scalar<std::string>("SELECT updated_at FROM institution"), "2000-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace orv
