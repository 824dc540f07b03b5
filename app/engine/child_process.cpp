#include "app/engine/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/engine/process_tree.h"
#include "app/platform/descriptors.h"
#include "app/platform/file_modes.h"

extern char** environ;

namespace orv::engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::chrono::seconds kOutputCloseWait{5};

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

// Waits for the child's exit status; true when it exited with status 0.
bool reap(pid_t pid) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, 0);
  while (r < 0 && errno == EINTR);
  return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// After the tree was killed, the pipe closes once the last holder is gone. Waits for that
// (the bytes still arriving are dropped), searching again for holders that were missed,
// so that none survives the run; gives up after a while rather than hang the caller.
void wait_for_output_close(pid_t root, ino_t pipe_inode, int output_fd, std::vector<char>& scratch) {
  const Clock::time_point give_up = Clock::now() + kOutputCloseWait;
  while (Clock::now() < give_up) {
    pollfd fd{output_fd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, 200);
    if (ready < 0 && errno != EINTR) return;
    if (ready == 0) {
      end_process_tree(root, pipe_inode);
      continue;
    }
    if (ready < 0) continue;
    const ssize_t n = ::read(output_fd, scratch.data(), scratch.size());
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
  }
}

// Ends the child's whole tree, then reaps the child: it is a zombie until then, so its
// pid cannot name another process while the tree is searched.
void stop_tree(pid_t root, ino_t pipe_inode, int output_fd, std::vector<char>& scratch) {
  end_process_tree(root, pipe_inode);
  if (output_fd >= 0) wait_for_output_close(root, pipe_inode, output_fd, scratch);
  reap(root);
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Everything the child needs between its start and the exec, prepared beforehand: the
// child shares the parent's memory and may only make system calls.
struct SpawnPlan {
  const char* program = nullptr;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  const char* working_dir = nullptr;  // none: the program's own
  // An engine run: a process group of its own, ended with the program, standard input
  // from /dev/null and standard output on `stdout_fd`. Else the child keeps the
  // program's group and streams and runs on by itself.
  bool bound_to_run = true;
  int stdout_fd = -1;
  bool discard_stderr = false;
  int nice = 0;
  // For a child that runs on by itself: it works for the user, not in the data folder.
  mode_t session_umask = 022;
  pid_t parent = 0;
  int error = 0;  // set by the child when a step fails, read by the parent after the exec
};

constexpr std::size_t kSpawnStackSize = std::size_t{256} << 10;

// Signals whose handling the program changes for itself (SIGPIPE ignored, among others)
// and that the engine gets back at their defaults.
bool resets_to_default(int sig) {
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2})
    if (s == sig) return true;
  return false;
}

// Opens /dev/null as descriptor `target` (it may already come out as that one).
__attribute__((no_sanitize("address", "undefined"))) bool open_null_onto(int target, int flags) {
  const int fd = ::open("/dev/null", flags);
  if (fd < 0) return false;
  if (fd == target) return true;
  const bool moved = ::dup2(fd, target) >= 0;
  ::close(fd);
  return moved;
}

[[noreturn]] void fail_in_child(SpawnPlan& plan) {
  plan.error = errno ? errno : EINVAL;
  ::_exit(127);
}

// The child's steps up to the exec, as posix_spawn would take them, with the parent-death
// signal set in between. All signals are blocked on entry (the parent blocked them), so
// no handler of the program runs here; each one that is not ignored, and each of the
// reset signals, is put back to its default before the mask is cleared.
__attribute__((no_sanitize("address", "undefined"))) int child_main(void* arg) {
  SpawnPlan& plan = *static_cast<SpawnPlan*>(arg);
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction current {};
    if (sig == SIGKILL || sig == SIGSTOP || ::sigaction(sig, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_DFL || (current.sa_handler == SIG_IGN && !resets_to_default(sig))) continue;
    struct sigaction to_default {};
    to_default.sa_handler = SIG_DFL;
    ::sigaction(sig, &to_default, nullptr);
  }
  if (plan.bound_to_run) {
    if (::setpgid(0, 0) != 0) fail_in_child(plan);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail_in_child(plan);
    // The parent may have died before the signal was set; then this child was handed to
    // another parent already and is never signalled.
    if (::getppid() != plan.parent) {
      errno = ESRCH;
      fail_in_child(plan);
    }
    if (plan.stdout_fd == 1 ? ::fcntl(1, F_SETFD, 0) != 0 : ::dup2(plan.stdout_fd, 1) < 0) fail_in_child(plan);
    if (!open_null_onto(0, O_RDONLY)) fail_in_child(plan);
  }
  if (!plan.bound_to_run) ::umask(plan.session_umask);
  if (plan.discard_stderr && !open_null_onto(2, O_WRONLY)) fail_in_child(plan);
  // The child gets its three streams and nothing else of the program's.
  platform::close_descriptors_from(3);
  if (plan.working_dir && ::chdir(plan.working_dir) != 0) fail_in_child(plan);
  // Set here rather than from the parent after the start, so that no thread of the
  // engine ever runs at the program's own priority. Lowering needs no privilege; should
  // it fail all the same, the engine runs as it would have.
  if (plan.nice > 0) {
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current < plan.nice) (void)::setpriority(PRIO_PROCESS, 0, plan.nice);
    errno = 0;
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(plan.program, plan.argv, plan.envp);
  fail_in_child(plan);
}

