#pragma once
// The import request the game sends (see core/results_protocol.h).
#include <string>

#include "core/results_protocol.h"

inline constexpr size_t ItemBytesMax = 64;  // level and name, after decoding
inline constexpr int SecondsMin = 1;
inline constexpr int SecondsMax = 86399;

struct ImportRequest {
  std::string Level;      // UTF-8
  std::string Player;     // UTF-8
  int Seconds = 0;
  std::string PlayerKey;  // Player without case: the same key is the same player
                          // (empty: Player itself)
  const std::string& Key() const { return PlayerKey.empty() ? Player : PlayerKey; }
};

struct QueryVerdict {
  int Status = 200;    // 200, or 400 for a malformed query, 403 for a wrong code
  std::string Reason;  // one line for the client when Status is not 200
};

// Decodes %XX escapes; false for a "%" not followed by two hex digits.
bool PercentDecode(const std::string& text, std::string& out);
// Splits, decodes and checks the query (the text after "?"). Names are made canonical:
// no-break spaces become spaces, soft hyphens go, runs of spaces become one, and the ends
// are trimmed; control characters and blank names are refused. Text from the game is
// Windows-1252, whose characters are all precomposed, so the UTF-8 made of it is in
// Unicode NFC already.
QueryVerdict ParseImportQuery(const std::string& query, ImportRequest& out);
// A Windows-1252 name in lower case, as UTF-8: the key that makes "ANNA" and "Anna" one player.
std::string PlayerKeyOf(const std::string& cp1252);
// The same for a name in UTF-8 (as the pages show it, or an administrator types it).
std::string PlayerKeyOfUtf8(const std::string& utf8);
