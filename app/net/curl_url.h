/*
 * Declares the address parser that the network part builds on curl.
 */
#pragma once
#include "app/http/url_parts.h"

namespace orv::http {

std::optional<UrlParts> curl_parse_url(std::string_view url);

}  // namespace orv::http
