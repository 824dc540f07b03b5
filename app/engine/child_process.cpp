#include "app/engine/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace orv::engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kReadChunk = 1 << 20;

std::string system_error(int code) { return std::strerror(code); }

// The inherited environment with the given variables set over it. Built for the child
// alone: the program's own environment is never changed while other threads run.
std::vector<std::string> child_environment(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : set)
      replaced = replaced || (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                              entry[name.size()] == '=');
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  p.reserve(texts.size() + 1);
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// The child leads its own process group, so the group id is its pid; the second kill
// reaches a child that left the group.
void kill_group(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

// Waits for the child's exit status; true when it exited with status 0.
bool reap(pid_t pid) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, 0);
  while (r < 0 && errno == EINTR);
  return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Starts the child; its pid, or the errno value of the failure.
int spawn(const ChildCommand& command, int stdout_write, pid_t& pid) {
  std::filesystem::path program = command.program;
  std::error_code ec;
  // A relative program would otherwise be looked up from the child's new working folder.
  if (!program.empty() && program.is_relative()) program = std::filesystem::absolute(program, ec);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stdout_write, 1);
  if (command.discard_stderr) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (command.working_dir) posix_spawn_file_actions_addchdir_np(&actions, command.working_dir->c_str());

  sigset_t no_signals, reset_signals;
  sigemptyset(&no_signals);
  sigemptyset(&reset_signals);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&reset_signals, s);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigmask(&attr, &no_signals);
  posix_spawnattr_setsigdefault(&attr, &reset_signals);

  std::vector<std::string> argv_texts{program.string()};
  argv_texts.insert(argv_texts.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> env_texts = child_environment(command.set_env);
  auto argv = pointers(argv_texts);
  auto envp = pointers(env_texts);

  const int rc = ::posix_spawn(&pid, argv_texts[0].c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

}  // namespace

ChildOutcome run_child(const ChildCommand& command, const ChildWatch& watch) {
  ChildOutcome out;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    out.error = system_error(errno);
    return out;
  }
  pid_t pid = 0;
  const int rc = spawn(command, pipe_fds[1], pid);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    out.error = system_error(rc);
    return out;
  }

  int output_fd = pipe_fds[0];
  ::fcntl(output_fd, F_SETPIPE_SZ, static_cast<int>(kReadChunk));  // fewer turns for a large answer
  std::vector<char> chunk(kReadChunk);
  const int pidfd = open_pidfd(pid);
  const bool has_deadline = watch.time_limit.has_value();
  const Clock::time_point deadline = Clock::now() + watch.time_limit.value_or(std::chrono::milliseconds(0));
  auto stop = [&](ChildOutcome::End end) {
    kill_group(pid);
    out.end = end;
    out.clean_exit = false;
    reap(pid);
  };

  // Read until the output ends, then wait for the exit, both while watching the cancel
  // descriptor and the deadline. Without a pidfd the exit is waited for blindly.
  for (;;) {
    if (has_deadline && Clock::now() >= deadline) {
      stop(ChildOutcome::End::TimedOut);
      break;
    }
    if (output_fd < 0 && pidfd < 0) {
      out.end = ChildOutcome::End::Exited;
      out.clean_exit = reap(pid);
      break;
    }
    pollfd fds[2];
    nfds_t count = 0;
    fds[count++] = {output_fd >= 0 ? output_fd : pidfd, POLLIN, 0};
    if (watch.cancel_fd >= 0) fds[count++] = {watch.cancel_fd, POLLIN, 0};
    int timeout_ms = -1;
    if (has_deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout_ms = left <= 0 ? 0 : static_cast<int>(left < 60'000 ? left : 60'000);
    }
    const int ready = ::poll(fds, count, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      out.error = system_error(errno);
      stop(ChildOutcome::End::ReadFailed);
      break;
    }
    if (count > 1 && fds[1].revents) {
      stop(ChildOutcome::End::Cancelled);
      break;
    }
    if (!fds[0].revents) continue;  // the deadline is looked at on the next turn
    if (output_fd < 0) {  // the pidfd: the child has exited
      out.end = ChildOutcome::End::Exited;
      out.clean_exit = reap(pid);
      break;
    }
    const ssize_t n = ::read(output_fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      out.error = system_error(errno);
      stop(ChildOutcome::End::ReadFailed);
      break;
    }
    if (n == 0) {
      ::close(output_fd);
      output_fd = -1;
    } else if (out.output.size() + static_cast<std::size_t>(n) > watch.output_cap) {
      stop(ChildOutcome::End::OutputTooLarge);  // nothing beyond the cap is ever held
      break;
    } else {
      out.output.append(chunk.data(), static_cast<std::size_t>(n));
    }
  }
  if (output_fd >= 0) ::close(output_fd);
  if (pidfd >= 0) ::close(pidfd);
  return out;
}

}  // namespace orv::engine
