// The daily capacity of a duty location per roster.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::fails;
using test::ok;

// The count is pasted in as raw JSON text without quotes, so a case can send "-1" or "51" as a
// plain number; the two ids are turned into text here.
std::string capacity_args(int roster, int location, const std::string& count) {
  return R"({"dutyScheduleId":)" + test::n(roster) + R"(,"dutyLocationId":)" + test::n(location) +
         R"(,"requiredCount":)" + count + "}";
}

// Rosters 1 and 2 and locations 1 and 2 come from duty_school, so 9 and 99 stand for ids that do
// not exist. Setting a capacity for an unknown id breaks a foreign key, while listing an unknown
// roster just gives an empty list.
TEST(DutyCapacities, RangeUpsertAndList) {
  // Each case starts from a fresh school: the second one lists a single row although the first
  // stored two. In the first case, 51 is sent for roster 9 and location 9 and still answers
  // FIELD_OUT_OF_RANGE, so the range is checked before the foreign keys; the final list still has
  // 0 for location 1, so the refused -1 overwrote nothing.
  test::run_cases(
      {
          {"0 and 50 are stored, -1 and 51 refused before anything is written",
           {ok("set_duty_location_config", capacity_args(1, 1, "0"), "null"),
            ok("set_duty_location_config", capacity_args(1, 2, "50"), "null"),
            fails("set_duty_location_config", capacity_args(1, 1, "-1"), "FIELD_OUT_OF_RANGE", "required_count"),
            fails("set_duty_location_config", capacity_args(9, 9, "51"), "FIELD_OUT_OF_RANGE", "required_count"),
            ok("list_duty_location_configs", test::roster_id(1),
               R"([{"duty_location_id":1,"required_count":0},{"duty_location_id":2,"required_count":50}])")}},
          {"3 then 2 leaves one row of 2; a 1 is stored like any value",
           {ok("set_duty_location_config", capacity_args(1, 1, "3")),
            ok("set_duty_location_config", capacity_args(1, 1, "2")),
            ok("set_duty_location_config", capacity_args(2, 1, "1")),
            ok("list_duty_location_configs", test::roster_id(1), R"([{"duty_location_id":1,"required_count":2}])"),
            ok("list_duty_location_configs", test::roster_id(2), R"([{"duty_location_id":1,"required_count":1}])")}},
          {"listed by location id, not by the locations' order",
           {ok("set_duty_location_order", R"({"ids":[2,1]})"),
            ok("set_duty_location_config", capacity_args(1, 2, "4")),
            ok("set_duty_location_config", capacity_args(1, 1, "5")),
            ok("list_duty_location_configs", test::roster_id(1),
               R"([{"duty_location_id":1,"required_count":5},{"duty_location_id":2,"required_count":4}])")}},
          {"a new roster and an unknown one list nothing",
           {ok("list_duty_location_configs", test::roster_id(2), "[]"),
            ok("list_duty_location_configs", test::roster_id(99), "[]")}},
          {"an unknown roster or location",
           {fails("set_duty_location_config", capacity_args(9, 1, "1"), "FK_VIOLATION"),
            fails("set_duty_location_config", capacity_args(1, 9, "1"), "FK_VIOLATION")}},
          {"the roster's rows go with it",
           {ok("set_duty_location_config", capacity_args(2, 1, "3")), ok("delete_duty_schedule", R"({"id":2})"),
            ok("list_duty_location_configs", test::roster_id(2), "[]")}},
      },
      test::duty_school());
}

}  // namespace
}  // namespace orv
