// Feeds arbitrary bytes to the results server as an import query, stores what it takes in
// an in-memory SQLite database and draws the pages. A query is either refused with 400
// or 403 and a one-line reason, or stored so that the board shows it; anything else
// (a crash, another status, a result that does not read back) is a fault.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>

#include "import.h"
#include "pages.h"
#include "sqlite_store.h"

static std::unique_ptr<ResultStore> Store;
static int Runs = 0;

static void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The bytes as a query the game could send: level and name from the input's first two
// thirds, encoded, and a time from its last bytes. So every run also stores something.
static std::string GameQuery(const std::string& bytes) {
  size_t third = bytes.size() / 3;
  unsigned seconds = 0;
  for (size_t i = 2 * third; i < bytes.size(); i++) seconds = seconds * 31 + (uint8_t)bytes[i];
  return "mirvak+" + EncodeQueryItem(bytes.substr(0, std::min<size_t>(third, 64))) + "+" +
         EncodeQueryItem(bytes.substr(third, std::min<size_t>(third, 64))) + "+" +
         std::to_string(1 + seconds % 86399);
}

static void TryQuery(const std::string& query);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Store || ++Runs % 500 == 0) Store = OpenSqliteStore(":memory:");
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TryQuery(bytes);
  TryQuery(GameQuery(bytes));
  return 0;
}

static void TryQuery(const std::string& query) {
  ImportRequest request;
  QueryVerdict verdict = ParseImportQuery(query, request);
  if (verdict.Status != 200) {
    Check(verdict.Status == 400 || verdict.Status == 403);
    Check(!verdict.Reason.empty() && verdict.Reason.find('\n') == std::string::npos);
    return;
  }
  Check(request.Seconds >= SecondsMin && request.Seconds <= SecondsMax);
  Check(!request.Level.empty() && request.Level.size() <= 3 * ItemBytesMax);
  Check(!request.Player.empty() && request.Player.size() <= 3 * ItemBytesMax);

  ImportAnswer answer = HandleImport(*Store, query);
  Check(answer.Status == 200 && answer.Text.find('\n') == std::string::npos);

  // The player's best on the level is now at most this time, and shows on the board
  // (under the spelling first stored for the name without case).
  LevelBoard board = Store->Level(request.Level, LevelPageLimit);
  bool found = false;
  for (const BoardEntry& e : board.Best)
    if (PlayerKeyOfUtf8(e.Player) == request.PlayerKey) found = e.Seconds <= request.Seconds;
  Check(found || board.Players > LevelPageLimit);

  // Text from the query never reaches the page as markup.
  std::string level = EscapeHtml(request.Level), player = EscapeHtml(request.Player);
  Check(level.find_first_of("<>\"'") == std::string::npos);
  Check(player.find_first_of("<>\"'") == std::string::npos);
  std::string page = LevelPage(board);
  if (Runs % 16 == 0)  // the whole board now and then: it reads every level
    page += FrontPage(Store->Levels(FrontPagePerLevel), Store->Latest(LatestLimit));
  Check(page.find("<script") == std::string::npos);
}
