#include "app/headless/asset_routes.h"

#include <httplib.h>

#include "app/assets/asset_table.h"

namespace orv::headless {

void serve_assets(httplib::Server& http) {
  http.Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
    // Commands are POSTed; a GET there is no router address either.
    const assets::Asset* asset = req.path.starts_with("/invoke/") ? nullptr : assets::resolve_request(req.path);
    res.set_header("X-Content-Type-Options", "nosniff");
    // The entry page's address carries the run's token until the page removes it.
    res.set_header("Referrer-Policy", "no-referrer");
    if (asset == nullptr) {
      res.status = 404;
      res.set_content("not found", "text/plain; charset=utf-8");
      return;
    }
    res.status = 200;
    res.set_header("Cache-Control", std::string(assets::cache_control(*asset)));
    res.set_header("Vary", "Accept-Encoding");
    if (asset->content_type.starts_with("text/html")) {
      res.set_header("X-Frame-Options", "DENY");
      res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
    }
    if (assets::accepts_brotli(req.get_header_value("Accept-Encoding"))) {
      res.set_header("Content-Encoding", "br");
      res.set_content(std::string(asset->brotli), std::string(asset->content_type));
      return;
    }
    auto plain = assets::decompress(*asset);
    if (!plain.ok()) {
      res.status = 500;
      res.set_content("the stored file is damaged", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(std::move(plain).value(), std::string(asset->content_type));
  });
}

}  // namespace orv::headless
