/*
 * Builds one escaped line per request and writes it to standard error with a single fprintf call.
 */
#include "log_line.h"

#include <cstdio>

std::string EscapeForLog(const std::string& text, size_t max) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  size_t n = text.size() > max ? max : text.size();
  for (size_t i = 0; i < n; i++) {
    unsigned char c = (unsigned char)text[i];
    // Quotes and backslashes are escaped too, so no field can close its quotes early; a newline
    // byte 0x0A is written as \x0a.
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

void LogRequest(const std::string& client, const std::string& method, const std::string& target,
                const std::string& version, int status, size_t bytes) {
  std::fprintf(stderr, "%s \"%s %s %s\" %d %zu\n", EscapeForLog(client, 64).c_str(),
               EscapeForLog(method, 20).c_str(), EscapeForLog(target).c_str(),
               EscapeForLog(version, 20).c_str(), status, bytes);
}
