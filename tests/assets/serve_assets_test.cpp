// The headless server hands out the interface's files from the asset table: no token
// needed for them, the token still needed for commands, the Host header always checked.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "app/assets/asset_table.h"
#include "app/command_table.h"
#include "app/headless/server.h"
#include "support/app_fixture.h"

namespace orv {
namespace {

// Each test runs a real server on loopback in a second thread and talks to it over HTTP. SetUp
// binds first, since the client needs the port that bind(0) returns, then starts serving and polls
// until an answer comes. The tests compare answers with the asset table itself, so they need no
// copies of the files. TearDown stops the server before joining, because serve() holds the thread
// until then.
class AssetServer : public testing::Test {
 protected:
  void SetUp() override {
    auto bound = server.bind(0);
    ASSERT_TRUE(bound.ok());
    port = *bound;
    serving = std::thread([this] { server.serve(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(30, 0);
    server_ready();
  }
  void TearDown() override {
    server.stop();
    // TearDown also runs when the bind assertion ends SetUp early; the thread was then never
    // started, and joining it would throw.
    if (serving.joinable()) serving.join();
  }
  void server_ready() {
    test::eventually([&] { return server_running(); });
  }
  // True for an answer of whatever status, since a Result is false only when the request itself
  // failed.
  bool server_running() { return static_cast<bool>(client->Get("/favicon.svg")); }

  httplib::Result get(const std::string& path, httplib::Headers headers = {{"Accept-Encoding", "identity"}}) {
    return client->Get(path, headers);
  }

  test::AppFixture fixture;
  dispatch::Dispatcher dispatcher{command_table()};
  headless::Server server{*fixture.app, dispatcher, "t0k3n"};
  int port = 0;
  std::thread serving;
  std::unique_ptr<httplib::Client> client;
};

// The path must be in the table, as the lookup is dereferenced unchecked.
std::string plain_of(std::string_view path) {
  auto r = assets::decompress(*assets::find_asset(path));
  return r.ok() ? *r : std::string();
}

TEST_F(AssetServer, ServesFilesAndRouterAddressesWithoutTheToken) {
  struct Case {
    std::string path;
    int status;
    std::string file;  // the table's file whose bytes come back
  };
  // The query plays no part in choosing the file. An address without an extension, such as
  // /teachers, gets the index page, while an unknown name with one, such as /missing.js, gets 404.
  const Case cases[] = {
      {"/", 200, "/index.html"},
      {"/?token=abc", 200, "/index.html"},
      {"/teachers", 200, "/index.html"},
      {"/schedules/5/print?kind=hand", 200, "/index.html"},
      {"/favicon.svg?v=1", 200, "/favicon.svg"},
      {"/logo.svg", 200, "/logo.svg"},
      {"/missing.js", 404, ""},
      {"/assets/nothing-00000000.js", 404, ""},
  };
  for (const Case& c : cases) {
    auto res = get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
    if (c.file.empty()) continue;
    const assets::Asset* a = assets::find_asset(c.file);
    EXPECT_EQ(res->body, plain_of(c.file)) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), a->content_type) << c.path;
    EXPECT_EQ(res->get_header_value("Cache-Control"), assets::cache_control(*a)) << c.path;
    EXPECT_FALSE(res->has_header("Content-Encoding")) << c.path;
  }
  auto page = get("/");
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
}

TEST_F(AssetServer, EveryFileOfTheTableIsServed) {
  for (const assets::Asset& a : assets::asset_table()) {
    auto res = get(std::string(a.path));
    ASSERT_TRUE(res) << a.path;
    EXPECT_EQ(res->status, 200) << a.path;
    EXPECT_EQ(res->body.size(), a.plain_size) << a.path;
  }
}

TEST_F(AssetServer, GivesTheStoredBytesToABrowserThatTakesBrotli) {
  const assets::Asset* index = assets::find_asset("/index.html");
  // The path is / but the bytes are those stored for /index.html, sent still compressed.
  auto res = get("/", {{"Accept-Encoding", "gzip, deflate, br, zstd"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(res->body, index->brotli);
}

TEST_F(AssetServer, KeepsCommandsBehindTheTokenAndEverythingBehindTheHost) {
  // Without the token even a wrong method gets 403; the same GET with it gets 404 below, so the
  // token is checked before the route.
  EXPECT_EQ(get("/invoke/machine_info")->status, 403);
  EXPECT_EQ(client->Post("/invoke/machine_info", "{}", "application/json")->status, 403);
  EXPECT_EQ(client->Post("/", "{}", "application/json")->status, 403);
  httplib::Headers with_token = {{std::string(headless::kTokenHeader), "t0k3n"}};
  EXPECT_EQ(client->Post("/invoke/machine_info", with_token, "{}", "application/json")->status, 200);
  EXPECT_EQ(client->Get("/invoke/machine_info", with_token)->status, 404);
  // The port is right and only the name is foreign, so the 403 comes from the name.
  auto foreign = get("/", {{"Host", "evil.example:" + std::to_string(port)}});
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 403);
  EXPECT_EQ(get("/", {{"Host", "localhost:" + std::to_string(port)}})->status, 200);
}

}  // namespace
}  // namespace orv
