#include "app/engine/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace orv::engine {
namespace {

// A search that keeps finding new processes is a tree that forks faster than it can be
// stopped; after this many rounds what was found is killed anyway.
constexpr int kSearchRounds = 16;

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
};

// The numeric entries of a /proc folder ("/proc" itself, or a process's "fd").
template <class F>
void for_each_number(const std::string& folder, F&& f) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    const long n = std::strtol(e->d_name, &end, 10);
    if (end != e->d_name && *end == '\0') f(n, e->d_name);
  }
  ::closedir(dir);
}

// "pid (name) state ppid pgrp ...": the name may hold any byte, ')' included, so the
// fields are read after the last ')'.
bool read_entry(pid_t pid, ProcessEntry& entry) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return false;
  const std::string text(buffer, static_cast<std::size_t>(n));
  const auto close = text.rfind(')');
  if (close == std::string::npos || close + 4 >= text.size()) return false;
  char* cursor = nullptr;
  entry.pid = pid;
  entry.parent = static_cast<pid_t>(std::strtol(text.c_str() + close + 4, &cursor, 10));
  entry.group = static_cast<pid_t>(std::strtol(cursor, nullptr, 10));
  return true;
}

std::vector<ProcessEntry> list_processes() {
  std::vector<ProcessEntry> all;
  for_each_number("/proc", [&](long pid, const char*) {
    ProcessEntry e;
    if (read_entry(static_cast<pid_t>(pid), e)) all.push_back(e);
  });
  return all;
}

bool holds_pipe(pid_t pid, const std::string& pipe_link) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  bool found = false;
  for_each_number(folder, [&](long, const char* name) {
    if (found) return;
    char target[64];
    const std::string link = folder + "/" + name;
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    found = n > 0 && pipe_link.compare(0, std::string::npos, target, static_cast<std::size_t>(n)) == 0;
  });
  return found;
}

}  // namespace

void end_process_tree(pid_t root, ino_t output_pipe) {
  const pid_t self = ::getpid();
  const std::string pipe_link = "pipe:[" + std::to_string(output_pipe) + "]";
  std::set<pid_t> taken;
  auto take = [&](pid_t pid) {
    if (pid <= 1 || pid == self || !taken.insert(pid).second) return false;
    ::kill(pid, SIGSTOP);
    return true;
  };
  ::kill(-root, SIGSTOP);
  take(root);
  for (int round = 0; round < kSearchRounds; ++round) {
    bool grew = false;
    const std::vector<ProcessEntry> all = list_processes();
    // Parents may be listed after their children: go over the list until it adds nothing.
    for (bool added = true; added;) {
      added = false;
      for (const ProcessEntry& e : all)
        if (e.group == root || taken.count(e.parent)) added = take(e.pid) || added;
      grew = grew || added;
    }
    for (const ProcessEntry& e : all)
      if (!taken.count(e.pid) && e.pid != self && e.parent != self && holds_pipe(e.pid, pipe_link))
        grew = take(e.pid) || grew;
    if (!grew) break;
  }
  ::kill(-root, SIGKILL);
  for (pid_t pid : taken) ::kill(pid, SIGKILL);
}

}  // namespace orv::engine
