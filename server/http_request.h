#pragma once
// One HTTP/1.x request head as the server reads it: the request line and the few headers
// it acts on. Parsing never allocates more than the head it is given.
#include <string>

inline constexpr size_t RequestLineMax = 2048;  // "GET target HTTP/1.1"
inline constexpr size_t RequestHeadMax = 8192;  // request line and every header
inline constexpr int HeaderLinesMax = 64;

struct HttpRequest {
  std::string Method;   // "GET", "HEAD", ...
  std::string Target;   // as sent, "/path?query"
  std::string Path;     // Target before '?', still encoded
  std::string Query;    // Target after '?', still encoded
  std::string Version;  // "HTTP/1.0" or "HTTP/1.1"
  bool KeepAlive = false;
  bool HasBody = false;       // Content-Length above 0, or any Transfer-Encoding
  long long ContentLength = -1;  // -1: no Content-Length header
  bool Chunked = false;          // any Transfer-Encoding (never taken: a body needs a length)
  std::string Body;              // read by the front for the one route that takes a body
  std::string ForwardedFor;   // every X-Forwarded-For header, joined by commas
};

// Where the head ends: the offset just past its blank line, or 0 while it is incomplete.
// A bare LF ends lines as CRLF does.
size_t FindHeadEnd(const std::string& data);
// The status that refuses a head whose end has not come yet, given what arrived:
// 414 once the request line is over its limit, 431 once the head is, 0 to keep reading.
int HeadTooLong(const std::string& data);
// Parses a complete head (up to and including its blank line). 0 when it is good, else
// the status to refuse it with: 400 malformed, 414 request line too long, 431 too many or
// too long headers, 505 a version other than 1.0 or 1.1.
int ParseRequestHead(const std::string& head, HttpRequest& out);
// The value of `key` in a query of key=value pairs split by '&', with %XX and '+'
// decoded; empty when missing or badly escaped.
std::string QueryParameter(const std::string& query, const std::string& key);
