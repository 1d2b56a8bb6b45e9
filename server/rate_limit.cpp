/*
 * Token buckets per address under one mutex, refilled lazily from elapsed time on each Allow; a
 * full bucket equals a new one, so it can be dropped.
 */
#include "rate_limit.h"

#include <algorithm>

double RateLimit::Refilled(const Bucket& b, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - b.Last).count();
  // With perMinute 60, 2 tokens and 30 s gone: min(60, 2 + 30) = 32; negative elapsed time adds
  // nothing.
  return std::min<double>(perMinute_, b.Tokens + std::max(0.0, seconds) * perMinute_ / 60.0);
}

void RateLimit::ForgetFullBuckets(Clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    if (Refilled(it->second, now) >= perMinute_)
      it = buckets_.erase(it);
    else
      ++it;
  }
}

bool RateLimit::Allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= AddressesMax) ForgetFullBuckets(now);
    it = buckets_.emplace(address, Bucket{double(perMinute_), now}).first;
  }
  Bucket& b = it->second;
  b.Tokens = Refilled(b, now);
  b.Last = now;
  if (b.Tokens < 1.0) return false;
  b.Tokens -= 1.0;
  return true;
}
