/*
 * Sends HTTP byte for byte over loopback. ConnectFrom binds a chosen 127.x source before
 * connecting, and RawRequestFrom sends the request unchanged. ReadAnswer then gathers bytes until
 * the server closes or goes quiet, and splits them into status, head and body.
 */
#include "support/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

int ConnectFrom(const std::string& local, int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, local.c_str(), &from.sin_addr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

HttpAnswer ReadAnswer(int fd, int waitMs) {
  HttpAnswer answer;
  std::string all;
  char buffer[8192];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // A timeout also ends reading, so a server that keeps the connection open costs waitMs after
    // its last byte.
    if (poll(&p, 1, waitMs) <= 0) break;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, n);
  }
  size_t end = all.find("\r\n\r\n");
  // Without a status line and an empty line, the answer keeps Status 0.
  if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return answer;
  // Offset 9 skips "HTTP/1.x ", so "HTTP/1.0 404 Not Found" gives 404.
  answer.Status = std::atoi(all.c_str() + 9);
  answer.Head = all.substr(0, end);
  answer.Body = all.substr(end + 4);
  return answer;
}

HttpAnswer RawRequestFrom(const std::string& local, int port, const std::string& request,
                          int waitMs) {
  int fd = ConnectFrom(local, port);
  if (fd < 0) return {};
  // MSG_NOSIGNAL makes a write to a closed peer an error instead of a SIGPIPE.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  HttpAnswer answer = ReadAnswer(fd, waitMs);
  close(fd);
  return answer;
}

HttpAnswer RawRequest(int port, const std::string& request, int waitMs) {
  return RawRequestFrom("127.0.0.1", port, request, waitMs);
}

HttpAnswer Get(int port, const std::string& target) {
  return RawRequest(port, "GET " + target + " HTTP/1.0\r\n\r\n");
}
