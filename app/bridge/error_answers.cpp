#include "app/bridge/error_answers.h"

#include <array>
#include <string>
#include <utility>

#include "core/codec/codec.h"

namespace orv::bridge {
namespace {

using Row = ErrorRow;

constexpr std::array kBridgeCodes = {
    Row{"NOT_FOUND", ErrorCode::BackupNotFound},
    Row{"BACKUP_NOT_FOUND", ErrorCode::BackupNotFound},
    Row{"UNAUTHORIZED", ErrorCode::BridgeAuthRequired},
    Row{"RATE_LIMITED", ErrorCode::RateLimited},
    Row{"WEB_BETA_ONLY", ErrorCode::WebBetaOnly},
    Row{"FIELD_REQUIRED", ErrorCode::ValidationFailed},
    Row{"FIELD_TOO_LONG", ErrorCode::ValidationFailed},
    Row{"VALIDATION_FAILED", ErrorCode::ValidationFailed},
    Row{"EMAIL_NOT_VERIFIED", ErrorCode::EmailNotVerified},
    Row{"INVALID_CREDENTIALS", ErrorCode::InvalidCredentials},
    Row{"BACKUP_QUOTA_EXCEEDED", ErrorCode::BackupQuotaExceeded},
};

constexpr std::array kAuthCodes = {
    Row{"EMAIL_TAKEN", ErrorCode::EmailTaken},
    Row{"RATE_LIMITED", ErrorCode::RateLimited},
    Row{"FIELD_REQUIRED", ErrorCode::ValidationFailed},
    Row{"FIELD_TOO_LONG", ErrorCode::ValidationFailed},
    Row{"FIELD_TOO_SHORT", ErrorCode::ValidationFailed},
    Row{"VALIDATION_FAILED", ErrorCode::ValidationFailed},
    Row{"EMAIL_SEND_FAILED", ErrorCode::EmailSendFailed},
    Row{"REGISTRATION_CLOSED", ErrorCode::RegistrationClosed},
};

constexpr std::array<std::string_view, 5> kFormFields = {"name", "phone", "email", "password", "institution"};


std::optional<std::string> string_member(const std::optional<Json>& body, const char* name) {
  if (!body || !body->is_object()) return std::nullopt;
  auto it = body->find(name);
  if (it == body->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

ErrorCode look_up_error(std::span<const ErrorRow> rows, std::string_view server_code) {
  for (const auto& [text, mapped] : rows)
    if (text == server_code) return mapped;
  return ErrorCode::InternalError;
}

ErrorCode map_bridge_error_code(std::string_view server_code) { return look_up_error(kBridgeCodes, server_code); }

std::optional<Json> answer_body(const http::Response& answer) {
  return codec::parse_value(answer.body);
}

AppError read_error_response(const http::Response& answer, ErrorTable table) {
  if (auto code = string_member(answer_body(answer), "error_code")) return table(*code);
  if (answer.status == 401) return ErrorCode::BridgeAuthRequired;
  if (answer.status == 429) return ErrorCode::RateLimited;
  return ErrorCode::InternalError;
}

AppError check_bridge_response(const http::Response& answer) { return read_error_response(answer, map_bridge_error_code); }

AppError map_auth_error(int status, const std::optional<Json>& body) {
  ErrorCode code = ErrorCode::InternalError;
  if (auto server = string_member(body, "error_code")) code = look_up_error(kAuthCodes, *server);
  else if (status == 429) code = ErrorCode::RateLimited;
  else if (status == 400) code = ErrorCode::ValidationFailed;
  auto field = string_member(body, "field");
  for (auto known : kFormFields)
    if (field && *field == known) return AppError::coded(code, *field);
  return code;
}

}  // namespace orv::bridge
