#pragma once
// How the web-account work talks to the maker's servers: one client per command run with
// a total limit of 60 seconds, a cap on every answer read, and no secret ever sent in the
// clear.
//
// A request that carries a password or a token goes only to an https address, or to a
// plain http one on this machine's loopback (the tests' stand-in server). Any other
// address is refused before anything is sent and counts as an unreachable server: the
// user sees the same as for a server that cannot be reached, and nothing leaves the
// machine.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/http/client.h"
#include "core/json.h"
#include "core/result.h"

namespace orv::bridge {

inline constexpr std::chrono::seconds kAccountLimit{60};
// Far above any answer of the account routes (a token pair, an error object); a larger
// one is cut off as it arrives and reads as an answer that does not decode.
inline constexpr std::size_t kAnswerCap = 256 * 1024;

http::Client account_client();

// https, or http to 127.0.0.1, ::1 or localhost.
bool may_carry_secrets(std::string_view url);

// Sends the request (its address checked, its answer capped at kAnswerCap unless the
// request names a cap of its own): the answer of any status;
// BRIDGE_UNREACHABLE when the address is refused, the request is not sent or no answer
// comes in time; INTERNAL_ERROR when the answer passes the cap.
Result<http::Response> send_account_request(const http::Client& client, http::Request request);

// POST of the body, compact, to the API server's base followed by `path`.
Result<http::Response> post_to_api(const http::Client& client, std::string_view path, const Json& body);

bool succeeded(const http::Response& answer);

}  // namespace orv::bridge
