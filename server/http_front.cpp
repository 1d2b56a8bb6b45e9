#include "http_front.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "import.h"
#include "page_cache.h"
#include "pages.h"
#include "rate_limit.h"

namespace {

// A fixed number of worker threads with a bounded queue of accepted connections. When
// the queue is full the accepting thread waits, so further clients wait in the kernel's
// backlog instead of costing memory here.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(int threads, size_t queueMax) : queueMax_(queueMax) {
    for (int i = 0; i < threads; i++) workers_.emplace_back([this] { Work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < queueMax_ || stopping_; });
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (auto& t : workers_) t.join();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;  // stopping, and nothing left to finish
        fn = std::move(jobs_.front());
        jobs_.pop_front();
      }
      room_.notify_one();
      fn();
    }
  }

  size_t queueMax_;
  std::vector<std::thread> workers_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  bool stopping_ = false;
};

std::mutex ServerMutex;
httplib::Server* RunningServer = nullptr;
bool StopAsked = false;

// Where the page cache keeps each page.
const std::string FrontPageKey = "/";
std::string LevelPageKey(const std::string& level) { return "level " + level; }

void Answer(httplib::Response& res, int status, const std::string& line) {
  res.status = status;
  res.set_content(line + "\n", "text/plain; charset=utf-8");
}

void SendPage(httplib::Response& res, const std::string& html) {
  res.set_header("Cache-Control", "no-cache");
  res.set_content(html, "text/html; charset=utf-8");
}

void LogRequest(const httplib::Request& req, const httplib::Response& res) {
  std::string target = req.target.size() > 200 ? req.target.substr(0, 200) + "..." : req.target;
  for (char& c : target)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
  std::fprintf(stderr, "%s \"%s %s %s\" %d %zu\n", req.remote_addr.c_str(), req.method.c_str(),
               target.c_str(), req.version.c_str(), res.status, res.body.size());
}

}  // namespace

bool RunResultsServer(const ServerOptions& options, ResultStore& store,
                      const std::function<void()>& ready) {
  httplib::Server server;
  RateLimit limit(options.RateLimitPerMinute);
  PageCache pages;
  int threads = options.Threads;
  server.new_task_queue = [threads] { return new BoundedPool(threads, 4 * threads); };
  server.set_read_timeout(options.TimeoutSeconds, 0);
  server.set_write_timeout(options.TimeoutSeconds, 0);
  server.set_keep_alive_timeout(2);
  server.set_keep_alive_max_count(100);
  server.set_payload_max_length(RequestLineMax);
  server.set_tcp_nodelay(true);  // answers go out at once, not after a delayed ACK
  server.set_logger(LogRequest);

  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    // "GET " + target + " HTTP/1.1" must fit in the request line's 2 KiB.
    if (req.method.size() + req.target.size() + req.version.size() + 2 > RequestLineMax) {
      Answer(res, 414, "The request is too long.");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!limit.Allow(req.remote_addr)) {
      Answer(res, 429, "Too many requests from your address; try again in a minute.");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.Get("/vontel2/import.php3", [&](const httplib::Request& req, httplib::Response& res) {
    size_t mark = req.target.find('?');
    std::string query = mark == std::string::npos ? "" : req.target.substr(mark + 1);
    ImportAnswer answer = HandleImport(store, query);
    // A stored result shows on the front page and on its level's page, nowhere else.
    if (answer.Stored) pages.Changed({FrontPageKey, LevelPageKey(answer.Level)});
    Answer(res, answer.Status, answer.Text);
  });
  server.Get("/vontel2/?", [&](const httplib::Request&, httplib::Response& res) {
    SendPage(res, pages.Page(FrontPageKey, [&] {
      return FrontPage(store.Levels(FrontPagePerLevel), store.Latest(LatestLimit));
    }));
  });
  server.Get("/vontel2/level", [&](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.get_param_value("name");
    if (name.empty() || name.size() > 4 * ItemBytesMax) {
      res.status = 404;
      SendPage(res, NotFoundPage());
      return;
    }
    SendPage(res, pages.Page(LevelPageKey(name), [&] {
      return LevelPage(store.Level(name, LevelPageLimit));
    }));
  });
  // A fixed answer that touches no database: a health check, and the benchmark's yardstick.
  server.Get("/vontel2/ping", [](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, "pong");
  });

  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
          std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "error: %s\n", what.c_str());
        Answer(res, 500, "The server could not handle the request; please try again.");
      });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 404)
      SendPage(res, NotFoundPage());
    else
      Answer(res, res.status, "The request was refused (" + std::to_string(res.status) + ").");
  });

  if (!server.bind_to_port(options.Host, options.Port)) return false;
  {
    std::lock_guard<std::mutex> lock(ServerMutex);
    if (StopAsked) return true;
    RunningServer = &server;
  }
  if (ready) ready();
  server.listen_after_bind();
  std::lock_guard<std::mutex> lock(ServerMutex);
  RunningServer = nullptr;
  return true;
}

void StopResultsServer() {
  std::lock_guard<std::mutex> lock(ServerMutex);
  StopAsked = true;
  if (RunningServer) RunningServer->stop();
}
