#include "http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "client_address.h"
#include "http_request.h"
#include "http_routes.h"
#include "replay_route.h"
#include "log_line.h"
#include "page_cache.h"
#include "rate_limit.h"
#include "worker_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex StopMutex;
bool StopAsked = false;
int StopFd = -1;  // the running loop's wake-up descriptor

enum class State {
  Reading,   // waiting for a request head (or idle between kept-alive requests)
  Working,   // a worker runs the request
  Writing,   // the answer goes out
  Draining,  // answered and closing: what the client still sends is read and dropped
};

constexpr size_t DrainBytesMax = 65536;
constexpr int DrainSeconds = 1;

struct Connection {
  int Fd = -1;
  uint64_t Serial = 0;
  std::string Peer;
  std::string In, Out;
  size_t Sent = 0, Drained = 0;
  State St = State::Reading;
  Clock::time_point Deadline;
  bool Started = false;  // a byte of the current request has arrived
  bool CloseAfter = false;
  bool PeerDone = false;  // the client will send nothing more
  bool AwaitingBody = false;  // Pending's head is in; its body is still arriving
  HttpRequest Pending;
  std::string PendingClient;
  int Served = 0;
};

std::string PeerAddress(const sockaddr_storage& addr) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
  else if (addr.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, text, sizeof text);
  std::string canonical = CanonicalAddress(text);
  return canonical.empty() ? text : canonical;
}

class Front {
 public:
  Front(const ServerOptions& options, ResultStore& store)
      : options_(options), limit_(options.RateLimitPerMinute),
        context_{store, pages_, options.LevelsDir.empty() ? nullptr : &options.Levels,
                 options.Replays.get()} {}
  ~Front() {
    for (auto& entry : connections_) close(entry.first);
    if (listenFd_ >= 0) close(listenFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    if (epollFd_ >= 0) close(epollFd_);
  }

  bool Bind() {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    std::string port = std::to_string(options_.Port);
    if (getaddrinfo(options_.Host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
      int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      int one = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      // The kernel's queue of connections not yet accepted: as long as it allows (the
      // loop accepts them all at once, so it only fills when the machine is overloaded).
      if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0)
        listenFd_ = fd;
      else
        close(fd);
    }
    freeaddrinfo(found);
    if (listenFd_ < 0) return false;
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) return false;
    Watch(listenFd_, EPOLLIN, EPOLL_CTL_ADD);
    Watch(wakeFd_, EPOLLIN, EPOLL_CTL_ADD);
    return true;
  }

  int WakeFd() const { return wakeFd_; }

  // Returns when stopped; false when a worker was still busy at the end.
  bool Run() {
    pool_ = std::make_unique<WorkerPool>(options_.Threads, wakeFd_);
    epoll_event events[256];
    Clock::time_point stopStarted;
    for (;;) {
      int n = epoll_wait(epollFd_, events, 256, 100);
      Clock::time_point now = Clock::now();
      for (int i = 0; i < n; i++) {
        int fd = events[i].data.fd;
        if (fd == listenFd_) {
          Accept(now);
        } else if (fd == wakeFd_) {
          uint64_t count;
          ssize_t ignored = read(wakeFd_, &count, sizeof count);
          (void)ignored;
          for (WorkDone& done : pool_->TakeDone()) Finished(done, now);
        } else {
          auto it = connections_.find(fd);
          if (it != connections_.end()) Ready(*it->second, events[i].events, now);
        }
      }
      if (!stopping_ && StopRequested()) {
        stopping_ = true;
        stopStarted = now;
        BeginStop();
      }
      Expire(now);
      if (stopping_) {
        if (connections_.empty()) break;
        if (now - stopStarted > std::chrono::duration<double>(StopSecondsMax)) break;
      }
      if (listenPaused_ && !stopping_) {
        listenPaused_ = false;
        Watch(listenFd_, EPOLLIN, EPOLL_CTL_MOD);
      }
    }
    if (!pool_->WaitIdle(0.2)) return false;
    pool_->Join();
    return true;
  }

 private:
  bool StopRequested() {
    std::lock_guard<std::mutex> lock(StopMutex);
    return StopAsked;
  }

