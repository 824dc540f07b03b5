#pragma once
// What the stand-in answers and what it has been asked.
//
// A route is "METHOD /path"; a route ending in "*" covers every path that begins with
// what comes before the "*". Each route has a list of answers, used one per request in
// order; the last one stays and answers every further request. A route without a script
// gets its built-in answer (the routes of the maker's servers that the program uses; the
// web-account routes answer from the accounts of accounts.h, the cloud backups and the
// feedback tickets from cloud.h), any other request 404.
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/fake_servers/accounts.h"
#include "tools/fake_servers/cloud.h"

namespace fake {

using Json = nlohmann::json;

struct Answer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // waited before answering; ended early by release()
  // The body read from this file when the answer is sent (binary packages), in place of
  // `body`.
  std::string body_file;
  // Sent in chunks without a stated length.
  bool chunked = false;
  // When larger than the body: the body goes on with `fill_byte` up to this many bytes
  // in all, made as it is sent and never held, so that a test can be answered with
  // hundreds of megabytes.
  std::uint64_t fill_to = 0;
  char fill_byte = ' ';
  // When above 0: the answer states the whole body's length but the connection is
  // closed after this many bytes of it (an interrupted download).
  std::uint64_t cut_at = 0;
  // Used up by one request, which then gets the route's built-in answer: lets a script
  // put one refusal before the real routes ([{"status": 401}, {"pass": true}]).
  bool pass = false;
};

// {"status": 503, "body": "text" or any JSON value, "content_type": "...",
//  "headers": {"Name": "value"}, "delay_ms": 3000, "body_file": "/path/package.zip",
//  "chunked": true, "fill_to": 419430400, "fill_byte": "9", "cut_at": 1000, "pass": true}; every key may be
//  left out.
Answer answer_from_json(const Json& j);

struct Recorded {
  std::string method;
  std::string path;
  std::string query;  // without the "?"; empty when none
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class Script {
 public:
  // Replaces the answers of the routes named in {"ROUTE": [answer, ...] or answer, ...}.
  void set(const Json& routes);
  // Forgets every script and every recorded request, and releases waiting answers.
  void reset();
  // Records the request and picks its answer.
  Answer take(const Recorded& request);
  Json recorded() const;

  // Waits out the answer's delay unless released (or reset) first.
  void wait(const Answer& answer);
  void release();

  // The web accounts behind the unscripted "/api/v1/auth/" routes.
  Accounts& accounts() { return accounts_; }
  // The cloud backups and feedback tickets behind their unscripted routes.
  Cloud& cloud() { return cloud_; }

 private:
  std::optional<Answer> scripted(const std::string& route);

  mutable std::mutex mu_;
  std::condition_variable released_cv_;
  std::uint64_t release_generation_ = 0;
  std::map<std::string, std::deque<Answer>> routes_;
  std::vector<Recorded> recorded_;
  Accounts accounts_;
  Cloud cloud_;
};

}  // namespace fake
