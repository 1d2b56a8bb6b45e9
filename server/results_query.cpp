/*
 * Parses the game's import query: it is split on '+', each item percent-decoded, the code
 * compared, and the names checked and made canonical as Windows-1252 bytes before they become
 * UTF-8. The player key lower-cases Windows-1252 capitals before converting, so PlayerKeyOfUtf8
 * gives the same key for a UTF-8 name that converts back.
 */
#include "results_query.h"

#include <vector>

#include "core/codepage.h"
#include "core/decimal.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Starts with one empty item, so the count is always pluses plus one: 'a++b' gives 'a', '', 'b'.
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

// Bytes Windows-1252 leaves undefined; decoded they are C1 control characters.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Level and player names (Windows-1252): 1 to 64 bytes, no control characters, made
// canonical in place (see ParseImportQuery).
bool CheckText(std::string& text, const char* what, QueryVerdict& verdict) {
  if (text.empty()) {
    verdict = Malformed(std::string("The ") + what + " is empty.");
    return false;
  }
  if (text.size() > ItemBytesMax) {
    verdict = Malformed(std::string("The ") + what + " is longer than 64 bytes.");
    return false;
  }
  std::string canonical;
  for (unsigned char c : text) {
    if (IsControl(c)) {
      verdict = Malformed(std::string("The ") + what + " holds a control character.");
      return false;
    }
    if (c == 0xAD) continue;       // a soft hyphen shows as nothing
    if (c == 0xA0) c = ' ';        // a no-break space looks like a space
    // Leading spaces and each space after another are dropped, and one trailing space is removed
    // below: ' A', two no-break spaces, 'B ' becomes 'A B'.
    if (c == ' ' && (canonical.empty() || canonical.back() == ' ')) continue;
    canonical += char(c);
  }
  if (!canonical.empty() && canonical.back() == ' ') canonical.pop_back();
  if (canonical.empty()) {
    verdict = Malformed(std::string("The ") + what + " is blank.");
    return false;
  }
  text = canonical;
  return true;
}

bool ParseSeconds(const std::string& text, int& seconds) {
  return ParseDecimal(text, SecondsMin, SecondsMax, seconds);
}

}  // namespace

std::string PlayerKeyOf(const std::string& cp1252) {
  std::string lower = cp1252;
  for (char& ch : lower) {
    unsigned char c = (unsigned char)ch;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
      c += 0x20;  // ASCII and Latin-1 capitals sit 0x20 below their small letters
    else if (c == 0x8A || c == 0x8C || c == 0x8E)
      c += 0x10;  // S and Z with caron, OE
    else if (c == 0x9F)
      c = 0xFF;  // Y with diaeresis
    ch = char(c);
  }
  return Cp1252ToUtf8(lower);
}

std::string PlayerKeyOfUtf8(const std::string& utf8) {
  std::string cp1252;
  // A name with no Windows-1252 form is its own key, matching only byte for byte.
  return Utf8ToCp1252(utf8, cp1252) ? PlayerKeyOf(cp1252) : utf8;
}

bool PercentDecode(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters: 'a%4' fails at i 1 since 3 >= 3.
    if (i + 2 >= text.size()) return false;
    int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // '%41' gives 4 * 16 + 1 = 65, 'A'.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

QueryVerdict ParseImportQuery(const std::string& query, ImportRequest& out) {
  std::vector<std::string> items = SplitOnPlus(query);
  // Splitting comes before decoding, so an escaped '+' (%2B) stays inside its item.
  if (items.size() != 4) return Malformed("Expected four items: code+level+name+seconds.");
  std::string decoded[4];
  for (int i = 0; i < 4; i++)
    if (!PercentDecode(items[i], decoded[i])) return Malformed("Broken %-escape in the query.");
  if (decoded[0] != AccessCode) return {403, "Wrong access code."};

  QueryVerdict verdict;
  // The level is checked first, so a query bad in both reports the level.
  if (!CheckText(decoded[1], "level", verdict) || !CheckText(decoded[2], "name", verdict))
    return verdict;
  int seconds = 0;
  if (!ParseSeconds(decoded[3], seconds))
    return Malformed("The time must be whole seconds from 1 to 86399.");

  // Conversion waits until the checks, which work on the single-byte text.
  out.Level = Cp1252ToUtf8(decoded[1]);
  out.Player = Cp1252ToUtf8(decoded[2]);
  out.PlayerKey = PlayerKeyOf(decoded[2]);
  out.Seconds = seconds;
  // The verdict is still the default 200 with no reason here.
  return verdict;
}
