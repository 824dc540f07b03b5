/*
 * Passes address parsing on to the network part, which does the transfers too.
 */
#include "app/http/url_parts.h"

#include "app/net_part.h"

namespace orv::http {

std::optional<UrlParts> parse_url(std::string_view url) { return net_part().parse_url(url); }

}  // namespace orv::http
