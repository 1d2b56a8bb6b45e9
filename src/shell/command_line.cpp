// The command line: window or full screen, the results server, the render height, help
// and version. A bad argument is named to the player and nothing starts.
#include "shell/command_line.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/decimal.h"
#include "platform/display.h"
#include "platform/program_path.h"
#include "render/ghost.h"
#include "render/hud.h"
#include "screens/replay_watch.h"
#include "screens/upload.h"
#include "shell/game_main.h"
#include "shell/user_data.h"

#ifndef VONTEL_VERSION
// This value is used when the build gives no version, so --version then prints "vontel 0".
#define VONTEL_VERSION "0"
#endif

namespace {

const int GameWidth = 800, GameHeight = 600;
// This is the upper bound for window width, window height and render height alike.
const int LargestSide = 16384;

// Callers add their own lower bounds, such as 320x240 for a window or a nonzero port.
bool ParseCount(const std::string& text, int limit, int& value) {
  return ParseDecimal(text, 0, limit, value);
}

// "2" or "1.5": a scale of the 800 x 600 picture, from 0.5 to 8.
bool ParseScale(const std::string& text, double& scale) {
  // With no dot, substr(0, npos) takes the whole text and the fraction stays empty.
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string part = dot == std::string::npos ? "" : text.substr(dot + 1);
  // At most two whole digits and three decimals are allowed, so "12.125" passes and "100" or
  // "1.2345" do not; the range check below decides the rest.
  if (whole.empty() || whole.size() > 2 || part.size() > 3) return false;
  // A trailing dot, as in "2.", is refused rather than read as 2.
  if (dot != std::string::npos && part.empty()) return false;
  for (char c : whole + part)
    if (!std::isdigit((unsigned char)c)) return false;
  // The text is rebuilt only from digits and at most one dot, so stod sees nothing it could stop
  // early on.
  scale = std::stod(whole + (part.empty() ? "" : "." + part));
  return scale >= 0.5 && scale <= 8;
}

bool ParseWindowValue(const std::string& value, TCommandLine& line) {
  // Either x or X separates width from height, as in "1024x768"; text without one is read as a
  // scale.
  size_t x = value.find_first_of("xX");
  if (x != std::string::npos) {
    int w = 0, h = 0;
    if (!ParseCount(value.substr(0, x), LargestSide, w) ||
        !ParseCount(value.substr(x + 1), LargestSide, h) || w < 320 || h < 240)
      return false;
    line.WindowWidth = w;
    line.WindowHeight = h;
    return true;
  }
  // For example, "1.5" gives lround(800 * 1.5) by lround(600 * 1.5), which is 1200x900, and 0.5
  // gives 400x300.
  double scale = 0;
  if (!ParseScale(value, scale)) return false;
  line.WindowWidth = (int)std::lround(GameWidth * scale);
  line.WindowHeight = (int)std::lround(GameHeight * scale);
  return true;
}

// These are the characters allowed in a host name that is not in brackets.
bool HostNameCharacter(char c) {
  return std::isalnum((unsigned char)c) || c == '-' || c == '.' || c == '_';
}

// host, host:port, [v6 address] or [v6 address]:port; the port 1..65535.
bool ValidResultsHost(const std::string& text) {
  // The empty string and anything over 260 characters are refused before any parsing.
  if (text.empty() || text.size() > 260) return false;
  std::string host = text, port;
  if (text[0] == '[') {
    size_t close = text.find(']');
    // Text such as "[]" or text with no closing bracket is refused.
    if (close == std::string::npos || close == 1) return false;
    for (size_t i = 1; i < close; i++)
      if (!std::isxdigit((unsigned char)text[i]) && text[i] != ':' && text[i] != '.') return false;
    std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      // Anything after ']' must be ":port"; for example, "[::1]:8080" gives the port "8080".
      if (rest[0] != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
    // The brackets stay part of the host.
    host = text.substr(0, close + 1);
  } else {
    // Only the first colon splits, so "a:b:c" gives the port text "b:c", which the port check
    // below must refuse.
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return false;
    }
    // A host name may not start with a dot or a hyphen, so ".example" and "-x" are refused.
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
      if (!HostNameCharacter(c)) return false;
  }
  int number = 0;
  // A port is 1 to 65535; ":0" is refused by the explicit zero check.
  if (!port.empty() && (!ParseCount(port, 65535, number) || number == 0)) return false;
  return true;
}

// An argument as a message quotes it: cut to a readable length, control bytes shown as '?'.
std::string Shown(const std::string& text) {
  // Only the first 60 bytes are kept; longer text gets "..." appended.
  const size_t Longest = 60;
  std::string out;
  for (size_t i = 0; i < text.size() && i < Longest; i++)
    out += (unsigned char)text[i] < 0x20 || text[i] == 0x7F ? '?' : text[i];
  if (text.size() > Longest) out += "...";
  return out;
}

// The other fields keep their defaults; callers read only Action and Error from a refused line.
TCommandLine Refused(const std::string& why) {
  TCommandLine line;
  line.Action = TCommandLine::Refuse;
  line.Error = why;
  return line;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool help = false, version = false;
  // Options apply in order, so a later --window or --fullscreen overrides an earlier one.
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    // A bare word, or a lone "-", stops parsing at once, even after --help.
    if (arg.size() < 2 || arg[0] != '-') return Refused("unexpected argument '" + Shown(arg) + "'");
    // The name runs up to the first '='; for example, "--window=2" gives the name "--window" and
    // the value "2".
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    bool hasValue = eq != std::string::npos;
    std::string value = hasValue ? arg.substr(eq + 1) : "";

    // Options that take a value accept it after "=" or as the next argument.
    auto takeValue = [&](std::string& out) {
      if (hasValue) {
        out = value;
        return true;
      }
      // When the option is the last argument, no value follows and the caller refuses the line.
      if (i + 1 >= args.size()) return false;
      // The index advances here, so the consumed value is never read as an option of its own.
      out = args[++i];
      return true;
    };
    auto noValue = [&]() { return !hasValue; };

    // Help is only recorded here; every later argument is still checked before it is shown.
    if (name == "--help" || name == "-h") {
      if (!noValue()) return Refused("option '" + Shown(name) + "' takes no value");
      help = true;
    } else if (name == "--version") {
      if (!noValue()) return Refused("option '" + Shown(name) + "' takes no value");
      version = true;
    } else if (name == "--fullscreen") {
      if (!noValue()) return Refused("option '--fullscreen' takes no value");
      line.Windowed = false;
    } else if (name == "--window") {
      // Each --window starts again from 800x600, so a bare --window after --window=2 goes back to
      // the base size.
      line.Windowed = true;
      line.WindowWidth = GameWidth;
      line.WindowHeight = GameHeight;
      // Only the "=" form carries a size; "--window 2" makes 2 a separate argument, which is
      // refused as unexpected.
      if (hasValue && !ParseWindowValue(value, line))
        return Refused("'--window=" + Shown(value) +
                       "' is not a window size: give a scale from 0.5 to 8 (--window=2) or "
                       "WIDTHxHEIGHT from 320x240 up (--window=1024x768)");
    } else if (name == "--results-host") {
      std::string host;
      if (!takeValue(host)) return Refused("option '--results-host' needs HOST or HOST:PORT");
      if (!ValidResultsHost(host))
        return Refused("'" + Shown(host) + "' is not a results server: give HOST or HOST:PORT");
      // The host is stored only; ApplyCommandLine lets it override the environment.
      line.HasResultsHost = true;
      line.ResultsHost = host;
    } else if (name == "--max-render-height") {
      std::string text;
      int height = 0;
      if (!takeValue(text)) return Refused("option '--max-render-height' needs a number");
      // Zero is accepted and means automatic.
      if (!ParseCount(text, LargestSide, height))
        return Refused("'" + Shown(text) + "' is not a render height: give a number of pixels from "
                       "0 (automatic) to 16384");
      line.HasMaxRenderHeight = true;
      line.MaxRenderHeight = height;
    } else if (name == "--replay") {
      // An empty value, as in "--replay=", counts as missing.
      if (!takeValue(line.ReplayFile) || line.ReplayFile.empty())
        return Refused("option '--replay' needs a replay FILE");
    } else if (name == "--no-ghost") {
      if (!noValue()) return Refused("option '--no-ghost' takes no value");
      line.NoGhost = true;
    } else if (name == "--no-hud") {
      if (!noValue()) return Refused("option '--no-hud' takes no value");
      line.NoHud = true;
    } else {
      return Refused("unknown option '" + Shown(name) + "'");
    }
  }
  // When both --help and --version are given, help wins; Play stays the action otherwise.
  if (help)
    line.Action = TCommandLine::ShowHelp;
  else if (version)
    line.Action = TCommandLine::ShowVersion;
  return line;
}

