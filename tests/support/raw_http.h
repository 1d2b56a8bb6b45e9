#pragma once
// Plain HTTP/1.x requests over loopback sockets, written byte for byte: the tests and
// benchmarks that talk to the results server say exactly what goes over the wire.
#include <string>

struct HttpAnswer {
  int Status = 0;      // 0 when no answer came
  std::string Head;
  std::string Body;
};

// A connection to 127.0.0.1:port from the loopback address `local` (any 127.x.y.z);
// -1 when refused.
int ConnectFrom(const std::string& local, int port);
// Reads until the server closes or `waitMs` passes without a byte; the answer so far.
HttpAnswer ReadAnswer(int fd, int waitMs);
// Sends `request` as it stands on a new connection and reads until the server closes
// (each wait for more bytes bounded by `waitMs`).
HttpAnswer RawRequest(int port, const std::string& request, int waitMs = 10000);
// The same from the loopback address `local`.
HttpAnswer RawRequestFrom(const std::string& local, int port, const std::string& request,
                          int waitMs = 10000);
// "GET target HTTP/1.0" with no headers.
HttpAnswer Get(int port, const std::string& target);
