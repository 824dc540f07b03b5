#pragma once
// A loopback TCP connection whose both ends this process holds as the HTTP library holds
// the connections it accepts: opened without close-on-exec, so that only the code that
// starts a child can keep them from it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::test {

class InheritableConnection {
 public:
  InheritableConnection() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    client_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    accepted_ = ::accept(listener_, nullptr, nullptr);
  }
  ~InheritableConnection() {
    for (int fd : {accepted_, client_, listener_})
      if (fd >= 0) ::close(fd);
  }
  InheritableConnection(const InheritableConnection&) = delete;
  InheritableConnection& operator=(const InheritableConnection&) = delete;

  // True when the connection was made and accepted.
  bool open() const { return accepted_ >= 0; }

 private:
  int listener_ = -1, client_ = -1, accepted_ = -1;
};

}  // namespace orv::test
