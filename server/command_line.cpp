#include "command_line.h"

namespace {

bool ParseNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: vontel-results [options]\n"
         "Stores the results players send with \"Load to Internet\" and serves the\n"
         "leaderboard at http://HOST:PORT/vontel2/\n\n"
         "A result answered as stored survives the server being killed. Without --durable\n"
         "the newest results, those the database has not flushed to disk yet, can be lost\n"
         "when the machine loses power (SQLite synchronous=NORMAL, PostgreSQL\n"
         "synchronous_commit=off on our sessions).\n\n"
         "  --listen HOST:PORT   address to listen on (default 127.0.0.1:8720)\n"
         "  --db sqlite:FILE     SQLite database file, created when missing\n"
         "                       (default sqlite:vontel-results.db)\n"
         "  --db postgresql://USER@HOST/DB   a PostgreSQL database (any libpq URI)\n"
         "  --threads N          worker threads, 1 to 64 (default 8)\n"
         "  --rate-limit N       requests per minute per client address, 0 for none\n"
         "                       (default 120)\n"
         "  --timeout SECONDS    time a client has to send its request (default 5)\n"
         "  --durable            answer \"stored\" only once the result is flushed to\n"
         "                       disk, so it survives a power loss too (slower)\n"
         "  --help               this text\n";
}

bool ParseListen(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = text.substr(0, colon);
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') return false;
    h = h.substr(1, h.size() - 2);
  }
  int p = 0;
  if (!ParseNumber(text.substr(colon + 1), 0, 65535, p)) return false;
  host = h;
  port = p;
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, ServerOptions& options,
                      std::string& error) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
      continue;
    }
    if (arg == "--durable") {
      options.Durable = true;
      continue;
    }
    if (arg != "--listen" && arg != "--db" && arg != "--threads" && arg != "--rate-limit" &&
        arg != "--timeout") {
      error = "unknown option " + arg;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (arg == "--listen")
      ok = ParseListen(value, options.Host, options.Port);
    else if (arg == "--db") {
      ok = !value.empty();
      options.Database = value;
    }
    else if (arg == "--threads")
      ok = ParseNumber(value, 1, 64, options.Threads);
    else if (arg == "--rate-limit")
      ok = ParseNumber(value, 0, 1000000, options.RateLimitPerMinute);
    else if (arg == "--timeout")
      ok = ParseNumber(value, 1, 3600, options.TimeoutSeconds);
    if (!ok) {
      error = "bad value for " + arg + ": " + value;
      return false;
    }
  }
  return true;
}
