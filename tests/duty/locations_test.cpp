// Duty locations through the command table: create, bulk create, rename, order, delete.
#include <string>

#include "duty.h"

namespace orv {
namespace {

using test::fails;
using test::json_list;
using test::location_input;
using test::location_json;
using test::ok;
using test::repeat;

// Name and code must each be unique on their own, compared exactly as stored. "Kantin" and "
// Kantin" can therefore stand side by side, and so can the codes "K1" and "k1". When both fields
// are bad, the name is reported first.
TEST(DutyLocations, CreateAndItsRefusals) {
  // The letter takes two bytes in UTF-8, so this name is 50 letters but 100 bytes. A limit counted
  // in bytes would refuse it.
  const std::string name50 = repeat("ş", 50);
  // Every case that creates a location expects id 1 for its first one, so the cases rely on
  // starting from an empty table and cannot build on each other.
  test::run_cases({
      {"the stored location, also by get",
       {ok("create_duty_location", location_input("Bahçe", "BHC"), location_json(1, "Bahçe", "BHC")),
        ok("get_duty_location", R"({"id":1})", location_json(1, "Bahçe", "BHC"))}},
      {"50 two-byte letters, then 51",
       {ok("create_duty_location", location_input(name50, "A"), location_json(1, name50, "A")),
        fails("create_duty_location", location_input(name50 + "ğ", "B"), "FIELD_TOO_LONG", "name")}},
      {"a code of 12, then 13",
       {ok("create_duty_location", location_input("A", "ABCDEFGHIJKL")),
        fails("create_duty_location", location_input("B", "ABCDEFGHIJKLM"), "FIELD_TOO_LONG", "code")}},
      {"an empty name and code: the name is named",
       {fails("create_duty_location", location_input("", ""), "FIELD_REQUIRED", "name"),
        fails("create_duty_location", location_input("A", ""), "FIELD_REQUIRED", "code")}},
      {"texts are stored as given: spaces, blanks only, letter case",
       {ok("create_duty_location", location_input("Kantin", "K1")),
        ok("create_duty_location", location_input(" Kantin", "K2"), location_json(2, " Kantin", "K2")),
        ok("create_duty_location", location_input("   ", "K3"), location_json(3, "   ", "K3")),
        ok("create_duty_location", location_input("kantin", "k1"), location_json(4, "kantin", "k1"))}},
      {"a name or code in use",
       {ok("create_duty_location", location_input("Bahçe", "B")),
        fails("create_duty_location", location_input("Koridor", "B"), "DUPLICATE"),
        fails("create_duty_location", location_input("Bahçe", "X"), "DUPLICATE")}},
      {"an unknown id", {fails("get_duty_location", R"({"id":7})", "NOT_FOUND")}},
  });
}

// An item may be an array or an object with named fields, and one list may mix the two. Ids follow
// the order of the input.
TEST(DutyLocations, BulkCreateIsAllOrNothing) {
  // The refused lists put good items ahead of the bad one, and the listing afterwards shows that
  // these were not kept either. A clash counts both between two items of the list and between an
  // item and a stored row: ["C","A"] fails on the stored code A and takes ["B","B"] down with it.
  test::run_cases({
      {"rows in input order", {ok("create_duty_locations_bulk", R"({"inputs":[["Kantin","K"],{"name":"Bahçe","code":"B"}]})",
                                  json_list({location_json(1, "Kantin", "K"), location_json(2, "Bahçe", "B")}))}},
      {"an empty list", {ok("create_duty_locations_bulk", R"({"inputs":[]})", "[]")}},
      {"the third item with an empty code stores nothing",
       {fails("create_duty_locations_bulk", R"({"inputs":[["A","A"],["B","B"],["C",""]]})", "FIELD_REQUIRED", "code"),
        ok("list_duty_locations", "{}", "[]")}},
      {"two items of one name store neither",
       {fails("create_duty_locations_bulk", R"({"inputs":[["A","A"],["A","B"]]})", "DUPLICATE"),
        ok("list_duty_locations", "{}", "[]")}},
      {"an item whose code is stored already",
       {ok("create_duty_location", location_input("A", "A")),
        fails("create_duty_locations_bulk", R"({"inputs":[["B","B"],["C","A"]]})", "DUPLICATE"),
        ok("list_duty_locations", "{}", json_list({location_json(1, "A", "A")}))}},
  });
}

// A position is a location's place in the list of ids, counted from 1. New locations continue
// after the last position once an order is set; before that they have no position at all, and the
// name decides.
TEST(DutyLocations, OrderAndTheNextPositions) {
  // These steps go to run_cases as its second argument and prepare every case. The ids come from
  // the input order: 1 is Çay Ocağı, 2 is Bahçe and 3 is Zemin Kat.
  const std::vector<test::Step> three = {
      ok("create_duty_locations_bulk", R"({"inputs":[["Çay Ocağı","Ç"],["Bahçe","B"],["Zemin Kat","Z"]]})"),
  };
  // Sorting by bytes would put Ç after Z, so the first case fails if the Turkish order is lost. In
  // the last case [1,1,2] and [1,2,9] both have the right length of three, so comparing lengths is
  // not enough: one repeats an id and the other names an unknown one. The order [2,1,3] is set
  // beforehand so that a half-written refusal would show in the final listing.
  test::run_cases(
      {
          {"without an order, Turkish name order; new rows get none",
           {ok("list_duty_locations", "{}",
               json_list({location_json(2, "Bahçe", "B"), location_json(1, "Çay Ocağı", "Ç"),
                          location_json(3, "Zemin Kat", "Z")}))}},
          {"[3,1,2] is stored as 1,2,3 and lists so; the next single create gets 4, a bulk 5 and 6",
           {ok("set_duty_location_order", R"({"ids":[3,1,2]})", "null"),
            ok("list_duty_locations", "{}",
               json_list({location_json(3, "Zemin Kat", "Z", "1"), location_json(1, "Çay Ocağı", "Ç", "2"),
                          location_json(2, "Bahçe", "B", "3")})),
            ok("create_duty_location", location_input("Alt Kat", "A"), location_json(4, "Alt Kat", "A", "4")),
            ok("create_duty_locations_bulk", R"({"inputs":[["Kantin","K"],["Avlu","AV"]]})",
               json_list({location_json(5, "Kantin", "K", "5"), location_json(6, "Avlu", "AV", "6")}))}},
          {"the ids must be every location's exactly once; nothing changes otherwise",
           {ok("set_duty_location_order", R"({"ids":[2,1,3]})", "null"),
            fails("set_duty_location_order", R"({"ids":[]})", "VALIDATION_FAILED", "ids"),
            fails("set_duty_location_order", R"({"ids":[1,2]})", "VALIDATION_FAILED", "ids"),
            fails("set_duty_location_order", R"({"ids":[1,1,2]})", "VALIDATION_FAILED", "ids"),
            fails("set_duty_location_order", R"({"ids":[1,2,3,9]})", "VALIDATION_FAILED", "ids"),
            fails("set_duty_location_order", R"({"ids":[1,2,9]})", "VALIDATION_FAILED", "ids"),
            ok("list_duty_locations", "{}",
               json_list({location_json(2, "Bahçe", "B", "1"), location_json(1, "Çay Ocağı", "Ç", "2"),
                          location_json(3, "Zemin Kat", "Z", "3")}))}},
      },
      three);
  // The same empty list is refused above, where three locations exist. It passes here because it
  // does name every location, and so this case runs without the preparing steps.
  test::run_cases({{"no locations: [] is the whole list", {ok("set_duty_location_order", R"({"ids":[]})", "null")}}});
}

// The order of the checks is fixed here: first the name, then the code, and only then whether the
// id exists. A caller who sends a bad code for the unknown id 9 hears about the code, not about
// the id.
TEST(DutyLocations, UpdateKeepsThePosition) {
  // The order [2,1] gives location 1 the position 2, which must come back unchanged after the
  // rename. Saving a location under its own name and code is no duplicate, so the uniqueness check
  // has to leave the row itself out. A refused update leaves the stored name and code as they
  // were.
  test::run_cases(
      {
          {"a new name and code; the position stays",
           {ok("set_duty_location_order", R"({"ids":[2,1]})"),
            ok("update_duty_location", R"({"id":1,"input":{"name":"Ön Bahçe","code":"ÖB"}})",
               location_json(1, "Ön Bahçe", "ÖB", "2"))}},
          {"its own name and code again", {ok("update_duty_location", R"({"id":1,"input":["Bahçe","B"]})",
                                              location_json(1, "Bahçe", "B"))}},
          {"another location's code", {fails("update_duty_location", R"({"id":1,"input":["Bahçe","K"]})", "DUPLICATE"),
                                       ok("get_duty_location", R"({"id":1})", location_json(1, "Bahçe", "B"))}},
          {"a name of 50 and a code of 12",
           {ok("update_duty_location", R"({"id":1,"input":[")" + repeat("ö", 50) + R"(","ABCDEFGHIJKL"]})")}},
          {"the name wins over the code, the input over a missing id",
           {fails("update_duty_location", R"({"id":1,"input":[")" + repeat("a", 51) + R"(",""]})", "FIELD_TOO_LONG", "name"),
            fails("update_duty_location", R"({"id":9,"input":["X",""]})", "FIELD_REQUIRED", "code"),
            fails("update_duty_location", R"({"id":9,"input":["X","X"]})", "NOT_FOUND")}},
      },
      {ok("create_duty_locations_bulk", R"({"inputs":[["Bahçe","B"],["Koridor","K"]]})")});
}

// The rename renews updated_at and leaves created_at.
TEST(DutyLocations, AnUnchangedRenameStillRenewsTheStamp) {
  test::School school;
  Json created = school.ok_json("create_duty_location", location_input("Bahçe", "B"));
  // Create and update may fall within the same millisecond, which would make their stamps equal.
  // Moving updated_at back to 2000 first makes a renewed stamp certain to differ.
  school.backdate("duty_locations");
  Json updated = school.ok_json("update_duty_location", R"({"id":1,"input":["Bahçe","B"]})");
  EXPECT_NE(updated["updated_at"], "2000-01-01T00:00:00.000Z");
  // The value is compared with the one returned at creation, so neither the backdating nor the
  // update may touch created_at.
  EXPECT_EQ(updated["created_at"], created["created_at"]);
}

// Locations are shared by the rosters, so deleting one reaches into both of them, while rows of
// another location must survive in the very same roster.
TEST(DutyLocations, DeleteTakesCapacitiesAndCellsOfEveryRoster) {
  // Teachers 2 and 3 stand in roster 2 on the same day and slot and differ in location, so the
  // surviving cell 3 shows that the location decides what goes. The remaining capacity of 0 is a
  // stored row like any other and is still listed. A second delete of the same id is NOT_FOUND,
  // not a silent success.
  test::run_cases(
      {
          {"both rosters lose the location's rows; the other location keeps its",
           {ok("set_duty_location_config", R"({"dutyScheduleId":1,"dutyLocationId":1,"requiredCount":2})"),
            ok("set_duty_location_config", R"({"dutyScheduleId":2,"dutyLocationId":1,"requiredCount":3})"),
            ok("set_duty_location_config", R"({"dutyScheduleId":2,"dutyLocationId":2,"requiredCount":0})"),
            ok("set_duty_assignment", test::cell_args(1, 1, 0, 1, 1)),
            ok("set_duty_assignment", test::cell_args(2, 2, 3, 1, 4)),
            ok("set_duty_assignment", test::cell_args(2, 3, 3, 2, 4)),
            ok("delete_duty_location", R"({"id":1})", "null"),
            ok("list_duty_location_configs", test::roster_id(1), "[]"),
            ok("list_duty_location_configs", test::roster_id(2), R"([{"duty_location_id":2,"required_count":0}])"),
            ok("list_duty_assignments", test::roster_id(1), "[]"),
            ok("list_duty_assignments", test::roster_id(2), json_list({test::cell_json(3, 2, 0, 3, 3, 2, 4)})),
            fails("delete_duty_location", R"({"id":1})", "NOT_FOUND")}},
      },
      test::duty_school());
}

}  // namespace
}  // namespace orv