  void Watch(int fd, uint32_t events, int op) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    epoll_ctl(epollFd_, op, fd, &e);
  }

  void Accept(Clock::time_point now) {
    for (;;) {
      sockaddr_storage addr{};
      socklen_t len = sizeof addr;
      int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of descriptors: wait for the next tick rather than spin on the queue.
          if (!CloseOneIdle()) {
            listenPaused_ = true;
            Watch(listenFd_, 0, EPOLL_CTL_MOD);
            return;
          }
          continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // EAGAIN: the queue is empty
      }
      std::string peer = PeerAddress(addr);
      bool trusted = std::find(options_.TrustedProxies.begin(), options_.TrustedProxies.end(),
                               peer) != options_.TrustedProxies.end();
      if (!trusted && perAddress_[peer] >= options_.PerAddressMax) {
        RefuseAtOnce(fd, peer, 429, "Too many connections from your address.");
        continue;
      }
      if ((int)connections_.size() >= options_.ConnectionsMax && !CloseOneIdle()) {
        RefuseAtOnce(fd, peer, 503, "The server is busy; please try again shortly.");
        continue;
      }
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // answers go out at once
      auto c = std::make_unique<Connection>();
      c->Fd = fd;
      c->Serial = ++serial_;
      c->Peer = peer;
      c->Deadline = now + std::chrono::seconds(options_.TimeoutSeconds);
      perAddress_[peer]++;
      Watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
      connections_[fd] = std::move(c);
    }
  }

  // A new connection refused before it holds anything: one short answer, then closed.
  void RefuseAtOnce(int fd, const std::string& peer, int status, const std::string& line) {
    limit_.Allow(peer);
    std::string bytes = SerializeResponse(TextAnswer(status, line), false);
    ssize_t ignored = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
    close(fd);
    LogRequest(peer, "-", "-", "-", status, bytes.size());
  }

  // Frees a slot for a new client: the kept-alive connection that has waited longest
  // for its next request.
  bool CloseOneIdle() {
    Connection* oldest = nullptr;
    for (auto& entry : connections_) {
      Connection& c = *entry.second;
      if (c.St == State::Reading && !c.Started && c.Served > 0 &&
          (!oldest || c.Deadline < oldest->Deadline))
        oldest = &c;
    }
    if (!oldest) return false;
    Close(*oldest);
    return true;
  }

  void Close(Connection& c) {
    int fd = c.Fd;
    auto count = perAddress_.find(c.Peer);
    if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
    close(fd);  // also leaves the epoll set
    connections_.erase(fd);
  }

  void Ready(Connection& c, uint32_t events, Clock::time_point now) {
    if (c.St == State::Reading || c.St == State::Draining) {
      if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) Read(c, now);
    } else if (c.St == State::Writing) {
      if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) Write(c, now);
    } else if (events & (EPOLLHUP | EPOLLERR)) {
      Close(c);  // gone while a worker runs its request: the answer is dropped
    }
  }

  void Read(Connection& c, Clock::time_point now) {
    char buffer[4096];
    int fd = c.Fd;
    uint64_t serial = c.Serial;
    // Reads what has come, but never much past the head's limit before looking at it.
    size_t readMax = c.AwaitingBody ? (size_t)c.Pending.ContentLength + RequestHeadMax
                                    : RequestHeadMax;
    while (c.St == State::Draining || c.In.size() <= readMax) {
      ssize_t n = recv(c.Fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        if (c.St == State::Draining) {
          c.Drained += n;
          if (c.Drained > DrainBytesMax) return Close(c);
          continue;
        }
        if (!c.Started) {
          // A request has the whole time-out from its first byte to its blank line.
          c.Started = true;
          c.Deadline = now + std::chrono::seconds(options_.TimeoutSeconds);
        }
        c.In.append(buffer, n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || c.St == State::Draining) return Close(c);
      // The client finished sending: what it sent whole is still answered.
      c.PeerDone = true;
      Watch(c.Fd, 0, EPOLL_CTL_MOD);
      break;
    }
    if (c.St != State::Reading) return;
    NextRequest(c, now);
    auto it = connections_.find(fd);
    if (c.PeerDone && it != connections_.end() && it->second->Serial == serial &&
        it->second->St == State::Reading)
      Close(*it->second);
  }

  // Starts the next request when its head is complete, or refuses it once it is too long.
  void NextRequest(Connection& c, Clock::time_point now) {
    if (c.AwaitingBody) {
      // The body counts against the same deadline as the head it came with.
      size_t length = (size_t)c.Pending.ContentLength;
      if (c.In.size() < length) return;
      c.AwaitingBody = false;
      HttpRequest request = std::move(c.Pending);
      request.Body = c.In.substr(0, length);
      c.In.erase(0, length);
      return Dispatch(c, std::move(request), c.PendingClient, now);
    }
    size_t end = FindHeadEnd(c.In);
    if (end == 0) {
      if (int status = HeadTooLong(c.In))
        Refuse(c, c.Peer, status,
               status == 414 ? "The request is too long." : "The request's headers are too long.",
               now);
      return;
    }
    std::string head = c.In.substr(0, end);
    c.In.erase(0, end);
    HttpRequest request;
    int status = ParseRequestHead(head, request);
    if (status != 0) {
      const char* why = status == 414 ? "The request is too long."
                        : status == 431 ? "The request's headers are too long."
                        : status == 505 ? "Only HTTP/1.0 and HTTP/1.1 are answered."
                                        : "The request is malformed.";
      if (request.Method.empty()) {
        // Nothing of it parsed: the log shows how it began.
        c.In = head.substr(0, 80);
        Refuse(c, c.Peer, status, why, now);
      } else {
        Refuse(c, c.Peer, status, why, now, &request);
      }
      return;
    }
    std::string client = ClientAddress(c.Peer, request.ForwardedFor, options_.TrustedProxies);
    if (request.Method == "POST" && request.Path == ReplayPath) {
      // The one request with a body: its length is given up front and bounded.
      if (request.Chunked || request.ContentLength < 0) {
        Refuse(c, client, 411, "A replay is sent with a Content-Length.", now, &request);
        return;
      }
      if (request.ContentLength > (long long)ReplayUploadMax) {
        Refuse(c, client, 413, "A replay is at most " + std::to_string(ReplayUploadMax / 1024) +
               " KiB.", now, &request);
        return;
      }
      if (request.ContentLength > 0) {
        c.AwaitingBody = true;
        c.Pending = std::move(request);
        c.PendingClient = client;
        return NextRequest(c, now);
      }
    } else if (request.HasBody) {
      Refuse(c, client, 413, "No request here but a replay has a body.", now, &request);
      return;
    }
    Dispatch(c, std::move(request), client, now);
  }

  void Dispatch(Connection& c, HttpRequest request, const std::string& client,
                Clock::time_point now) {
    if (!limit_.Allow(client)) {
      Send(c, TextAnswer(429, "Too many requests from your address; try again in a minute."),
           false, now, client, &request);
      return;
    }
    bool keepAlive = request.KeepAlive && c.Served + 1 < KeepAliveRequestsMax && !stopping_ &&
                     !c.PeerDone;
    c.St = State::Working;
    Watch(c.Fd, 0, EPOLL_CTL_MOD);
    int fd = c.Fd;
    uint64_t serial = c.Serial;
    RouteContext* context = &context_;
    pool_->Add([request = std::move(request), fd, serial, client, keepAlive, context] {
      HttpResponse response;
      try {
        response = RouteRequest(request, *context);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", EscapeForLog(e.what(), 400).c_str());
        response = TextAnswer(500, "The server could not handle the request; please try again.");
      }
      std::string bytes = SerializeResponse(response, keepAlive);
      LogRequest(client, request.Method, request.Target, request.Version, response.Status,
                 response.HeadOnly ? 0 : response.Body.size());
      return WorkDone{fd, serial, std::move(bytes), response.Status, keepAlive};
    });
  }

  // Refuses the request (and closes): it counts against the client's requests too.
  void Refuse(Connection& c, const std::string& client, int status, const std::string& line,
              Clock::time_point now, const HttpRequest* request = nullptr) {
    if (!limit_.Allow(client)) {
      status = 429;
      Send(c, TextAnswer(429, "Too many requests from your address; try again in a minute."),
           false, now, client, request);
      return;
    }
    Send(c, TextAnswer(status, line), false, now, client, request);
  }

  void Send(Connection& c, const HttpResponse& response, bool keepAlive, Clock::time_point now,
            const std::string& client, const HttpRequest* request) {
    if (request)
      LogRequest(client, request->Method, request->Target, request->Version, response.Status,
                 response.Body.size());
    else
      LogRequest(client, "-", c.In.substr(0, 80), "-", response.Status, response.Body.size());
    StartWriting(c, SerializeResponse(response, keepAlive), keepAlive, now);
  }

  void Finished(WorkDone& done, Clock::time_point now) {
    auto it = connections_.find(done.Fd);
    if (it == connections_.end() || it->second->Serial != done.Serial) return;
    StartWriting(*it->second, std::move(done.Bytes), done.KeepAlive && !stopping_, now);
  }

  void StartWriting(Connection& c, std::string bytes, bool keepAlive, Clock::time_point now) {
    c.Out = std::move(bytes);
    c.Sent = 0;
    c.CloseAfter = !keepAlive;
    c.St = State::Writing;
    c.Deadline = now + std::chrono::seconds(options_.TimeoutSeconds);
    Write(c, now);
  }

  void Write(Connection& c, Clock::time_point now) {
    while (c.Sent < c.Out.size()) {
      ssize_t n = send(c.Fd, c.Out.data() + c.Sent, c.Out.size() - c.Sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.Sent += n;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        Watch(c.Fd, EPOLLOUT, EPOLL_CTL_MOD);
        return;
      }
      return Close(c);
    }
    std::string().swap(c.Out);
    if (c.CloseAfter || stopping_) {
      // Closing with unread bytes would reset the connection and could lose the answer
      // on its way: the sending side closes first, and what still comes is dropped.
      shutdown(c.Fd, SHUT_WR);
      std::string().swap(c.In);
      c.St = State::Draining;
      c.Deadline = now + std::chrono::seconds(DrainSeconds);
      Watch(c.Fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
      return;
    }
    c.Served++;
    c.St = State::Reading;
    c.Started = !c.In.empty();
    c.Deadline = now + std::chrono::seconds(c.Started ? options_.TimeoutSeconds : KeepAliveSeconds);
    if (c.In.empty()) std::string().swap(c.In);  // an idle connection keeps no buffer
    if (!c.PeerDone) Watch(c.Fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
    if (c.Started) NextRequest(c, now);  // a request sent right behind the last one
  }

  void Expire(Clock::time_point now) {
    if (now < nextExpire_) return;
    nextExpire_ = now + std::chrono::milliseconds(100);
    std::vector<int> late;
    for (auto& entry : connections_)
      if (entry.second->St != State::Working && entry.second->Deadline <= now)
        late.push_back(entry.first);
    for (int fd : late) {
      auto it = connections_.find(fd);
      if (it == connections_.end()) continue;
      Connection& c = *it->second;
      if (c.St == State::Reading && (c.Started || c.Served == 0)) {
        c.AwaitingBody = false;
        // A request that did not arrive in time counts against its sender; its answer
        // gets the usual time to leave.
        Refuse(c, c.Peer, 408, "The request did not arrive in time.", now);
        continue;
      }
      Close(c);
    }
  }

  // Requests not yet arrived are dropped; those in the workers finish and are answered.
  void BeginStop() {
    Watch(listenFd_, 0, EPOLL_CTL_MOD);
    close(listenFd_);
    listenFd_ = -1;
    std::vector<Connection*> waiting;
    for (auto& entry : connections_)
      if (entry.second->St == State::Reading || entry.second->St == State::Draining)
        waiting.push_back(entry.second.get());
    for (Connection* c : waiting) Close(*c);
  }

  const ServerOptions& options_;
  RateLimit limit_;
  PageCache pages_;
  RouteContext context_;
  std::unique_ptr<WorkerPool> pool_;
  int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1;
  bool listenPaused_ = false, stopping_ = false;
  uint64_t serial_ = 0;
  Clock::time_point nextExpire_;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perAddress_;
};

}  // namespace

bool RunResultsServer(const ServerOptions& options, ResultStore& store,
                      const std::function<void()>& ready) {
  Front front(options, store);
  if (!front.Bind()) return false;
  {
    std::lock_guard<std::mutex> lock(StopMutex);
    if (StopAsked) return true;
    StopFd = front.WakeFd();
  }
  if (ready) ready();
  bool clean = front.Run();
  {
    std::lock_guard<std::mutex> lock(StopMutex);
    StopFd = -1;
  }
  if (!clean) {
    // A request still waits on the database; its client got no answer, so leaving now
    // loses nothing that was answered as stored.
    std::fprintf(stderr,
                 "vontel-results: a request was still waiting on the database; "
                 "stopped without it\n");
    std::fflush(stderr);
    _exit(1);
  }
  return true;
}

void StopResultsServer() {
  std::lock_guard<std::mutex> lock(StopMutex);
  StopAsked = true;
  if (StopFd >= 0) {
    uint64_t one = 1;
    ssize_t ignored = write(StopFd, &one, sizeof one);
    (void)ignored;
  }
}
