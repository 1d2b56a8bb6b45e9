/*
 * Decides which address a request counts against. CanonicalAddress parses text as IPv4, then as
 * IPv6, and prints it back in standard form. ClientAddress applies it only to the last
 * X-Forwarded-For entry, and only when the peer exactly equals a trusted proxy.
 */
#include "client_address.h"

#include <arpa/inet.h>

#include <algorithm>

std::string CanonicalAddress(const std::string& text) {
  char out[INET6_ADDRSTRLEN] = {};
  unsigned char raw[16];
  if (inet_pton(AF_INET, text.c_str(), raw) == 1)
    return inet_ntop(AF_INET, raw, out, sizeof out) ? out : "";
  if (inet_pton(AF_INET6, text.c_str(), raw) != 1) return "";
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(mapped, mapped + 12, raw))
    return inet_ntop(AF_INET, raw + 12, out, sizeof out) ? out : "";
  return inet_ntop(AF_INET6, raw, out, sizeof out) ? out : "";
}

std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  // The peer is compared as text with list entries, which ParseCommandLine stores in canonical
  // form.
  if (std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end())
    return peer;
  size_t comma = forwardedFor.rfind(',');
  std::string last = comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1);
  size_t begin = last.find_first_not_of(" \t");
  size_t end = last.find_last_not_of(" \t");
  if (begin == std::string::npos) return peer;
  std::string hop = CanonicalAddress(last.substr(begin, end - begin + 1));
  return hop.empty() ? peer : hop;
}
