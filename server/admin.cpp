/*
 * Implements the admin subcommand. An optional leading --db picks the database. The remaining
 * words must match one of three removal commands exactly, with its fixed word count. The match is
 * mapped to a ResultStore::Removal and carried out on a store opened for this one call. The exit
 * status is 0 when something was removed or help was shown, 1 when nothing matched or the store
 * failed, and 2 for anything not understood.
 */
#include "admin.h"

#include <cstdio>

#include "command_line.h"
#include "result_store.h"
#include "results_query.h"

std::string AdminUsageText() {
  return "Usage: vontel-results admin [--db DATABASE] COMMAND\n"
         "Changes the stored results; with PostgreSQL while servers run (their pages\n"
         "show the change within a second), with SQLite while the server is stopped.\n\n"
         "  remove-result LEVEL PLAYER   a player's result on one level\n"
         "  remove-player PLAYER         a player's results on every level (the name,\n"
         "                               in any capitals, is free again)\n"
         "  remove-level LEVEL           a level and every result on it\n\n"
         "Names are compared as the server does: spaces folded, case ignored for players.\n"
         "DATABASE as for the server (default " + std::string(DefaultDatabase) + ").\n";
}

int RunAdmin(const std::vector<std::string>& args) {
  std::string database = DefaultDatabase;
  size_t i = 0;
  // --db is recognised only as the very first word; anywhere else it makes the command unknown.
  if (i + 1 < args.size() && args[i] == "--db") {
    database = args[i + 1];
    i += 2;
  }
  std::vector<std::string> words(args.begin() + i, args.end());
  ResultStore::Removal what;
  std::string level, player;
  if (words.size() == 3 && words[0] == "remove-result") {
    what = ResultStore::Removal::Result;
    level = words[1];
    player = words[2];
  } else if (words.size() == 2 && words[0] == "remove-player") {
    what = ResultStore::Removal::Player;
    player = words[1];
  } else if (words.size() == 2 && words[0] == "remove-level") {
    what = ResultStore::Removal::Level;
    level = words[1];
  } else if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::fputs(AdminUsageText().c_str(), stdout);
    return 0;
  } else {
    std::fprintf(stderr, "vontel-results admin: unknown command\n%s", AdminUsageText().c_str());
    return 2;
  }
  try {
    auto store = OpenResultStore(database, 1);
    // The player name is reduced to its key before removal. For remove-level, player stays empty
    // and that key is passed along unused by the command line.
    int removed = store->Remove(what, level, PlayerKeyOfUtf8(player));
    std::printf("Removed %d result%s.\n", removed, removed == 1 ? "" : "s");
    // Zero removals give status 1, the same as a store error, so a mistyped name does not look
    // like success.
    return removed > 0 ? 0 : 1;
  } catch (const StoreError& e) {
    std::string why = e.what();
    // Only the message text is inspected, so any store error mentioning "locked" gets the hint
    // about stopping the server.
    if (why.find("locked") != std::string::npos)
      why += " (the server holds a SQLite database while it runs; stop it first)";
    std::fprintf(stderr, "vontel-results admin: %s\n", why.c_str());
    return 1;
  }
}
