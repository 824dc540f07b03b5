#include "app/feedback/feedback_commands.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <utility>

#include "app/bridge/account_http.h"
#include "app/bridge/error_answers.h"
#include "app/bridge/tokens.h"
#include "app/engine/engine_paths.h"
#include "app/http/servers.h"
#include "app/version.h"
#include "core/codec/codec.h"

namespace orv::feedback {
namespace {

using Row = bridge::ErrorRow;

constexpr std::array kFeedbackCodes = {
    Row{"NOT_FOUND", ErrorCode::FeedbackNotFound},
    Row{"FEEDBACK_NOT_FOUND", ErrorCode::FeedbackNotFound},
    Row{"UNAUTHORIZED", ErrorCode::BridgeAuthRequired},
    Row{"RATE_LIMITED", ErrorCode::RateLimited},
    Row{"FIELD_REQUIRED", ErrorCode::ValidationFailed},
    Row{"VALIDATION_FAILED", ErrorCode::ValidationFailed},
    Row{"FEEDBACK_CLOSED", ErrorCode::FeedbackClosed},
    Row{"FEEDBACK_QUOTA_EXCEEDED", ErrorCode::FeedbackQuotaExceeded},
    Row{"FEEDBACK_ATTACHMENT_INVALID", ErrorCode::FeedbackAttachmentInvalid},
};

constexpr std::string_view kFeedbackPath = "/api/v1/feedback";

std::string ticket_url(std::string_view id) { return http::api_base_url() + std::string(kFeedbackPath) + "/" + std::string(id); }

Result<http::Response> send(App& app, BridgeState& st, const http::Request& request) {
  return bridge::send_authorized(app, st, bridge::account_client(), request, map_feedback_error_code);
}

Result<Json> read_json_response(const http::Response& answer) {
  auto value = codec::parse_value(answer.body);
  if (!value) return ErrorCode::InternalError;
  return std::move(*value);
}

Result<Json> json_exchange(App& app, BridgeState& st, http::Request request) {
  request.max_body = kTicketCap;
  ORV_TRY(http::Response answer, send(app, st, request));
  return read_json_response(answer);
}

http::Request post(std::string url, const Json& body) {
  return http::post_json(std::move(url), body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Empty rather than absent, so that the request states its length of 0.
http::Request post_without_body(std::string url) {
  http::Request request = http::get(std::move(url));
  request.method = "POST";
  request.body = "";
  return request;
}

std::string to_base64(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

}  // namespace

bool is_valid_feedback_id(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

ErrorCode map_feedback_error_code(std::string_view server_code) {
  return bridge::look_up_error(kFeedbackCodes, server_code);
}

Result<Json> feedback_list(App& app, BridgeState& st) {
  return json_exchange(app, st, http::get(http::api_base_url() + std::string(kFeedbackPath)));
}

Result<Json> feedback_get(App& app, BridgeState& st, std::string id) {
  if (!is_valid_feedback_id(id)) return ErrorCode::FeedbackNotFound;
  return json_exchange(app, st, http::get(ticket_url(id)));
}

Result<Json> feedback_create(App& app, BridgeState& st, Json input) {
  if (!input.is_object()) return ErrorCode::ValidationFailed;
  input["platform"] = "desktop";
  input["app_version"] = std::string(kAppVersion);
  // The truth about where it runs, not the other platform's word.
  input["os"] = "linux";
  auto engine = engine::read_installed_engine_version(app);
  input["engine_version"] = engine ? Json(*engine) : Json(nullptr);
  return json_exchange(app, st, post(http::api_base_url() + std::string(kFeedbackPath), input));
}

Result<Json> feedback_reply(App& app, BridgeState& st, std::string id, std::string message) {
  if (!is_valid_feedback_id(id)) return ErrorCode::FeedbackNotFound;
  return json_exchange(app, st, post(ticket_url(id) + "/messages", Json{{"message", message}}));
}

Status feedback_mark_seen(App& app, BridgeState& st, std::string id) {
  if (!is_valid_feedback_id(id)) return ErrorCode::FeedbackNotFound;
  ORV_TRY(http::Response answer, send(app, st, post_without_body(ticket_url(id) + "/seen")));
  (void)answer;
  return {};
}

Result<std::string> feedback_attachment(App& app, BridgeState& st, std::string ticket_id, std::string attachment_id) {
  if (!is_valid_feedback_id(ticket_id) || !is_valid_feedback_id(attachment_id)) return ErrorCode::FeedbackNotFound;
  http::Request request = http::get(ticket_url(ticket_id) + "/attachments/" + attachment_id);
  request.max_body = kAttachmentCap;
  ORV_TRY(http::Response answer, send(app, st, request));
  return to_base64(answer.body);
}

}  // namespace orv::feedback
