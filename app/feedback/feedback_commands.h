#pragma once
// Feedback tickets on the API server, for the signed-in web account: the list, one ticket
// with its conversation, a new ticket (with the client's details set in it), a reply,
// the seen mark and one attachment. Tickets pass through as JSON values; nothing is kept
// on this side.
//
// Every answer is read under a cap: tickets and lists under kTicketCap (a long
// conversation of 2,000-character messages), an attachment under kAttachmentCap (a
// screenshot is at most 1.5 MB).
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/state/bridge_state.h"
#include "core/json.h"
#include "core/result.h"

namespace orv::feedback {

inline constexpr std::uint64_t kTicketCap = 4ull * 1024 * 1024;
inline constexpr std::uint64_t kAttachmentCap = 8ull * 1024 * 1024;

// 1..64 characters, each an ASCII letter, digit or "-".
bool is_valid_feedback_id(std::string_view id);
ErrorCode map_feedback_error_code(std::string_view server_code);

Result<Json> feedback_list(App& app, BridgeState& st);
Result<Json> feedback_get(App& app, BridgeState& st, std::string id);
// `input` must be an object; "platform", "app_version", "os" and "engine_version" are set
// in it (replacing what it holds under those keys).
Result<Json> feedback_create(App& app, BridgeState& st, Json input);
Result<Json> feedback_reply(App& app, BridgeState& st, std::string id, std::string message);
Status feedback_mark_seen(App& app, BridgeState& st, std::string id);
// The attachment's bytes as standard base64.
Result<std::string> feedback_attachment(App& app, BridgeState& st, std::string ticket_id, std::string attachment_id);

}  // namespace orv::feedback
