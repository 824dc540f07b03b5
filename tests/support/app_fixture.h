#pragma once
// Helpers shared by the test binaries of the shell: a temporary folder, a shell double
// and a way to call the real dispatcher with JSON text and wait for its answer.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/dispatch/dispatcher.h"
#include "core/codec/codec.h"
#include "support/hang_guard.h"

namespace orv::test {

// A test binary run by hand, outside ctest, keeps to loopback as well: the maker's
// addresses name a closed local port unless the environment already names others.
inline const bool kLoopbackServers = [] {
  ::setenv("SCHEDULER_API_SERVER", "http://127.0.0.1:1", 0);
  ::setenv("ORVANTA_WEB_SERVER", "http://127.0.0.1:1", 0);
  return true;
}();

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class FakeWindow : public MainWindow {
 public:
  Status set_title(const std::string& t) override {
    std::lock_guard lock(mu);
    title = t;
    return {};
  }
  Result<bool> is_visible() override {
    asked.set_value();
    if (visibility_fails) return AppError::coded(ErrorCode::InternalError);
    std::lock_guard lock(mu);
    return visible;
  }
  Status show() override {
    std::lock_guard lock(mu);
    ++shows;
    visible = true;
    return {};
  }

  std::mutex mu;
  std::string title = "Brenu Orvanta";
  bool visible = false;
  bool visibility_fails = false;
  int shows = 0;
  std::promise<void> asked;
};

class FakeShell : public ShellHost {
 public:
  std::shared_ptr<MainWindow> main_window() override { return window; }
  void request_exit(int code) override { exits.push_back(code); }
  void restart(Restart how) override {
    ++restarts;
    last_restart = how;
  }

  std::shared_ptr<FakeWindow> window;
  std::vector<int> exits;
  std::atomic<int> restarts{0};
  std::optional<Restart> last_restart;
};

// An App on a temporary data folder with its own machine identity file.
struct AppFixture {
  explicit AppFixture(std::size_t workers = 4, bool with_machine_id = true,
                      std::optional<std::filesystem::path> program_file = std::nullopt) {
    AppConfig c;
    c.program_file = std::move(program_file);
    c.data_dir = dir.path() / "data";
    c.local_data_dir = dir.path() / "local";
    c.machine_id_files = {dir.path() / "machine-id"};
    c.workers = workers;
    if (with_machine_id) write_file(dir.path() / "machine-id", "0123456789abcdef0123456789abcdef\n");
    app = std::make_unique<App>(std::move(c), shell);
  }

  TempDir dir;
  FakeShell shell;
  std::unique_ptr<App> app;
};

// What a call was answered with.
struct Answer {
  enum Kind { Resolved, Rejected, Unanswered, NotFound, NoReply } kind = NoReply;
  std::string json;  // compact
  std::vector<std::string> progress;  // "{channel}:{message}" in the order sent

  bool operator==(const Answer&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Answer& a) {
  static const char* names[] = {"Resolved", "Rejected", "Unanswered", "NotFound", "NoReply"};
  return os << names[a.kind] << " " << a.json;
}

class RecordingAnswer final : public dispatch::Responder {
 public:
  std::future<Answer> answer() { return promise_.get_future(); }
  void resolve(OJson v) override { settle(Answer::Resolved, codec::compact(v)); }
  void resolve_text(std::string text) override { settle(Answer::Resolved, std::move(text)); }
  void reject(OJson e) override { settle(Answer::Rejected, codec::compact(e)); }
  void progress(std::uint32_t channel, OJson message) override {
    std::lock_guard lock(mu_);
    progress_.push_back(std::to_string(channel) + ":" + codec::compact(message));
  }
  ~RecordingAnswer() override { settle(Answer::Unanswered, ""); }

 private:
  void settle(Answer::Kind kind, std::string json) {
    std::lock_guard lock(mu_);
    if (settled_) return;
    settled_ = true;
    promise_.set_value(Answer{kind, std::move(json), progress_});
  }
  std::mutex mu_;
  bool settled_ = false;
  std::vector<std::string> progress_;
  std::promise<Answer> promise_;
};

// Starts a call; the future gives its answer.
inline std::future<Answer> start_call(const dispatch::Dispatcher& d, App& app, const std::string& name,
                                      const std::string& args_text) {
  auto answer = std::make_shared<RecordingAnswer>();
  auto future = answer->answer();
  if (!d.invoke(app, dispatch::Call{name, Json::parse(args_text), std::move(answer)})) {
    std::promise<Answer> p;
    p.set_value(Answer{Answer::NotFound, codec::compact(OJson(dispatch::not_found_text(name))), {}});
    return p.get_future();
  }
  return future;
}

// Calls and waits for the answer; a call that hangs gives NoReply after the hang guard.
inline Answer call(const dispatch::Dispatcher& d, App& app, const std::string& name, const std::string& args_text) {
  auto f = start_call(d, app, name, args_text);
  if (f.wait_for(kHangGuard) != std::future_status::ready) return Answer{};
  return f.get();
}

}  // namespace orv::test
