// Feeds arbitrary bytes to the results server as an import query, stores what it takes in
// an in-memory SQLite database and draws the pages. A query is either refused with 400
// or 403 and a one-line reason, or stored so that the board shows it; anything else
// (a crash, another status, a result that does not read back) is a fault.
#include <cstddef>
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Store || ++Runs % 5000 == 0) Store = OpenSqliteStore(":memory:");
  std::string query(reinterpret_cast<const char*>(data), size);

  ImportRequest request;
  QueryVerdict verdict = ParseImportQuery(query, request);
  if (verdict.Status != 200) {
    Check(verdict.Status == 400 || verdict.Status == 403);
    Check(!verdict.Reason.empty() && verdict.Reason.find('\n') == std::string::npos);
    return 0;
  }
  Check(request.Seconds >= SecondsMin && request.Seconds <= SecondsMax);
  Check(!request.Level.empty() && request.Level.size() <= 3 * ItemBytesMax);
  Check(!request.Player.empty() && request.Player.size() <= 3 * ItemBytesMax);

  ImportAnswer answer = HandleImport(*Store, query);
  Check(answer.Status == 200 && answer.Text.find('\n') == std::string::npos);

  // The player's best on the level is now at most this time, and shows on the board.
  LevelBoard board = Store->Level(request.Level, LevelPageLimit);
  bool found = false;
  for (const BoardEntry& e : board.Best)
    if (e.Player == request.Player) found = e.Seconds <= request.Seconds;
  Check(found || board.Players > LevelPageLimit);

  // Text from the query never reaches the page as markup.
  std::string level = EscapeHtml(request.Level), player = EscapeHtml(request.Player);
  Check(level.find_first_of("<>\"'") == std::string::npos);
  Check(player.find_first_of("<>\"'") == std::string::npos);
  std::string page = LevelPage(board) + FrontPage(Store->Levels(FrontPagePerLevel),
                                                  Store->Latest(LatestLimit));
  Check(page.find("<script") == std::string::npos);
  return 0;
}
