// The request head parser, the client address behind a proxy, and the log's escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_address.h"
#include "http_request.h"
#include "log_line.h"

namespace {

TEST(RequestHead, GoodHeadsAndWhatIsTakenFromThem) {
  HttpRequest r;
  // Path stops at the '?' and the rest goes to Query as sent, so the '+' stays a plus rather than
  // being read as a space.
  ASSERT_EQ(ParseRequestHead("GET /vontel2/import.php3?a+b HTTP/1.0\r\n\r\n", r), 0);
  EXPECT_EQ(r.Method, "GET");
  EXPECT_EQ(r.Path, "/vontel2/import.php3");
  EXPECT_EQ(r.Query, "a+b");
  EXPECT_FALSE(r.KeepAlive);  // 1.0 closes unless asked
  EXPECT_FALSE(r.HasBody);

  ASSERT_EQ(ParseRequestHead("HEAD /x HTTP/1.1\nHost: h\nX-Forwarded-For: 1.2.3.4\n"
                             "x-forwarded-for:  5.6.7.8 \nContent-Length: 0\n\n", r), 0);
  EXPECT_EQ(r.Method, "HEAD");
  EXPECT_TRUE(r.KeepAlive);  // 1.1 keeps it unless told to close
  EXPECT_FALSE(r.HasBody);
  EXPECT_EQ(r.ForwardedFor, "1.2.3.4,5.6.7.8");

  // Connection is read without regard to case and overrides the version's default either way:
  // Close ends a 1.1 connection and keep-alive keeps a 1.0 one.
  ASSERT_EQ(ParseRequestHead("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", r), 0);
  EXPECT_FALSE(r.KeepAlive);
  ASSERT_EQ(ParseRequestHead("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", r), 0);
  EXPECT_TRUE(r.KeepAlive);
  ASSERT_EQ(ParseRequestHead("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", r), 0);
  EXPECT_TRUE(r.HasBody);
  ASSERT_EQ(ParseRequestHead("POST / HTTP/1.1\r\nContent-Length: 12\r\n\r\n", r), 0);
  EXPECT_TRUE(r.HasBody);
}

TEST(RequestHead, BadHeadsGetTheirStatus) {
  std::string manyHeaders = "GET / HTTP/1.1\r\n";
  for (int i = 0; i < HeaderLinesMax + 1; i++) manyHeaders += "A: b\r\n";
  struct Case {
    std::string head;
    int status;
  };
  // 414 is for a request line past RequestLineMax and 431 for a head past RequestHeadMax or with
  // too many lines. 505 is for HTTP/2.0. 400 covers another scheme, a doubled space, a word after
  // the version, and control, CR or non-ASCII bytes in the line. It also covers an absolute URL, a
  // header line without a colon, with a space in its name or folded, a control byte in a value, a
  // negative length and an empty request line.
  const std::vector<Case> cases = {
      {"GET /" + std::string(RequestLineMax, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"GET / HTTP/1.1\r\nX: " + std::string(RequestHeadMax, 'a') + "\r\n\r\n", 431},
      {manyHeaders + "\r\n", 431},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET / FTP/1.0\r\n\r\n", 400},
      {"GET  / HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1 x\r\n\r\n", 400},
      {"G\x1b[31mT / HTTP/1.1\r\n\r\n", 400},
      {"GET /a\rb HTTP/1.1\r\n\r\n", 400},
      {"GET /\xC3\xA9 HTTP/1.1\r\n\r\n", 400},
      {"GET http://example.org/ HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nBad Name: b\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nA: b\x01\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    HttpRequest r;
    EXPECT_EQ(ParseRequestHead(c.head, r), c.status) << c.head.substr(0, 60);
  }
}

TEST(RequestHead, EndAndLimitsWhileReading) {
  // FindHeadEnd gives the length of the head including its blank line, or 0 while that line has
  // not arrived; bytes after it are not counted.
  EXPECT_EQ(FindHeadEnd("GET / HTTP/1.1\r\nA: b\r\n"), 0u);
  // The 14-byte request line plus \r\n\r\n gives 18; with bare LFs below it is 14 + 2 = 16.
  EXPECT_EQ(FindHeadEnd("GET / HTTP/1.1\r\n\r\nGET"), 18u);
  EXPECT_EQ(FindHeadEnd("GET / HTTP/1.0\n\nrest"), 16u);
  // Refused as soon as the limit is passed, not when the head ends.
  EXPECT_EQ(HeadTooLong("GET /" + std::string(RequestLineMax, 'a')), 414);
  EXPECT_EQ(HeadTooLong("GET / HTTP/1.1\r\n" + std::string(RequestHeadMax, 'a')), 431);
  EXPECT_EQ(HeadTooLong("GET / HTTP/1.1\r\nA: b"), 0);
}

// QueryParameter decodes %XX and '+', matches only the whole name so names and nam do not count,
// tolerates an item without '=', and gives an empty string when the name is absent or its escape
// is invalid.
TEST(RequestHead, QueryParameters) {
  EXPECT_EQ(QueryParameter("name=Caf%C3%A9", "name"), "Caf\xC3\xA9");
  EXPECT_EQ(QueryParameter("x=1&name=Upper+River&y", "name"), "Upper River");
  EXPECT_EQ(QueryParameter("names=a&nam=b", "name"), "");
  EXPECT_EQ(QueryParameter("name=%G0", "name"), "");
}

// A forwarded address is believed only when the peer is in the trusted list, and then only its
// last entry is taken; an empty header or a last entry that is not an address leaves the peer as
// the client.
TEST(ClientAddress, ForwardedForCountsOnlyFromTrustedPeers) {
  const std::vector<std::string> trusted = {"10.0.0.1", "::1"};
  struct Case {
    std::string peer, forwardedFor, client;
  };
  const std::vector<Case> cases = {
      {"203.0.113.9", "198.51.100.1", "203.0.113.9"},    // a client's forged header
      {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
      {"10.0.0.1", "6.6.6.6, 198.51.100.1", "198.51.100.1"},  // the client wrote the first
      {"10.0.0.1", "6.6.6.6,::ffff:198.51.100.2", "198.51.100.2"},
      {"::1", "2001:db8::1", "2001:db8::1"},
      {"10.0.0.1", "", "10.0.0.1"},
      {"10.0.0.1", "198.51.100.1, unknown", "10.0.0.1"},
      {"10.0.0.1", "1.2.3.4\x1b[2J", "10.0.0.1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, trusted), c.client) << c.forwardedFor;
  // CanonicalAddress unwraps IPv4-mapped IPv6, lowercases and shortens IPv6, and returns an empty
  // string for text that is not a full address.
  EXPECT_EQ(CanonicalAddress("::FFFF:1.2.3.4"), "1.2.3.4");
  EXPECT_EQ(CanonicalAddress("2001:DB8:0::1"), "2001:db8::1");
  EXPECT_EQ(CanonicalAddress("1.2.3"), "");
}

// Printable ASCII passes except quote and backslash; those, control bytes, DEL and non-ASCII bytes
// such as the two of the UTF-8 e-acute become \x plus two lowercase hex digits, so the ESC is
// escaped while the [31m after it stays.
TEST(Log, EveryByteAClientChoseIsEscaped) {
  EXPECT_EQ(EscapeForLog("GET"), "GET");
  EXPECT_EQ(EscapeForLog("a\r\nb\x1b[31m\"\\\x7F\xC3\xA9"),
            "a\\x0d\\x0ab\\x1b[31m\\x22\\x5c\\x7f\\xc3\\xa9");
  EXPECT_EQ(EscapeForLog(std::string(300, 'a'), 200), std::string(200, 'a') + "...");
}

}  // namespace
