#pragma once
// The transfers of http::Client, done by libcurl; lives in the network part.
#include "app/http/client.h"

namespace orv::http {

Outcome curl_send(const ClientOptions& options, const Request& request);

}  // namespace orv::http
