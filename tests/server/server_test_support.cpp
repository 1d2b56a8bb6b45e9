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
  if (pid_ == 0) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, 2);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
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
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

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
    if (poll(&p, 1, waitMs) <= 0) break;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, n);
  }
  size_t end = all.find("\r\n\r\n");
  if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return answer;
  answer.Status = std::atoi(all.c_str() + 9);
  answer.Head = all.substr(0, end);
  answer.Body = all.substr(end + 4);
  return answer;
}

HttpAnswer RawRequestFrom(const std::string& local, int port, const std::string& request,
                          int waitMs) {
  int fd = ConnectFrom(local, port);
  if (fd < 0) return {};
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

namespace {
std::string AdminConnection, TestDatabase;
}  // namespace

void DropPostgresDatabase() {
  if (TestDatabase.empty()) return;
  pqxx::connection c(AdminConnection);
  pqxx::nontransaction w(c);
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
  TestDatabase = "test_" + std::to_string(getpid());
  {
    pqxx::connection c(admin);
    pqxx::nontransaction w(c);
    w.exec("DROP DATABASE IF EXISTS " + w.quote_name(TestDatabase));
    w.exec("CREATE DATABASE " + w.quote_name(TestDatabase));
  }
  std::string fresh = admin;
  fresh.replace(fresh.find("/postgres?"), 10, "/" + TestDatabase + "?");
  return fresh;
}

std::string TestOutputDir() {
  std::string dir = std::string(VONTEL_BINARY_DIR) + "/server-out";
  mkdir(dir.c_str(), 0755);
  return dir;
}
