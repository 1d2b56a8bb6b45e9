/*
 * Parses the server's options. ParseCommandLine walks the words once: flags are set directly, and
 * each of the nine valued options takes the next word, checked against its range or form. After
 * the loop it rejects two contradictory combinations. ParseListen splits HOST:PORT at the last
 * colon and strips IPv6 brackets. Options not given keep whatever ServerOptions already held. On
 * failure, error holds one line naming the first problem, and earlier options may already have
 * been written.
 */
#include "command_line.h"

#include "client_address.h"

#include "core/decimal.h"

std::string UsageText() {
  return "Usage: vontel-results [options]\n"
         "       vontel-results admin [--db DATABASE] COMMAND   (see admin --help)\n"
         "Stores the results players send with \"Load to Internet\" and serves the\n"
         "leaderboard at http://HOST:PORT/vontel2/\n\n"
         "A result answered as stored survives the server or the database being killed.\n"
         "Without --durable the newest SQLite results can be lost when the machine loses\n"
         "power (synchronous=NORMAL); PostgreSQL commits reach its log on disk first.\n\n"
         "  --listen HOST:PORT   address to listen on (default 127.0.0.1:8720)\n"
         "  --db sqlite:FILE     SQLite database file, created when missing\n"
         "                       (default sqlite:vontel-results.db)\n"
         "  --db postgresql://USER@HOST/DB   a PostgreSQL database (any libpq URI)\n"
         "  --threads N          worker threads, 1 to 64 (default 8)\n"
         "  --rate-limit N       requests per minute per client address, 0 for none\n"
         "                       (default 120)\n"
         "  --timeout SECONDS    time a client has for its whole request, from its first\n"
         "                       byte, and for reading the answer (default 5)\n"
         "  --max-connections N  client connections open at once (default 4096)\n"
         "  --per-address N      connections open from one address (default 32)\n"
         "  --trusted-proxy ADDR a proxy in front (repeatable): for its connections the\n"
         "                       last hop of X-Forwarded-For is the client's address\n"
         "  --levels DIR         take results only for the levels of the level files\n"
         "                       (levelN.dcc) in DIR; others are refused. Replays sent\n"
         "                       in are raced again on these levels\n"
         "  --verified-only      rank and show only results whose replay was verified\n"
         "                       (needs --levels; other results are kept, not shown)\n"
         "  --durable            answer \"stored\" only once the result is flushed to\n"
         "                       disk, so it survives a power loss too (slower)\n"
         "  --async-commit       PostgreSQL only: answer before the commit is on disk\n"
         "                       (faster; a crash of PostgreSQL can lose the newest)\n"
         "  --help               this text\n";
}

bool ParseListen(const std::string& text, std::string& host, int& port) {
  // The last colon separates the port, so "[::1]:8720" splits into "[::1]" and "8720". A colon in
  // first place, meaning an empty host, is refused.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = text.substr(0, colon);
  // "[]" is refused, while "[::1]" becomes "::1".
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') return false;
    h = h.substr(1, h.size() - 2);
  }
  int p = 0;
  // Host and port are written only once both parts are valid; port 0 is within the accepted range.
  if (!ParseDecimal(text.substr(colon + 1), 0, 65535, p)) return false;
  host = h;
  port = p;
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, ServerOptions& options,
                      std::string& error) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    // Flags take no value, and repeating one changes nothing.
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
      continue;
    }
    if (arg == "--durable") {
      options.Durable = true;
      continue;
    }
    if (arg == "--verified-only") {
      options.VerifiedOnly = true;
      continue;
    }
    if (arg == "--async-commit") {
      options.AsyncCommit = true;
      continue;
    }
    // Every other word must name a valued option. A stray word, such as a second value after an
    // option, is reported as an unknown option.
    if (arg != "--listen" && arg != "--db" && arg != "--threads" && arg != "--rate-limit" &&
        arg != "--timeout" && arg != "--max-connections" && arg != "--per-address" &&
        arg != "--trusted-proxy" && arg != "--levels") {
      error = "unknown option " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    // The value is consumed here, so the loop's own increment steps past it.
    const std::string& value = args[++i];
    bool ok = true;
    if (arg == "--listen")
      ok = ParseListen(value, options.Host, options.Port);
    else if (arg == "--db") {
      // An empty string is still stored, but ok is false, so parsing stops with an error.
      ok = !value.empty();
      options.Database = value;
    }
    else if (arg == "--threads")
      ok = ParseDecimal(value, 1, 64, options.Threads);
    else if (arg == "--rate-limit")
      ok = ParseDecimal(value, 0, 1000000, options.RateLimitPerMinute);
    else if (arg == "--timeout")
      ok = ParseDecimal(value, 1, 3600, options.TimeoutSeconds);
    else if (arg == "--max-connections")
      ok = ParseDecimal(value, 16, 1000000, options.ConnectionsMax);
    else if (arg == "--per-address")
      ok = ParseDecimal(value, 1, 1000000, options.PerAddressMax);
    else if (arg == "--levels") {
      ok = !value.empty();
      options.LevelsDir = value;
    } else if (arg == "--trusted-proxy") {
      // Proxies are kept canonical so that ClientAddress can match them against peers by plain
      // text comparison; each repetition adds an entry.
      std::string address = CanonicalAddress(value);
      ok = !address.empty();
      if (ok) options.TrustedProxies.push_back(address);
    }
    if (!ok) {
      error = "bad value for " + arg + ": " + value;
      return false;
    }
  }
  // These checks come after the loop so the options involved may appear in any order.
  if (options.VerifiedOnly && options.LevelsDir.empty()) {
    error = "--verified-only needs --levels: without levels no replay can be verified";
    return false;
  }
  // Durable asks for the result to be on disk before answering, while AsyncCommit answers before
  // the commit is on disk, so both together are refused.
  if (options.Durable && options.AsyncCommit) {
    error = "--durable and --async-commit contradict each other";
    return false;
  }
  return true;
}
