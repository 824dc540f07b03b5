// The school hours and the period times through the command table.
#include <string>

#include "school.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

const char* kSeededWeek =
    R"({"hours":[0,1,2,3,4,5,6,7,100,101,102,103,104,105,106,107,200,201,202,203,204,205,206,207,)"
    R"(300,301,302,303,304,305,306,307,400,401,402,403,404,405,406,407]})";

const char* kSeededTimes =
    R"([{"period":0,"start_time":"08:00","end_time":"08:40"},{"period":1,"start_time":"08:50","end_time":"09:30"},)"
    R"({"period":2,"start_time":"09:40","end_time":"10:20"},{"period":3,"start_time":"10:30","end_time":"11:10"},)"
    R"({"period":4,"start_time":"11:20","end_time":"12:00"},{"period":5,"start_time":"12:10","end_time":"12:50"},)"
    R"({"period":6,"start_time":"13:00","end_time":"13:40"},{"period":7,"start_time":"13:50","end_time":"14:30"}])";

TEST(SchoolHours, ReplaceTheWeek) {
  test::run_cases({
      {"the seeded week", {ok("get_school_hours", "{}", kSeededWeek)}},
      {"an empty week empties every class's hours",
       {ok("create_class", R"({"input":["9-A",[0,1]]})"), ok("update_school_hours", R"({"hours":[]})", R"({"hours":[]})"),
        ok("get_class", R"({"id":1})", R"({"id":1,"name":"9-A","hours":[],"sort_order":null})")}},
      {"repeats are dropped and the answer is ascending",
       {ok("update_school_hours", R"({"hours":[100,0,100]})", R"({"hours":[0,100]})"),
        ok("update_school_hours", R"({"hours":[201,5]})", R"({"hours":[5,201]})"),
        ok("update_school_hours", R"({"hours":[699]})", R"({"hours":[699]})")}},
      {"one hour out of range changes nothing",
       {fails("update_school_hours", R"({"hours":[0,700]})", "HOUR_OUT_OF_RANGE", "hour"),
        fails("update_school_hours", R"({"hours":[-1]})", "HOUR_OUT_OF_RANGE", "hour"),
        ok("get_school_hours", "{}", kSeededWeek)}},
      {"classes lose the hours that leave the week and gain none",
       {ok("create_class", R"({"input":["A",[0,1]]})"), ok("update_school_hours", R"({"hours":[1,2]})"),
        ok("get_class", R"({"id":1})", R"({"id":1,"name":"A","hours":[1],"sort_order":null})")}},
      {"hours must be a list of integers",
       {{"update_school_hours", R"({"hours":"0"})", test::Answer::Rejected,
         R"("invalid args `hours` for command `update_school_hours`: invalid type: string \"0\", expected a sequence")"}}},
  });
}

TEST(PeriodTimes, ReplaceAllPeriods) {
  test::run_cases({
      {"the seeded times",
       {ok("get_school_period_times", "{}", kSeededTimes)}},
      {"an empty list deletes every period", {ok("set_school_period_times", R"({"times":[]})", "[]"),
                                              ok("get_school_period_times", "{}", "[]")}},
      {"unset and empty times are null",
       {ok("set_school_period_times", R"({"times":[{"period":3},{"period":4,"start_time":"","end_time":null},[5,null,"09:00"]]})",
           R"([{"period":3,"start_time":null,"end_time":null},{"period":4,"start_time":null,"end_time":null},)"
           R"({"period":5,"start_time":null,"end_time":"09:00"}])")}},
      {"periods 0..99, answered by period",
       {ok("set_school_period_times", R"({"times":[{"period":99,"start_time":"23:59"},{"period":0,"start_time":"00:00"}]})",
           R"([{"period":0,"start_time":"00:00","end_time":null},{"period":99,"start_time":"23:59","end_time":null}])"),
        fails("set_school_period_times", R"({"times":[{"period":100}]})", "FIELD_OUT_OF_RANGE", "period"),
        fails("set_school_period_times", R"({"times":[{"period":-1}]})", "FIELD_OUT_OF_RANGE", "period")}},
      {"clock times are exactly HH:MM",
       {fails("set_school_period_times", R"({"times":[{"period":1,"start_time":"8:00"}]})", "PERIOD_TIME_INVALID", "start_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"start_time":"08:0"}]})", "PERIOD_TIME_INVALID", "start_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"start_time":" 08:00"}]})", "PERIOD_TIME_INVALID", "start_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"start_time":"08:00 "}]})", "PERIOD_TIME_INVALID", "start_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"start_time":"24:00"}]})", "PERIOD_TIME_INVALID", "start_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"end_time":"08:60"}]})", "PERIOD_TIME_INVALID", "end_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"end_time":"08.00"}]})", "PERIOD_TIME_INVALID", "end_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"end_time":"0800"}]})", "PERIOD_TIME_INVALID", "end_time"),
        fails("set_school_period_times", R"({"times":[{"period":1,"start_time":"x","end_time":"y"}]})",
              "PERIOD_TIME_INVALID", "start_time"),
        ok("get_school_period_times", "{}", kSeededTimes)}},
      {"the first item of a period wins, after the later one passed its tests",
       {ok("set_school_period_times", R"({"times":[{"period":2,"start_time":"09:00"},{"period":2,"start_time":"10:00"}]})",
           R"([{"period":2,"start_time":"09:00","end_time":null}])"),
        fails("set_school_period_times", R"({"times":[{"period":2,"start_time":"09:00"},{"period":2,"start_time":"9:00"}]})",
              "PERIOD_TIME_INVALID", "start_time"),
        ok("get_school_period_times", "{}", R"([{"period":2,"start_time":"09:00","end_time":null}])")}},
      {"nothing relates the periods: a start after its end is accepted",
       {ok("set_school_period_times", R"({"times":[{"period":1,"start_time":"10:00","end_time":"09:00"}]})",
           R"([{"period":1,"start_time":"10:00","end_time":"09:00"}])")}},
      {"the array form holds all three elements",
       {{"set_school_period_times", R"({"times":[[1,"08:00"]]})", test::Answer::Rejected,
         R"("invalid args `times` for command `set_school_period_times`: invalid length 2, expected struct SchoolPeriodTime with 3 elements")"}}},
  });
}

}  // namespace
}  // namespace orv
