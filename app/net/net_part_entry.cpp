/*
 * Hands out one table of the network part's functions, in the order of NetPart's fields, under an
 * unmangled name that dlsym can find.
 */
#include "app/net/curl_transfer.h"
#include "app/net/curl_url.h"
#include "app/net/secret_service.h"
#include "app/net_part.h"

extern "C" const orv::NetPart* orv_net_part() {
  static const orv::NetPart part{orv::http::curl_send, orv::http::curl_parse_url, orv::bridge::secret_service_store,
                                 orv::bridge::secret_service_lookup, orv::bridge::secret_service_clear};
  return &part;
}
