#pragma once
// The headless shell's HTTP interface on a loopback port, serving a test's own app and
// dispatcher on a thread of its own until the object goes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <utility>

#include "app/headless/server.h"

namespace orv::test {

class ServedDispatcher {
 public:
  ServedDispatcher(App& app, const dispatch::Dispatcher& dispatcher)
      : server_(app, dispatcher, headless::new_token()) {
    auto port = server_.bind(0);
    EXPECT_TRUE(port.ok());
    port_ = port.ok() ? *port : 0;
    serving_ = std::thread([this] { server_.serve(); });
  }
  ~ServedDispatcher() {
    server_.stop();
    serving_.join();
  }

  // The status and body of POST /invoke/{command}; status 0 when nothing answered.
  std::pair<int, std::string> post(const std::string& command, const std::string& body) {
    httplib::Client client("127.0.0.1", port_);
    const httplib::Headers headers = {{std::string(headless::kTokenHeader), server_.token()}};
    auto res = client.Post("/invoke/" + command, headers, body, "application/json");
    return res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
  }

 private:
  headless::Server server_;
  int port_ = 0;
  std::thread serving_;
};

}  // namespace orv::test
