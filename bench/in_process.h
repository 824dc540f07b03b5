#pragma once
// What a benchmark needs to call commands in its own process: a shell without a window,
// and an answer channel that hands the answer text to the caller.
#include <future>
#include <memory>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/dispatch/call.h"
#include "core/codec/codec.h"

namespace orv::bench {

class NoShell : public ShellHost {
 public:
  std::shared_ptr<MainWindow> main_window() override { return nullptr; }
  void request_exit(int) override {}
  void restart(Restart) override {}
};

// (resolved, the answer's JSON text)
class Reply final : public dispatch::Responder {
 public:
  std::future<std::pair<bool, std::string>> result() { return promise_.get_future(); }
  void resolve(OJson v) override { promise_.set_value({true, codec::compact(v)}); }
  void resolve_text(std::string text) override { promise_.set_value({true, std::move(text)}); }
  void reject(OJson e) override { promise_.set_value({false, codec::compact(e)}); }

 private:
  std::promise<std::pair<bool, std::string>> promise_;
};

}  // namespace orv::bench
