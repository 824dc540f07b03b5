// A stand-in for the solver engine, run by the tests as a real child process in place of
// "scheduler.exe" (usually through a link of that name).
//
// It reads its script from "fake_engine.json" beside the path it was started as (its
// argv[0]), records the call and answers as the script says. Script keys:
//   "record_dir"  folder in which each call appends one line to "calls.jsonl":
//                 {"args": [...], "cwd": text, "max_time": text or null, "input": text or
//                 null, "pid": number, "fds": [numbers]}, "fds" the descriptors it held
//                 when it started, "input" holding the content of the file named by
//                 the last argument; the content is also copied to "input-{k}.json" (k
//                 from 0).
//   "version"     the answer to "--version" (default: prints {"engine_version":"1.0.16"}).
//   "answers"     answers to the other calls, the k-th of them (counted from 0, without the
//                 "--version" calls) taking answers[k], the last one once they run out;
//                 without it the script object itself answers.
// An answer object: "stdout" (text), "stdout_hex" (bytes) or "stdout_file" (the content of
// the file at that path: a script that holds an answer of megabytes would itself take
// seconds to read on every call, "--version" ones included), "stderr" (text),
// "delay_ms" before answering, "wait_for_file" (a path: answer only once that file
// exists, so that a test can change the database while the engine is known to run), "flood" (write bytes without end), "hang" (after writing,
// keep standard output open and sleep until killed), "close_and_hang" (close standard
// output, then sleep until killed), "crash" (abort after writing), "helper" (leave a
// child behind that holds standard output open and sleeps, its pid written to
// "helper.pid" in the record folder, then go on: true keeps the helper in the engine's
// process group, "setsid" gives it a session of its own, "orphan" also lets its parent
// exit so that it is handed to another), "exit_code".
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string read_file(const fs::path& p, bool& found) {
  std::ifstream in(p, std::ios::binary);
  found = static_cast<bool>(in);
  return found ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : "";
}

std::string from_hex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void sleep_forever() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

bool is_version_call(int argc, char** argv) { return argc == 2 && std::string(argv[1]) == "--version"; }

// The descriptors open in this process, as /proc lists them, without the one that reads
// the list.
json open_descriptors() {
  json fds = json::array();
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return fds;
  while (const dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.' && std::atoi(e->d_name) != ::dirfd(dir)) fds.push_back(std::atoi(e->d_name));
  ::closedir(dir);
  std::sort(fds.begin(), fds.end());
  return fds;
}

// Appends the call to the record; answers the number of earlier calls that were not
// version queries.
std::size_t record(const fs::path& dir, int argc, char** argv, json fds) {
  json call;
  call["args"] = json::array();
  for (int i = 1; i < argc; ++i) call["args"].push_back(argv[i]);
  call["cwd"] = fs::current_path().string();
  const char* max_time = std::getenv("SCHED_BOOL_MAX_TIME");
  call["max_time"] = max_time ? json(max_time) : json(nullptr);
  bool found = false;
  std::string input = argc > 1 ? read_file(argv[argc - 1], found) : "";
  call["input"] = found ? json(input) : json(nullptr);
  call["pid"] = ::getpid();
  call["fds"] = std::move(fds);

  fs::create_directories(dir);
  bool had = false;
  std::string log = read_file(dir / "calls.jsonl", had);
  std::size_t k = 0, runs = 0;
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1, ++k) {
    json earlier = json::parse(log.substr(start, end - start), nullptr, false);
    if (!earlier.is_discarded() && earlier["args"] != json::array({"--version"})) ++runs;
  }
  if (found) std::ofstream(dir / ("input-" + std::to_string(k) + ".json"), std::ios::binary) << input;
  std::string entry = call.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  int fd = ::open((dir / "calls.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    write_all(fd, entry);
    ::close(fd);
  }
  return runs;
}

// Written whole or not at all, so that a reader never sees half a number.
void write_pid_file(const fs::path& path) {
  const fs::path partial = path.string() + ".partial";
  std::ofstream(partial) << ::getpid();
  fs::rename(partial, path);
}

// A helper that holds standard output open and sleeps; see "helper" above.
void start_helper(const json& kind, const fs::path& record_dir) {
  const bool own_session = kind == "setsid" || kind == "orphan";
  if (!own_session && kind != true) return;
  const pid_t helper = ::fork();
  if (helper != 0) {
    if (kind == "orphan") ::waitpid(helper, nullptr, 0);  // the middle process exits at once
    return;
  }
  if (own_session) ::setsid();
  if (kind == "orphan" && ::fork() != 0) ::_exit(0);
  write_pid_file(record_dir / "helper.pid");
  sleep_forever();
}

[[noreturn]] void answer(const json& a, const fs::path& record_dir) {
  if (a.contains("wait_for_file"))
    while (!fs::exists(a["wait_for_file"].get<std::string>())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (a.contains("delay_ms")) std::this_thread::sleep_for(std::chrono::milliseconds(a["delay_ms"].get<int>()));
  if (a.contains("stderr")) write_all(2, a["stderr"].get<std::string>());
  if (a.contains("stdout")) write_all(1, a["stdout"].get<std::string>());
  if (a.contains("stdout_hex")) write_all(1, from_hex(a["stdout_hex"].get<std::string>()));
  if (a.contains("stdout_file")) {
    bool found = false;
    write_all(1, read_file(a["stdout_file"].get<std::string>(), found));
  }
  if (a.value("flood", false)) {
    const std::string chunk(1 << 20, 'x');
    for (;;) write_all(1, chunk);
  }
  if (a.value("crash", false)) std::abort();
  if (a.contains("helper")) start_helper(a["helper"], record_dir);
  if (a.value("hang", false)) sleep_forever();
  if (a.value("close_and_hang", false)) {
    ::close(1);
    sleep_forever();
  }
  std::exit(a.value("exit_code", 0));
}

}  // namespace

int main(int argc, char** argv) {
  json fds = open_descriptors();  // before this run opens anything of its own
  ::signal(SIGPIPE, SIG_IGN);
  fs::path self = argv[0];
  bool found = false;
  std::string script_text = read_file(self.parent_path() / "fake_engine.json", found);
  json script = found ? json::parse(script_text, nullptr, false) : json::object();
  if (script.is_discarded()) script = json::object();

  std::size_t k = 0;
  const fs::path record_dir = script.value("record_dir", std::string("."));
  if (script.contains("record_dir")) k = record(record_dir, argc, argv, std::move(fds));

  if (is_version_call(argc, argv)) {
    answer(script.contains("version") ? script["version"] : json{{"stdout", R"({"engine_version":"1.0.16"})"}}, record_dir);
  }
  if (script.contains("answers") && script["answers"].is_array() && !script["answers"].empty()) {
    const json& all = script["answers"];
    answer(all[k < all.size() ? k : all.size() - 1], record_dir);
  }
  answer(script, record_dir);
}
