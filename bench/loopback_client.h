#pragma once
// A lean HTTP/1.1 client for the benchmarks: one kept-alive connection to the loopback
// server, each call one send and as many receives as its answer needs. A general client
// (the HTTP library's own does a dozen poll and fcntl calls per request) would put its
// own costs into the server's figures.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv::bench {

class LoopbackClient {
 public:
  LoopbackClient(int port, std::string token) : port_(port), token_(std::move(token)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) fail("cannot connect");
  }
  ~LoopbackClient() { ::close(fd_); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  // POST /invoke/NAME; the answer's status (the body is read and dropped).
  int invoke(const std::string& command, const std::string& body) {
    request_.clear();
    request_ += "POST /invoke/" + command + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                "\r\nX-Orvanta-Token: " + token_ + "\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body;
    if (::send(fd_, request_.data(), request_.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request_.size()))
      fail("send failed");
    return read_answer();
  }

 private:
  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "loopback client: %s\n", what);
    std::exit(1);
  }

  int read_answer() {
    std::size_t head_end;
    while ((head_end = buffer_.find("\r\n\r\n")) == std::string::npos) fill();
    const int status = std::atoi(buffer_.c_str() + 9);
    std::size_t length = 0;
    if (auto at = buffer_.find("Content-Length: "); at != std::string::npos && at < head_end)
      length = std::strtoul(buffer_.c_str() + at + 16, nullptr, 10);
    while (buffer_.size() < head_end + 4 + length) fill();
    buffer_.erase(0, head_end + 4 + length);
    return status;
  }

  void fill() {
    char chunk[65536];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) fail("connection closed");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }

  int port_;
  std::string token_;
  int fd_ = -1;
  std::string request_, buffer_;
};

}  // namespace orv::bench
