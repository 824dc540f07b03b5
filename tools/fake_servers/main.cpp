// fake-servers: a stand-in for the maker's API and web servers, on 127.0.0.1 only.
//
//   fake-servers [--port N] [--script FILE]
//
// Prints "listening http://127.0.0.1:PORT" once it accepts connections, then answers
// until SIGTERM or SIGINT. Both servers' routes are served on the one port (their paths
// do not overlap), so a test points SCHEDULER_API_SERVER and ORVANTA_WEB_SERVER at it.
//
// Control routes, for the tests:
//   POST /_control/script    {"POST /api/v1/telemetry/event/batch": [{"status": 503}, {"status": 200}]}
//                            replaces the answers of the named routes (see script.h)
//   GET  /_control/requests  {"requests": [{"method", "path", "query", "headers", "body"}, ...]}
//                            every other request so far, in the order they arrived
//   POST /_control/release   ends the delays of the answers that are waiting now
//   POST /_control/reset     forgets scripts, requests and accounts, and releases waiting
//                            answers
//   POST /_control/verify    {"email": "..."} marks a registered account verified
//   the cloud's and the feedback's own control routes: see cloud.h
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <thread>

#include "tools/fake_servers/script.h"

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

fake::Recorded record_of(const httplib::Request& req) {
  fake::Recorded r;
  r.method = req.method;
  r.path = req.path;
  auto q = req.target.find('?');
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  for (const auto& [name, value] : req.headers) {
    // What the library itself puts among the headers is no part of the request.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    auto& slot = r.headers[lower(name)];
    slot = slot.empty() ? value : slot + ", " + value;
  }
  r.body = req.body;
  return r;
}

// A body sent in pieces of at most 64 KiB: the given text, then the fill byte up to the
// total. A piece that cannot be written (the client has gone) ends the answer.
class BodyMaker {
 public:
  BodyMaker(std::string start, std::uint64_t fill_to, char fill_byte, std::uint64_t cut_at = 0)
      : start_(std::move(start)), size_(std::max<std::uint64_t>(fill_to, start_.size())), fill_(65536, fill_byte),
        cut_at_(cut_at) {}

  std::size_t size() const { return static_cast<std::size_t>(size_); }

  bool send(std::size_t offset, httplib::DataSink& sink) const {
    // Past the cut the answer ends without its remaining bytes: the connection closes.
    if (cut_at_ > 0 && offset >= cut_at_) return false;
    if (offset >= size_) {
      sink.done();
      return true;
    }
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(fill_.size(), size_ - offset));
    if (cut_at_ > 0) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, cut_at_ - offset));
    if (offset < start_.size()) return sink.write(start_.data() + offset, std::min(n, start_.size() - offset));
    return sink.write(fill_.data(), n);
  }

 private:
  std::string start_;
  std::uint64_t size_;
  std::string fill_;
  std::uint64_t cut_at_;
};

void serve_control(httplib::Server& svr, fake::Script& script) {
  svr.Post("/_control/script", [&](const httplib::Request& req, httplib::Response& res) {
    auto routes = fake::Json::parse(req.body, nullptr, false);
    if (!routes.is_object()) {
      res.status = 400;
      res.set_content(R"({"error":"the script is not a JSON object"})", "application/json");
      return;
    }
    script.set(routes);
    res.status = 204;
  });
  svr.Get("/_control/requests", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(script.recorded().dump(), "application/json");
  });
  svr.Post("/_control/release", [&](const httplib::Request&, httplib::Response& res) {
    script.release();
    res.status = 204;
  });
  svr.Post("/_control/verify", [&](const httplib::Request& req, httplib::Response& res) {
    auto body = fake::Json::parse(req.body, nullptr, false);
    bool known = body.is_object() && body.contains("email") && body["email"].is_string() &&
                 script.accounts().verify(body["email"].get<std::string>());
    res.status = known ? 204 : 404;
  });
  svr.Post("/_control/feedback/answer", [&](const httplib::Request& req, httplib::Response& res) {
    auto got = script.cloud().control_answer(fake::Json::parse(req.body, nullptr, false));
    res.status = got.status;
    if (!got.body.empty()) res.set_content(got.body, got.content_type);
  });
  svr.Post("/_control/cloud-backup", [&](const httplib::Request& req, httplib::Response& res) {
    auto got = script.cloud().control_seed_backup(fake::Json::parse(req.body, nullptr, false));
    res.status = got.status;
    res.set_content(got.body, got.content_type);
  });
  svr.Get("/_control/feedback", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(script.cloud().tickets().dump(), "application/json");
  });
  svr.Post("/_control/reset", [&](const httplib::Request&, httplib::Response& res) {
    script.reset();
    res.status = 204;
  });
}

void serve_routes(httplib::Server& svr, fake::Script& script) {
  auto handler = [&](const httplib::Request& req, httplib::Response& res) {
    fake::Answer a = script.take(record_of(req));
    script.wait(a);
    res.status = a.status;
    for (const auto& [name, value] : a.headers) res.set_header(name.c_str(), value);
    if (!a.body_file.empty()) {
      std::ifstream in(a.body_file, std::ios::binary);
      a.body.assign(std::istreambuf_iterator<char>(in), {});
    }
    const bool filled = a.fill_to > a.body.size();
    if (a.chunked || filled || a.cut_at > 0) {
      auto body = std::make_shared<const BodyMaker>(std::move(a.body), a.fill_to, a.fill_byte, a.cut_at);
      if (a.chunked) {
        res.set_chunked_content_provider(a.content_type, [body](std::size_t offset, httplib::DataSink& sink) {
          return body->send(offset, sink);
        });
      } else {
        res.set_content_provider(body->size(), a.content_type,
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   return body->send(offset, sink);
                                 });
      }
    } else if (!a.body.empty()) {
      res.set_content(a.body, a.content_type.c_str());
    }
  };
  const char* any = R"(/.*)";
  svr.Get(any, handler);
  svr.Post(any, handler);
  svr.Put(any, handler);
  svr.Patch(any, handler);
  svr.Delete(any, handler);
}

int usage() {
  std::fprintf(stderr, "usage: fake-servers [--port N] [--script FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  fake::Script script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--script" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      auto routes = fake::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
      if (!routes.is_object()) return usage();
      script.set(routes);
    } else {
      return usage();
    }
  }

  // The signals are taken by one thread, which ends the serving.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  httplib::Server svr;
  // Hanging answers hold a thread each; enough for a test's concurrent requests.
  svr.new_task_queue = [] { return new httplib::ThreadPool(32); };
  svr.set_payload_max_length(std::size_t{1} << 30);
  // One request per connection: a client that keeps an idle connection can send on it just
  // as the keep-alive limit closes it here, which a loaded machine makes likely (Node's fetch
  // then fails with "terminated"). A stand-in gains nothing from keeping connections.
  svr.set_keep_alive_max_count(1);
  serve_control(svr, script);
  serve_routes(svr, script);

  if (port == 0) port = svr.bind_to_any_port("127.0.0.1");
  else if (!svr.bind_to_port("127.0.0.1", port)) port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "fake-servers: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("listening http://127.0.0.1:%d\n", port);
  std::fflush(stdout);

  std::thread watcher([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    script.release();
    svr.stop();
  });
  svr.listen_after_bind();
  script.release();
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  return 0;
}
