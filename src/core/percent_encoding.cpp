/*
 * Escapes one query item byte by byte, keeping only unreserved characters.
 */
#include "core/percent_encoding.h"

std::string EncodeQueryItem(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high nibble comes first, with upper-case digits: a space (0x20) becomes %20.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
