#pragma once
// How an error answer of the maker's servers becomes an error code: by the member
// "error_code" of its JSON body, through the table of the call, else by its status.
#include <optional>
#include <span>
#include <utility>
#include <string_view>

#include "app/http/client.h"
#include "core/json.h"
#include "core/result.h"

namespace orv::bridge {

// A call's table: the server's "error_code" text, compared exactly, to an error code.
using ErrorTable = ErrorCode (*)(std::string_view server_code);

// One line of such a table, and the look-up in a list of them (INTERNAL_ERROR for a text
// that no line names).
using ErrorRow = std::pair<std::string_view, ErrorCode>;
ErrorCode look_up_error(std::span<const ErrorRow> rows, std::string_view server_code);

// The table of the sign-in and the cloud-backup calls.
ErrorCode map_bridge_error_code(std::string_view server_code);

// The answer's body as JSON; none when it is not JSON.
std::optional<Json> answer_body(const http::Response& answer);

// An answer outside 200..299, through the table; without a usable "error_code", 401 is
// BRIDGE_AUTH_REQUIRED, 429 RATE_LIMITED, anything else INTERNAL_ERROR. No field.
AppError read_error_response(const http::Response& answer, ErrorTable table);
AppError check_bridge_response(const http::Response& answer);

// The table of the registration calls, with the field the body names when it is one of
// the form's five.
AppError map_auth_error(int status, const std::optional<Json>& body);

}  // namespace orv::bridge
