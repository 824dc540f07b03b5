#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "core/json.h"

namespace orv {

// The closed list of error codes. Only the wire name (SCREAMING_SNAKE_CASE) crosses to
// the interface; the member name appears in diagnostics. Keep the declared order.
#define ORV_ERROR_CODES(X)                                                                  \
  X(InternalError) X(ValidationFailed) X(NotFound) X(Duplicate) X(FkViolation)             \
  X(TransactionFailed) X(FieldRequired) X(FieldTooLong) X(FieldTooShort) X(FieldOutOfRange) \
  X(PatternSumMismatch) X(PatternInvalid) X(HourOutOfRange) X(HourNotInSchoolHours)         \
  X(HourNotInClassHours) X(ClassHoursExceeded) X(ParallelLinkMismatch)                      \
  X(ParallelLinkSharedResource) X(LessonGroupHoursMismatch) X(ClassSubjectNotFound)         \
  X(TeacherNotAssigned) X(ClassroomNotAssigned) X(AssignmentConflict) X(PlacementBlocked)   \
  X(LockWithoutValidAssignment) X(SubjectHasClassLessons) X(PeriodTimeInvalid)              \
  X(ClassAlreadyHasHomeroomTeacher) X(DateInvalid) X(AbsenceOverlap) X(SubstituteBusy)      \
  X(SubstituteAbsent) X(NoScheduleInForce) X(ScheduleLocked) X(ValidityOverlap)             \
  X(DateHoliday) X(PuantajMonthLocked) X(DutyScheduleLocked) X(DutyCycleChanged)            \
  X(MissingTeacherAssignments) X(SolverExeNotFound) X(SolverFailed) X(SolverNoSolution)     \
  X(SolverInvalidOutput) X(SolverInvalidInput) X(SolverCancelled) X(SolverTimeout)          \
  X(SolverSoftTimeout) X(EngineNotInstalled) X(EngineNotRunnable) X(EngineDownloadFailed)   \
  X(EngineVerificationFailed) X(EngineTooOld) X(UpdaterCheckFailed) X(UpdaterDownloadFailed) \
  X(BackupNotFound) X(BackupQuotaExceeded) X(BackupFromNewerVersion) X(BridgeAuthRequired)  \
  X(BridgeUnreachable) X(InvalidCredentials) X(EmailNotVerified) X(EmailTaken)              \
  X(RegistrationClosed) X(EmailSendFailed) X(WebBetaOnly) X(FeedbackNotFound)               \
  X(FeedbackClosed) X(FeedbackAttachmentInvalid) X(FeedbackQuotaExceeded) X(RateLimited)    \
  X(WebSolveUnavailable) X(SolverUnavailable)

enum class ErrorCode {
#define ORV_X(name) name,
  ORV_ERROR_CODES(ORV_X)
#undef ORV_X
};

std::string_view member_name(ErrorCode code);  // "HourOutOfRange"
std::string wire_name(ErrorCode code);          // "HOUR_OUT_OF_RANGE"
std::optional<ErrorCode> error_code_from_wire(std::string_view wire);
const std::vector<ErrorCode>& all_error_codes();

// A failure of the SQL access layer, kept whole until it is written out.
struct DbError {
  enum class Kind {
    Engine,       // reported by SQLite itself: `code` is the extended result code
    RowNotFound,  // a query that must return one row returned none
    Other,        // the access layer's own failures (pool timeout, column decoding, ...)
  };
  Kind kind = Kind::Other;
  int code = 0;
  std::string message;

  static DbError engine(int code, std::string message) { return {Kind::Engine, code, std::move(message)}; }
  static DbError row_not_found() { return {Kind::RowNotFound, 0, "no rows returned by a query that expected to return at least one row"}; }
  static DbError other(std::string message) { return {Kind::Other, 0, std::move(message)}; }
};

struct JsonError { std::string message; };
struct IoError {
  std::error_code code;
  std::string context;  // what was being done, with the path
};
struct CodedError {
  ErrorCode code = ErrorCode::InternalError;
  std::optional<std::string> field;
  std::optional<Json> details;
};

// The one error type of every command and every database operation.
class AppError {
 public:
  AppError(DbError e) : v_(std::move(e)) {}
  AppError(JsonError e) : v_(std::move(e)) {}
  AppError(IoError e) : v_(std::move(e)) {}
  AppError(CodedError e) : v_(std::move(e)) {}
  AppError(ErrorCode code) : v_(CodedError{code, std::nullopt, std::nullopt}) {}

  static AppError coded(ErrorCode code) { return AppError(code); }
  static AppError coded(ErrorCode code, std::string field) { return CodedError{code, std::move(field), std::nullopt}; }
  static AppError coded(ErrorCode code, std::optional<std::string> field, Json details) {
    return CodedError{code, std::move(field), std::move(details)};
  }
  static AppError io(std::error_code ec, std::string context) { return IoError{ec, std::move(context)}; }

  const DbError* db() const { return std::get_if<DbError>(&v_); }
  const JsonError* json() const { return std::get_if<JsonError>(&v_); }
  const IoError* io_error() const { return std::get_if<IoError>(&v_); }
  const CodedError* coded_error() const { return std::get_if<CodedError>(&v_); }

  // True when this is a coded error with this code (classification is not applied).
  bool is(ErrorCode code) const { auto* c = coded_error(); return c && c->code == code; }

 private:
  std::variant<DbError, JsonError, IoError, CodedError> v_;
};

// Classifies an error into a code, field and details; writes a diagnostic line for
// failures that the interface must not see the text of.
CodedError to_coded_error(const AppError& error);
// The error answer of a failed command: keys "details", "error_code", "field" in that
// order, the optional ones only when present.
OJson serialize_app_error(const AppError& error);
Json serialize_error_code(ErrorCode code);
// The diagnostic text form used in start-up log lines.
std::string to_diagnostic(const AppError& error);
// One line of the program's diagnostic log (stderr).
void diagnostic_line(const std::string& text);

}  // namespace orv
