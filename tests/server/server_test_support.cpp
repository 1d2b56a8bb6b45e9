/*
 * Runs the results server as a child process on a free loopback port and polls its ping path until
 * it answers. It reports a child that ended at start, and stops the child with SIGTERM, falling
 * back to SIGKILL. It also creates one PostgreSQL database per test process from an admin
 * connection string read from a state file. That name and connection are kept so
 * DropPostgresDatabase can remove the database later.
 */
#include "server_test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& logPath) {
  port_ = FreePort();
  std::vector<std::string> all = {VONTEL_RESULTS_SERVER, "--listen",
                                  "127.0.0.1:" + std::to_string(port_)};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = fork();
  // The child sends its standard error to the log and then execs the server. _exit(127) stops a
  // failed exec from returning into the test's code.
  if (pid_ == 0) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, 2);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Up to 500 tries 20 ms apart, about 10 s in all. A child that already exited is reaped and
  // reported with the log path.
  for (int i = 0; i < 500; i++) {
    if (Get(port_, "/vontel2/ping").Status == 200) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the server ended at start; see " + logPath);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Kill9();
  throw std::runtime_error("the server did not answer; see " + logPath);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop();
}

int ServerProcess::Stop(int waitMs) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  // waitMs / 10 polls of 10 ms each, so the default 10000 gives 1000 polls.
  for (int i = 0; i < waitMs / 10; i++) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Kill9();
  return -1;
}

void ServerProcess::Kill9() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaps the killed child so it does not stay as a zombie.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}


namespace {
std::string AdminConnection, TestDatabase;
}  // namespace

void DropPostgresDatabase() {
  if (TestDatabase.empty()) return;
  pqxx::connection c(AdminConnection);
  pqxx::nontransaction w(c);
  // WITH (FORCE) ends any sessions still open on the database, so the drop is not stopped by a
  // leftover connection.
  w.exec("DROP DATABASE IF EXISTS " + w.quote_name(TestDatabase) + " WITH (FORCE)");
  TestDatabase.clear();
}

std::string FreshPostgresDatabase(std::string& why) {
  std::ifstream file(VONTEL_PG_STATE);
  std::string admin;
  if (!std::getline(file, admin) || admin.empty()) {
    why = "the test PostgreSQL cluster is not running (" VONTEL_PG_STATE " is missing)";
    return "";
  }
  AdminConnection = admin;
  // Named from the process id, so separate test processes each get their own database.
  TestDatabase = "test_" + std::to_string(getpid());
  {
    pqxx::connection c(admin);
    pqxx::nontransaction w(c);
    w.exec("DROP DATABASE IF EXISTS " + w.quote_name(TestDatabase));
    w.exec("CREATE DATABASE " + w.quote_name(TestDatabase));
  }
  std::string fresh = admin;
  // Swaps the ten characters "/postgres?" for the test database's name, e.g. ".../postgres?host=x"
  // becomes ".../test_1234?host=x". When the admin string lacks "/postgres?", replace throws
  // std::out_of_range.
  fresh.replace(fresh.find("/postgres?"), 10, "/" + TestDatabase + "?");
  return fresh;
}

std::string TestOutputDir() {
  std::string dir = std::string(VONTEL_BINARY_DIR) + "/server-out";
  // A failed mkdir is ignored, so an existing directory is fine.
  mkdir(dir.c_str(), 0755);
  return dir;
}
