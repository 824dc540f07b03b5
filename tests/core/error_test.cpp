/*
 * Pins how failures look from outside: the wire name of each sampled code, the JSON built from an
 * error and the line written to stderr. Database errors are sorted into codes by the words of
 * their message. Those that match no known word become INTERNAL_ERROR, and their text goes to the
 * log and not into the JSON.
 */
#include <gtest/gtest.h>

#include "core/error.h"

namespace orv {
namespace {

TEST(ErrorCodes, WireNamesFollowTheMemberNames) {
  // The total is fixed on purpose here: adding or removing a code fails this line until the number
  // is updated.
  EXPECT_EQ(all_error_codes().size(), 73u);
  EXPECT_EQ(wire_name(ErrorCode::FkViolation), "FK_VIOLATION");
  EXPECT_EQ(wire_name(ErrorCode::SolverExeNotFound), "SOLVER_EXE_NOT_FOUND");
  EXPECT_EQ(wire_name(ErrorCode::ClassAlreadyHasHomeroomTeacher), "CLASS_ALREADY_HAS_HOMEROOM_TEACHER");
  EXPECT_EQ(wire_name(ErrorCode::SolverUnavailable), "SOLVER_UNAVAILABLE");
  EXPECT_EQ(error_code_from_wire("PUANTAJ_MONTH_LOCKED"), ErrorCode::PuantajMonthLocked);
  // An unknown name gives an empty result and is not mapped to some fallback code.
  EXPECT_EQ(error_code_from_wire("NOPE"), std::nullopt);
}

struct ClassifyCase {
  std::string message;
  std::string expected_json;
  bool logs;
};

TEST(ErrorCodes, DatabaseMessagesAreClassifiedByTheirWords) {
  // The match is case-sensitive, so the lower-case "unique" is not recognised. UNIQUE wins when
  // CHECK is also present, and NOT NULL has no code of its own.
  const ClassifyCase cases[] = {
      {"UNIQUE constraint failed: teachers.name", R"({"error_code":"DUPLICATE"})", false},
      {"FOREIGN KEY constraint failed", R"({"error_code":"FK_VIOLATION"})", false},
      {"CHECK constraint failed: weekly_hours > 0", R"({"error_code":"VALIDATION_FAILED"})", false},
      {"CHECK and UNIQUE", R"({"error_code":"DUPLICATE"})", false},
      {"NOT NULL constraint failed: teachers.name", R"({"error_code":"INTERNAL_ERROR"})", true},
      {"unique constraint failed", R"({"error_code":"INTERNAL_ERROR"})", true},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    // The engine code is the same in each case, so the differing results can come only from the
    // message.
    std::string json = serialize_app_error(DbError::engine(19, c.message)).dump();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(json, c.expected_json) << c.message;
    if (c.logs) EXPECT_EQ(log, "[db] " + c.message + "\n");
    else EXPECT_EQ(log, "");
  }
}

TEST(ErrorCodes, OtherVariantsAndTheJsonForm) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(serialize_app_error(DbError::row_not_found()).dump(), R"({"error_code":"NOT_FOUND"})");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_EQ(serialize_app_error(JsonError{"bad"}).dump(), R"({"error_code":"INTERNAL_ERROR"})");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[json] bad\n");

  EXPECT_EQ(serialize_app_error(AppError::coded(ErrorCode::FieldTooLong, "name")).dump(),
            R"({"error_code":"FIELD_TOO_LONG","field":"name"})");
  // Keys come out in alphabetical order, which puts details before error_code. A part that was not
  // given, here the field, is left out and not written as null.
  EXPECT_EQ(serialize_app_error(AppError::coded(ErrorCode::ClassHoursExceeded, std::nullopt, Json{{"needed", 3}})).dump(),
            R"({"details":{"needed":3},"error_code":"CLASS_HOURS_EXCEEDED"})");
  EXPECT_EQ(serialize_error_code(ErrorCode::HourOutOfRange).dump(), R"("HOUR_OUT_OF_RANGE")");
  // The diagnostic form shows the member name HourOutOfRange, not the wire name, and spells out
  // the absent details as None.
  EXPECT_EQ(to_diagnostic(AppError::coded(ErrorCode::HourOutOfRange, "hour")),
            R"(Coded { code: HourOutOfRange, field: Some("hour"), details: None })");
}

}  // namespace
}  // namespace orv
