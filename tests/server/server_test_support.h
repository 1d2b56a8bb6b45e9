#pragma once
// The real vontel-results program started by a test on a free loopback port, plain
// requests to it, and the test PostgreSQL cluster's databases.
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/loopback.h"

class ServerProcess {
 public:
  // Starts the server with --listen 127.0.0.1:PORT and `args`; waits (bounded) until it
  // answers. Its standard error goes to `logPath`.
  ServerProcess(const std::vector<std::string>& args, const std::string& logPath);
  ~ServerProcess();
  int Port() const { return port_; }
  std::string Address() const { return LoopbackAddress(port_); }
  bool Running() const { return pid_ > 0; }
  // SIGTERM, then waits up to `waitMs`; the exit status, or -1 when it had to be killed.
  int Stop(int waitMs = 10000);
  pid_t Pid() const { return pid_; }
  void Kill9();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

struct HttpAnswer {
  int Status = 0;      // 0 when no answer came
  std::string Head;
  std::string Body;
};

// Sends `request` as it stands on a new connection and reads until the server closes
// (each wait for more bytes bounded by `waitMs`).
HttpAnswer RawRequest(int port, const std::string& request, int waitMs = 10000);
// The same from the loopback address `local` (any 127.x.y.z).
HttpAnswer RawRequestFrom(const std::string& local, int port, const std::string& request,
                          int waitMs = 10000);
// A connection to the server from the loopback address `local`; -1 when refused.
int ConnectFrom(const std::string& local, int port);
// Reads until the server closes or `waitMs` passes without a byte; the answer so far.
HttpAnswer ReadAnswer(int fd, int waitMs);
// "GET target HTTP/1.0" with no headers.
HttpAnswer Get(int port, const std::string& target);

// The connection string of a fresh database in the test cluster; empty when the
// cluster was not started (the reason in `why`). DropPostgresDatabase removes it.
std::string FreshPostgresDatabase(std::string& why);
void DropPostgresDatabase();

// Directory for files a test keeps (screenshots), created when missing.
std::string TestOutputDir();
