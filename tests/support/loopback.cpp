/*
 * Hands out loopback TCP sockets on ports the kernel chooses: BindLoopback binds port 0 and reads
 * the assigned number back, FreePort releases such a socket at once, and LoopbackAddress formats
 * host:port.
 */
#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int BindLoopback(int& port) {
  port = 0;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // the system picks a free one
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

int FreePort() {
  int port = 0;
  int fd = BindLoopback(port);
  // On failure BindLoopback leaves port at 0, so FreePort returns 0.
  if (fd >= 0) close(fd);
  return port;
}

std::string LoopbackAddress(int port) { return "127.0.0.1:" + std::to_string(port); }
