#pragma once
// The real vontel-results program started by a test on a free loopback port, plain
// requests to it, and the test PostgreSQL cluster's databases.
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/loopback.h"
#include "support/raw_http.h"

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

// The connection string of a fresh database in the test cluster; empty when the
// cluster was not started (the reason in `why`). DropPostgresDatabase removes it.
std::string FreshPostgresDatabase(std::string& why);
void DropPostgresDatabase();

// Directory for files a test keeps (screenshots), created when missing.
std::string TestOutputDir();