std::string CommandLineHelp() {
  return "Usage: vontel [OPTION]...\n"
         "A speedboat race down a river, level by level, against the clock.\n"
         "\n"
         "  --fullscreen             play on the whole screen (the default)\n"
         "  --window[=SIZE]          play in a normal window of 800x600; SIZE is a scale\n"
         "                           from 0.5 to 8 (--window=2 gives 1600x1200) or\n"
         "                           WIDTHxHEIGHT (--window=1024x768)\n"
         "  --results-host HOST[:PORT]\n"
         "                           send uploaded results to this server\n"
         "  --max-render-height N    draw the 3D picture at most N pixels high; 0, the\n"
         "                           default, lowers it while the race cannot draw a\n"
         "                           frame per tick of its clock and raises it again\n"
         "                           when there is room\n"
         "  --replay FILE            watch a replay (a level's best run, level1.rpl)\n"
         "                           and go on to the menu at its end or on Escape\n"
         "  --no-ghost               race without the ghost of the level's best run\n"
         "                           (G switches it on and off during a race)\n"
         "  --no-hud                 race without the time, gate count and countdown\n"
         "                           (H switches them on and off during a race)\n"
         "  -h, --help               show this help and end\n"
         "      --version            show the version and end\n"
         "\n"
         "Started where a directory 'data' exists, the game plays from it. Otherwise\n"
         "settings and best times are kept in $XDG_DATA_HOME/vontel/data\n"
         "(~/.local/share/vontel/data when XDG_DATA_HOME is not set).\n"
         "In a race: arrow keys or a gamepad's d-pad or left stick steer; Escape, Start\n"
         "or B gives up.\n";
}

