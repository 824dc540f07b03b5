#include "app/headless/handover.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include <fmt/core.h>


namespace orv::headless {
namespace {

Status errno_error(const char* what) { return AppError::io(std::error_code(errno, std::generic_category()), what); }

bool set_close_on_exec(int fd, bool on) {
  int flags = fcntl(fd, F_GETFD);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC)) == 0;
}

std::optional<int> parse_fd(std::string_view text) {
  int fd = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  if (ec != std::errc() || end != text.data() + text.size() || fd < 0) return std::nullopt;
  return fd;
}

// A TCP socket that listens on 127.0.0.1.
bool listens_on_loopback(int fd) {
  int listening = 0;
  socklen_t len = sizeof listening;
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) return false;
  sockaddr_in addr{};
  len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET) return false;
  return addr.sin_addr.s_addr == htonl(INADDR_LOOPBACK);
}

// The whole token from the pipe: the run before wrote it and closed its end at the exec.
std::string read_token(int fd) {
  std::string token;
  char buffer[128];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      token.append(buffer, static_cast<std::size_t>(n));
      if (token.size() > 2 * sizeof buffer) return {};
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return token;
    }
  }
}

// The form of new_token(): 64 lower-case hex digits.
bool is_token(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

Status prepare_handover(int listen_fd, const std::string& token) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return errno_error("a pipe for the token");
  // The pipe holds far more than a token: the write does not wait for a reader.
  ssize_t written = write(pipe_fds[1], token.data(), token.size());
  close(pipe_fds[1]);
  if (written != static_cast<ssize_t>(token.size())) {
    close(pipe_fds[0]);
    return errno_error("writing the token");
  }
  if (!set_close_on_exec(listen_fd, false) || !set_close_on_exec(pipe_fds[0], false)) {
    close(pipe_fds[0]);
    return errno_error("keeping the socket over the restart");
  }
  const std::string value = fmt::format("{},{}", listen_fd, pipe_fds[0]);
  if (setenv(kHandoverVariable, value.c_str(), 1) != 0) return errno_error("naming the socket for the restart");
  return {};
}

std::optional<Handover> take_handover() {
  const char* raw = std::getenv(kHandoverVariable);
  if (raw == nullptr) return std::nullopt;
  const std::string value = raw;
  unsetenv(kHandoverVariable);
  const auto comma = value.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto listen_fd = parse_fd(std::string_view(value).substr(0, comma));
  auto token_fd = parse_fd(std::string_view(value).substr(comma + 1));
  if (!listen_fd || !token_fd || *listen_fd == *token_fd) return std::nullopt;
  // Both are this run's own from here on: neither goes to a child process.
  const bool token_open = set_close_on_exec(*token_fd, true);
  std::string token = token_open ? read_token(*token_fd) : std::string();
  if (token_open) close(*token_fd);
  if (!set_close_on_exec(*listen_fd, true)) return std::nullopt;
  // Anything else is left as it is: the variable did not come from a run of ours.
  if (!listens_on_loopback(*listen_fd) || !is_token(token)) return std::nullopt;
  return Handover{*listen_fd, std::move(token)};
}

}  // namespace orv::headless
