// A loopback port that refuses every connect for as long as the object lives.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

// Bound but never listening: a connect gets a reset at once, and no other test
// running meanwhile can be given the port (a port merely freed again can be).
class RefusedPort {
 public:
  RefusedPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      number = ntohs(address.sin_port);
  }
  ~RefusedPort() {
    if (fd >= 0) ::close(fd);
  }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  // 0 when no port could be bound.
  int port() const { return number; }

 private:
  int fd = -1;
  int number = 0;
};

}  // namespace support
