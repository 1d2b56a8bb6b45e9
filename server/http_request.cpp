/*
 * Parses an HTTP/1.x request head that the front has already cut off at its blank line, and reads
 * single parameters out of a query string. FindHeadEnd finds where a head stops in the bytes
 * received so far, and HeadTooLong decides on a partial head whether to give up before it ends.
 * ParseRequestHead applies the same length limits again, splits the head into lines, checks the
 * request line and each header, and fills an HttpRequest from the few headers the server acts on.
 * Every refusal comes back as a status code for the front to answer with.
 */
#include "http_request.h"

#include <cstring>

#include "results_query.h"

namespace {

bool IsTokenChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Splits the head into lines without their line ends; the blank line is dropped.
bool SplitLines(const std::string& head, std::string lines[], int& count, int max) {
  count = 0;
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find('\n', start);
    if (end == std::string::npos) return false;
    // A CR is stripped only right before the LF, so "Host: x\n" and "Host: x\r\n" give the same
    // line.
    size_t stop = end > start && head[end - 1] == '\r' ? end - 1 : end;
    if (stop == start) return true;  // the blank line
    if (count == max) return false;
    lines[count++] = head.substr(start, stop - start);
    start = end + 1;
  }
  return false;
}

}  // namespace

size_t FindHeadEnd(const std::string& data) {
  // Looks after each LF for "\n" or "\r\n". Example: with "GET / HTTP/1.1\r\n\r\n", the first LF
  // is at 15 and bytes 16 and 17 are CR LF, so it returns 18, the whole length. A real end is at
  // least 2, so 0 can mean "not yet".
  for (size_t i = data.find('\n'); i != std::string::npos; i = data.find('\n', i + 1)) {
    if (i + 1 < data.size() && data[i + 1] == '\n') return i + 2;
    if (i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') return i + 3;
  }
  return 0;
}

int HeadTooLong(const std::string& data) {
  size_t lineEnd = data.find('\n');
  // The +1 leaves room for the CR before the LF. With no LF yet, everything received counts as the
  // request line, so a 2050-byte line is refused with 414 before it ends, while 2049 bytes still
  // pass.
  if ((lineEnd == std::string::npos ? data.size() : lineEnd) > RequestLineMax + 1) return 414;
  if (data.size() > RequestHeadMax) return 431;
  return 0;
}

int ParseRequestHead(const std::string& head, HttpRequest& out) {
  // A head that arrives complete never went through the front's partial-head check, so the limits
  // are applied here as well.
  if (int tooLong = HeadTooLong(head)) return tooLong;
  std::string lines[HeaderLinesMax + 1];
  int count = 0;
  if (!SplitLines(head, lines, count, HeaderLinesMax + 1)) return count > HeaderLinesMax ? 431 : 400;
  if (count == 0) return 400;

  // METHOD SP TARGET SP VERSION, each part plain printable ASCII.
  const std::string& line = lines[0];
  size_t first = line.find(' ');
  size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  // Exactly two spaces are allowed. A doubled space leaves an empty target, which is refused just
  // below.
  if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) return 400;
  out.Method = line.substr(0, first);
  out.Target = line.substr(first + 1, second - first - 1);
  out.Version = line.substr(second + 1);
  if (out.Method.empty() || out.Target.empty()) return 400;
  for (unsigned char c : out.Method)
    if (!IsTokenChar(c)) return 400;
  for (unsigned char c : out.Target)
    if (c <= 0x20 || c >= 0x7F) return 400;
  if (out.Target[0] != '/') return 400;
  if (out.Version.rfind("HTTP/", 0) != 0) return 400;
  if (out.Version != "HTTP/1.0" && out.Version != "HTTP/1.1") return 505;
  size_t mark = out.Target.find('?');
  out.Path = out.Target.substr(0, mark);
  out.Query = mark == std::string::npos ? "" : out.Target.substr(mark + 1);

  bool close = false, keepAlive = false;
  // The header-derived fields start from their "absent" values, so the result reflects only this
  // head's headers.
  out.HasBody = false;
  out.ContentLength = -1;
  out.Chunked = false;
  out.ForwardedFor.clear();
  for (int i = 1; i < count; i++) {
    const std::string& h = lines[i];
    size_t colon = h.find(':');
    if (colon == 0 || colon == std::string::npos) return 400;  // also folded lines
    for (size_t k = 0; k < colon; k++)
      if (!IsTokenChar((unsigned char)h[k])) return 400;
    for (size_t k = colon + 1; k < h.size(); k++) {
      unsigned char c = (unsigned char)h[k];
      // Tabs and every byte from 0x80 upward pass. Other control bytes, a lone CR among them, are
      // refused.
      if ((c < 0x20 && c != '\t') || c == 0x7F) return 400;
    }
    std::string name = Lower(h.substr(0, colon));
    std::string value = Trimmed(h.substr(colon + 1));
    if (name == "connection") {
      std::string v = Lower(value);
      // Matches substrings: "keep-alive, close" sets both flags, and close wins below.
      if (v.find("close") != std::string::npos) close = true;
      if (v.find("keep-alive") != std::string::npos) keepAlive = true;
    } else if (name == "content-length") {
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return 400;
      // Two lengths, or one past any body we would take, are refused before reading on.
      if (out.ContentLength >= 0 || value.size() > 12) return 400;
      // Twelve digits at most keeps the value below 10^12, so stoll cannot overflow.
      out.ContentLength = std::stoll(value);
      if (out.ContentLength > 0) out.HasBody = true;
    } else if (name == "transfer-encoding") {
      // Any value, even "identity", marks a body.
      out.HasBody = true;
      out.Chunked = true;
    } else if (name == "x-forwarded-for") {
      if (!out.ForwardedFor.empty()) out.ForwardedFor += ",";
      out.ForwardedFor += value;
    }
  }
  // HTTP/1.1 stays open unless asked to close. HTTP/1.0 stays open only when it asks for
  // keep-alive and does not also ask to close.
  out.KeepAlive = out.Version == "HTTP/1.1" ? !close : keepAlive && !close;
  return 0;
}

std::string QueryParameter(const std::string& query, const std::string& key) {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    size_t equals = pair.find('=');
    // The name must equal `key` exactly: key "name" does not match "names=x" or "nam=x".
    if (equals != std::string::npos && pair.compare(0, equals, key) == 0 && equals == key.size()) {
      std::string value = pair.substr(equals + 1);
      // '+' is turned into a space before percent-decoding, so "%2B" still decodes to a plus sign.
      for (char& c : value)
        if (c == '+') c = ' ';
      std::string decoded;
      // The first matching pair decides. A bad escape there gives "", and later pairs are not
      // tried.
      return PercentDecode(value, decoded) ? decoded : "";
    }
    start = end + 1;
  }
  return "";
}
