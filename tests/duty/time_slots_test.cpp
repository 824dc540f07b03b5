// The time slots of a roster: add, rename, delete, and the cells that go with a slot.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::cell_args;
using test::fails;
using test::json_list;
using test::ok;
using test::repeat;
using test::slot_json;

// The name passes through test::q, which turns it into a JSON string, so callers give the plain
// text.
std::string add_slot(int roster, const std::string& name) {
  return R"({"dutyScheduleId":)" + test::n(roster) + R"(,"name":)" + test::q(name) + "}";
}

// A rename names the slot alone; the roster whose names it must not repeat follows from the slot.
std::string rename_slot(int id, const std::string& name) {
  return R"({"id":)" + test::n(id) + R"(,"name":)" + test::q(name) + "}";
}

// Creating and renaming must obey the same name rules, so each name is tried with both commands.
// The limit counts characters, not bytes: name30 takes 60 bytes and passes, and one more letter
// makes it too long.
TEST(DutyTimeSlots, NamesOfOneToThirtyCharacters) {
  const std::string name30 = repeat("öğ", 15);  // 60 bytes
  struct Row {
    std::string name;
    const char* expect;  // "ok" or the error code
  };
  // Names are compared exactly as typed. Blanks are not trimmed, so three spaces count as a name,
  // and " Öğlen" and "öğlen" both differ from the existing "Öğlen"; only the identical spelling is
  // a duplicate.
  for (const Row& r : std::vector<Row>{
           {name30, "ok"},
           {name30 + "x", "FIELD_TOO_LONG"},
           {"", "FIELD_REQUIRED"},
           {"   ", "ok"},
           {" Öğlen", "ok"},
           {"öğlen", "ok"},
           {"Öğlen", "DUPLICATE"},
       }) {
    SCOPED_TRACE(r.name);
    for (const char* command : {"create_duty_time_slot", "update_duty_time_slot"}) {
      SCOPED_TRACE(command);
      // A new school for each command keeps the ids fixed: slots 1 and 2 belong to the first
      // roster, 3 and 4 to the second.
      test::School school;
      school.ok("create_duty_schedule", test::roster_args("Güz"));
      school.ok("create_duty_schedule", test::roster_args("Bahar"));
      bool create = std::string(command) == "create_duty_time_slot";
      // A rename is tried on "Sabah" (1), whose roster has "Öğlen" (2).
      test::Answer a = school.call(command, create ? add_slot(1, r.name) : rename_slot(1, r.name));
      std::string expect = r.expect;
      if (expect == "ok") {
        // Four default slots exist already, so a created one gets id 5, while a rename keeps id 1.
        // The time stamps differ from run to run and are removed before comparing.
        EXPECT_EQ(test::without_time_stamps(a.json), slot_json(create ? 5 : 1, 1, r.name));
      } else {
        // The length and required errors name the field; DUPLICATE comes without one.
        std::string field = expect == "DUPLICATE" ? "" : R"(,"field":"name")";
        EXPECT_EQ(a.json, R"({"error_code":")" + expect + "\"" + field + "}");
      }
      // The other roster keeps its own names.
      EXPECT_EQ(school.ok("list_duty_time_slots", test::roster_id(2)),
                json_list({slot_json(3, 2, "Sabah"), slot_json(4, 2, "Öğlen")}));
    }
  }
}

TEST(DutyTimeSlots, CreateRenameDelete) {
  // The cases reuse ids, for example deleting slot 1 twice, so each depends on starting from the
  // setup steps anew. An unknown roster is answered differently by command: creating a slot gives
  // FK_VIOLATION, listing gives an empty list. In the delete case cells 1 and 2 stand on slot 1 in
  // weeks 0 and 1, which leaves cell 3 on slot 2.
  test::run_cases(
      {
          {"a new slot comes after the default ones; the same name in another roster is fine",
           {ok("create_duty_time_slot", add_slot(1, "Akşam"), slot_json(5, 1, "Akşam")),
            ok("create_duty_time_slot", add_slot(2, "Akşam"), slot_json(6, 2, "Akşam")),
            ok("list_duty_time_slots", test::roster_id(1),
               json_list({slot_json(1, 1, "Sabah"), slot_json(2, 1, "Öğlen"), slot_json(5, 1, "Akşam")}))}},
          {"a slot for a roster that does not exist",
           {fails("create_duty_time_slot", add_slot(9, "Akşam"), "FK_VIOLATION")}},
          {"an unknown slot", {fails("update_duty_time_slot", rename_slot(9, "X"), "NOT_FOUND"),
                               fails("delete_duty_time_slot", R"({"id":9})", "NOT_FOUND")}},
          {"its own name again", {ok("update_duty_time_slot", rename_slot(1, "Sabah"), slot_json(1, 1, "Sabah"))}},
          {"a deleted slot takes its cells in every week; other slots' cells and the locks stay",
           {ok("set_duty_cycle", test::cycle_args(1, 2)),
            ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1, 0)),
            ok("set_duty_assignment", cell_args(1, 1, 0, 1, 1, 1)),
            ok("set_duty_assignment", cell_args(1, 2, 0, 2, 2, 0)),
            ok("set_duty_lock", test::lock_args(1, 1, 0, true)),
            ok("delete_duty_time_slot", R"({"id":1})", "null"),
            ok("list_duty_assignments", test::roster_id(1), json_list({test::cell_json(3, 1, 0, 2, 0, 2, 2)})),
            ok("list_duty_locks", test::roster_id(1), json_list({test::lock_json(0, 1, 0)}))}},
          {"the last slot may go too",
           {ok("delete_duty_time_slot", R"({"id":1})"), ok("delete_duty_time_slot", R"({"id":2})"),
            ok("list_duty_time_slots", test::roster_id(1), "[]")}},
          {"a roster that does not exist has no slots", {ok("list_duty_time_slots", test::roster_id(9), "[]")}},
      },
      test::duty_school());
}

// A rename renews the slot's updated_at.
TEST(DutyTimeSlots, ARenameRenewsTheStamp) {
  test::School school;
  school.ok("create_duty_schedule", test::roster_args("Güz"));
  // Without an old stamp, creation and rename could fall in the same millisecond and the test
  // could not tell a renewed stamp from the first one.
  school.backdate("duty_time_slots");
  // The name sent is the one the slot already has, so even a rename that changes nothing must
  // renew the stamp.
  Json renamed = school.ok_json("update_duty_time_slot", rename_slot(1, "Sabah"));
  EXPECT_NE(renamed["updated_at"], "2000-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace orv
