// The master-data commands over the headless shell's HTTP interface on loopback.
#include "school.h"
#include "support/served_dispatcher.h"

namespace orv {
namespace {

TEST(Serve, MasterDataCommandsAnswerOverHttp) {
  test::School school;
  test::ServedDispatcher served(school.app(), school.dispatcher());
  auto post = [&](const std::string& command, const std::string& body) { return served.post(command, body); };

  struct Exchange {
    const char* command;
    const char* body;
    int status;
    const char* answer;  // without time stamps
  };
  const Exchange exchanges[] = {
      {"update_school_hours", R"({"hours":[1,0,100]})", 200, R"({"hours":[0,1,100]})"},
      {"create_class", R"({"input":{"name":"9-A","hours":[100,0]}})", 200,
       R"({"id":1,"name":"9-A","hours":[0,100],"sort_order":null})"},
      {"create_teacher", R"({"input":{"name":"Çağrı","code":"ÇA","homeroom_class_id":1}})", 200,
       R"({"id":1,"name":"Çağrı","code":"ÇA","homeroom_class_id":1,"social_club":null,"branch":null,"sort_order":null})"},
      {"create_teacher", R"({"input":{"name":"Cem","code":"CE","homeroom_class_id":1}})", 400,
       R"({"error_code":"CLASS_ALREADY_HAS_HOMEROOM_TEACHER","field":"homeroom_class_id"})"},
      {"create_subject", R"({"input":{"name":"Fizik","code":"FİZ","weekly_hours":2,"pattern":[1,1]}})", 200,
       R"({"id":1,"name":"Fizik","code":"FİZ","weekly_hours":2,"pattern":[1,1],"group_name":null,"sort_order":null})"},
      {"create_classroom", R"({"input":["Lab","L"]})", 200, R"({"id":1,"name":"Lab","code":"L","sort_order":null})"},
      {"set_classroom_order", R"({"ids":[1]})", 200, "null"},
      {"update_institution", R"({"input":["Lise","",""]})", 200, R"({"name":"Lise","signer_name":"","signer_title":""})"},
      {"set_school_period_times", R"({"times":[[0,"08:00","08:40"]]})", 200,
       R"([{"period":0,"start_time":"08:00","end_time":"08:40"}])"},
      {"delete_teacher", R"({"id":1})", 200, "null"},
      {"get_teacher", R"({"id":1})", 400, R"({"error_code":"NOT_FOUND"})"},
  };
  for (const Exchange& e : exchanges) {
    auto [status, body] = post(e.command, e.body);
    EXPECT_EQ(status, e.status) << e.command << " " << body;
    EXPECT_EQ(status == 200 ? test::without_time_stamps(body) : body, e.answer) << e.command;
  }
}

}  // namespace
}  // namespace orv
