#pragma once
// The fake engine installed in a temporary engine folder as "scheduler.exe" and named by
// SCHEDULER_EXE_PATH for the fixture's lifetime, with the script it answers from and the
// calls it recorded.
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/solve_control.h"
#include "core/json.h"
#include "support/app_fixture.h"

namespace orv::test {

// The niceness of a running process as the kernel reports it (field 19 of its stat line,
// counted after the name in parentheses, which may itself hold spaces).
inline int niceness_of(const std::string& pid) {
  const std::string stat = read_file("/proc/" + pid + "/stat");
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 19 && rest >> field; ++i) {
  }
  return std::stoi(field);
}

class FakeEngine {
 public:
  FakeEngine() {
    std::filesystem::create_directories(dir());
    std::filesystem::create_symlink(FAKE_ENGINE_EXE, exe());
    point_at(exe().string());
    script(Json::object());
  }
  ~FakeEngine() { ::unsetenv("SCHEDULER_EXE_PATH"); }

  std::filesystem::path dir() const { return tmp.path() / "engine"; }
  std::filesystem::path exe() const { return dir() / "scheduler.exe"; }
  std::filesystem::path record_dir() const { return tmp.path() / "record"; }
  void point_at(const std::string& path) { ::setenv("SCHEDULER_EXE_PATH", path.c_str(), 1); }

  // The script's keys (see tools/fake_engine); the calls are always recorded.
  void script(Json s) {
    s["record_dir"] = record_dir().string();
    write_file(dir() / "fake_engine.json", s.dump());
  }
  void answer_stdout(const std::string& text, int exit_code = 0) {
    script({{"stdout", text}, {"exit_code", exit_code}});
  }

  std::vector<Json> calls() const {
    std::vector<Json> out;
    std::string log = read_file(record_dir() / "calls.jsonl");
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(Json::parse(log.substr(start, end - start)));
    return out;
  }

  // The files of the engine folder apart from the engine and its script.
  std::vector<std::string> run_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir())) {
      std::string n = e.path().filename().string();
      if (n != "scheduler.exe" && n != "fake_engine.json") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir tmp;
  SolveControl control;
};

}  // namespace orv::test
