#include "results_query.h"

#include <vector>

#include "core/codepage.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string> SplitOnPlus(const std::string& text) {
  std::vector<std::string> items(1);
  for (char c : text) {
    if (c == '+')
      items.emplace_back();
    else
      items.back() += c;
  }
  return items;
}

QueryVerdict Malformed(const std::string& reason) { return {400, reason}; }

// Level and player names: 1 to 64 bytes, no control characters.
bool CheckText(const std::string& text, const char* what, QueryVerdict& verdict) {
  if (text.empty()) {
    verdict = Malformed(std::string("The ") + what + " is empty.");
    return false;
  }
  if (text.size() > ItemBytesMax) {
    verdict = Malformed(std::string("The ") + what + " is longer than 64 bytes.");
    return false;
  }
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      verdict = Malformed(std::string("The ") + what + " holds a control character.");
      return false;
    }
  }
  return true;
}

bool ParseSeconds(const std::string& text, int& seconds) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < SecondsMin || value > SecondsMax) return false;
  seconds = value;
  return true;
}

}  // namespace

bool PercentDecode(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

QueryVerdict ParseImportQuery(const std::string& query, ImportRequest& out) {
  std::vector<std::string> items = SplitOnPlus(query);
  if (items.size() != 4) return Malformed("Expected four items: code+level+name+seconds.");
  std::string decoded[4];
  for (int i = 0; i < 4; i++)
    if (!PercentDecode(items[i], decoded[i])) return Malformed("Broken %-escape in the query.");
  if (decoded[0] != ImportAccessCode) return {403, "Wrong access code."};

  QueryVerdict verdict;
  if (!CheckText(decoded[1], "level", verdict) || !CheckText(decoded[2], "name", verdict))
    return verdict;
  int seconds = 0;
  if (!ParseSeconds(decoded[3], seconds))
    return Malformed("The time must be whole seconds from 1 to 86399.");

  out.Level = Cp1252ToUtf8(decoded[1]);
  out.Player = Cp1252ToUtf8(decoded[2]);
  out.Seconds = seconds;
  return verdict;
}