// Starts the child; 0 and its pid, or the errno value of the failure. The child is made
// the way posix_spawn makes one (a clone sharing the parent's memory, the parent held
// until the exec), because posix_spawn offers no way to set the parent-death signal, nor
// to close the descriptors that were opened without close-on-exec. `stdout_write` < 0
// starts a child that runs on by itself (SpawnPlan::bound_to_run).
int spawn(const ChildCommand& command, int stdout_write, pid_t& pid) {
  std::filesystem::path program = command.program;
  std::error_code ec;
  // A relative program would otherwise be looked up from the child's new working folder.
  if (!program.empty() && program.is_relative()) program = std::filesystem::absolute(program, ec);

  std::vector<std::string> argv_texts{program.string()};
  argv_texts.insert(argv_texts.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> env_texts = child_environment(command.set_env);
  auto argv = pointers(argv_texts);
  auto envp = pointers(env_texts);
  const std::string working_dir = command.working_dir ? command.working_dir->string() : std::string();

  SpawnPlan plan;
  plan.program = argv_texts[0].c_str();
  plan.argv = argv.data();
  plan.envp = envp.data();
  plan.working_dir = command.working_dir ? working_dir.c_str() : nullptr;
  plan.bound_to_run = stdout_write >= 0;
  plan.stdout_fd = stdout_write;
  plan.discard_stderr = command.discard_stderr;
  plan.nice = command.nice;
  plan.session_umask = platform::session_umask();
  plan.parent = ::getpid();

  std::unique_ptr<char[]> stack(new char[kSpawnStackSize]);
  sigset_t all, previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pid = ::clone(child_main, stack.get() + kSpawnStackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &plan);
  const int clone_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) return clone_error;
  if (plan.error != 0) {
    reap(pid);
    return plan.error;
  }
  return 0;
}

// The file that `name` runs as, found on PATH as a shell would when it has no slash;
// `name` itself when it has one or is found nowhere (the start then fails).
std::filesystem::path on_search_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (name.find('/') != std::string::npos || !path) return name;
  std::string_view rest = path;
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);  // an empty one is the current folder
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : std::string(folder)) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return name;
}

}  // namespace

std::optional<pid_t> start_detached(const std::string& program, const std::vector<std::string>& arguments) {
  ChildCommand command;
  command.program = on_search_path(program);
  command.arguments = arguments;
  pid_t pid = 0;
  if (spawn(command, -1, pid) != 0) return std::nullopt;
  return pid;
}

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
  struct stat pipe_stat {};
  ::fstat(output_fd, &pipe_stat);
  std::vector<char> chunk(kReadChunk);
  const int pidfd = open_pidfd(pid);
  const bool has_deadline = watch.time_limit.has_value();
  // A limit too long to count is no limit worth keeping apart: it is held to a century.
  const auto limit = std::min(watch.time_limit.value_or(std::chrono::milliseconds(0)),
                              std::chrono::milliseconds(std::chrono::hours(24 * 365 * 100)));
  const Clock::time_point deadline = Clock::now() + limit;
  auto stop = [&](ChildOutcome::End end) {
    stop_tree(pid, pipe_stat.st_ino, output_fd, chunk);
    out.end = end;
    out.clean_exit = false;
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
