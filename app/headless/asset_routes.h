#pragma once
// The interface's files over HTTP, straight from the executable's asset table.

namespace httplib {
class Server;
}

namespace orv::headless {

// GET (and HEAD) of any path: the file of the asset table, the entry page for an address
// of the interface's router, or 404. A browser that accepts Brotli gets the stored bytes
// as they are; any other gets them decompressed. The files hold no secret and need no
// token: the page must load before it can read the token from its address.
void serve_assets(httplib::Server& http);

}  // namespace orv::headless
