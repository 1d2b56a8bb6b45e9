#pragma once
// Requests per client address: each address has a bucket of `perMinute` requests that
// refills evenly over a minute. Safe to call from every server thread.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
  // False when the address has used up its requests. A limit of 0 allows everything.
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double Tokens;
    Clock::time_point Last;
  };
  static constexpr size_t AddressesMax = 10000;  // full buckets are forgotten past this
  void ForgetFullBuckets(Clock::time_point now);
  double Refilled(const Bucket& b, Clock::time_point now) const;

  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