std::string VersionText() { return std::string("vontel ") + VONTEL_VERSION + "\n"; }

void ApplyCommandLine(const TCommandLine& line) {
  // The environment replaces the build default; an option replaces both. A malformed
  // value in the environment is named, and the default stays.
  if (!ReadResultsHostFromEnvironment(ValidResultsHost))
    std::fprintf(stderr,
                 "vontel: VONTEL_RESULTS_HOST='%s' is not a results server (give HOST or "
                 "HOST:PORT); results go to %s.\n",
                 Shown(std::getenv("VONTEL_RESULTS_HOST")).c_str(), ResultsHost.c_str());
  // The window size is copied even for full screen, where it is presumably not used.
  RunWindowed = line.Windowed;
  WindowedWidth = line.WindowWidth;
  WindowedHeight = line.WindowHeight;
  // This runs after the environment was read, so the command line wins over VONTEL_RESULTS_HOST.
  if (line.HasResultsHost) ResultsHost = line.ResultsHost;
  // No height, or 0: the height follows the frame times, so the game never runs in slow
  // motion on a large screen. A height above 0 is a fixed cap, as chosen.
  if (line.HasMaxRenderHeight) MaxRenderHeight = line.MaxRenderHeight;
  AutoRenderHeight = MaxRenderHeight == 0;
  GhostShown = !line.NoGhost;
  HudShown = !line.NoHud;
}

int RunCommandLine(int argc, char** argv) {
  // When argc is 0, nothing is skipped, because there is no program name to drop.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  TCommandLine line = ParseCommandLine(args);
  // Exit statuses are 0 for help or version, 2 for a refused line or an unreadable replay, 1 when
  // no data directory can be entered, and otherwise whatever GameMain returns.
  switch (line.Action) {
    case TCommandLine::ShowHelp:
      std::fputs(CommandLineHelp().c_str(), stdout);
      return 0;
    case TCommandLine::ShowVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::Refuse:
      std::fprintf(stderr, "vontel: %s\nTry 'vontel --help' for the options.\n",
                   line.Error.c_str());
      return 2;
    case TCommandLine::Play:
      break;
  }
  // Settings are applied before the replay is read, so a bad replay leaves them set but the game
  // never starts.
  ApplyCommandLine(line);
  // The replay is read before the game enters its data directory, where a relative path
  // would no longer lead.
  if (!line.ReplayFile.empty()) {
    std::string why;
    if (!ReadReplayToWatch(line.ReplayFile, why)) {
      std::fprintf(stderr, "vontel: %s\n", why.c_str());
      return 2;
    }
    WatchingReplayAtStart = true;
  }
  // This may change the working directory to the player's data root, so every later "data/..."
  // path resolves there.
  if (!EnterDataDirectory(InstalledDataDirectory(ProgramDirectory()))) return 1;
  return GameMain();
}
