// The command line: what each argument list asks for, and which lists are refused with a
// message naming the bad argument.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "screens/upload.h"
#include "render/ghost.h"
#include "render/hud.h"
#include "shell/command_line.h"

// One accepted argument list and everything ParseCommandLine should make of it.
struct AcceptedCase {
  std::vector<std::string> args;
  TCommandLine::TAction action;
  bool windowed;
  int width, height;
  const char* resultsHost;  // nullptr: not given
  int maxRenderHeight;      // -1: not given
};

TEST(CommandLine, AcceptedLinesAskForWhatTheySay) {
  // Without --window the size stays 800 x 600. A scale multiplies it: 1.5 gives 1200 x 900, 0.5
  // gives 400 x 300, and 8 gives 6400 x 4800. An explicit WxH is taken as given, with either x or
  // X as the separator.
  const AcceptedCase cases[] = {
      {{}, TCommandLine::Play, false, 800, 600, nullptr, -1},
      {{"--fullscreen"}, TCommandLine::Play, false, 800, 600, nullptr, -1},
      {{"--window"}, TCommandLine::Play, true, 800, 600, nullptr, -1},
      {{"--window=1"}, TCommandLine::Play, true, 800, 600, nullptr, -1},
      {{"--window=2"}, TCommandLine::Play, true, 1600, 1200, nullptr, -1},
      {{"--window=1.5"}, TCommandLine::Play, true, 1200, 900, nullptr, -1},
      {{"--window=0.5"}, TCommandLine::Play, true, 400, 300, nullptr, -1},
      {{"--window=8"}, TCommandLine::Play, true, 6400, 4800, nullptr, -1},
      {{"--window=1024x768"}, TCommandLine::Play, true, 1024, 768, nullptr, -1},
      {{"--window=320X240"}, TCommandLine::Play, true, 320, 240, nullptr, -1},
      // The last of --window and --fullscreen decides; a later --window starts at 800 x 600.
      {{"--window=2", "--fullscreen"}, TCommandLine::Play, false, 1600, 1200, nullptr, -1},
      {{"--window=2", "--window"}, TCommandLine::Play, true, 800, 600, nullptr, -1},
      {{"--results-host", "scores.example:8080"}, TCommandLine::Play, false, 800, 600,
       "scores.example:8080", -1},
      {{"--results-host=127.0.0.1"}, TCommandLine::Play, false, 800, 600, "127.0.0.1", -1},
      {{"--results-host=[::1]:9000"}, TCommandLine::Play, false, 800, 600, "[::1]:9000", -1},
      {{"--max-render-height", "0"}, TCommandLine::Play, false, 800, 600, nullptr, 0},
      {{"--max-render-height=1080"}, TCommandLine::Play, false, 800, 600, nullptr, 1080},
      {{"--max-render-height=16384"}, TCommandLine::Play, false, 800, 600, nullptr, 16384},
      {{"--help"}, TCommandLine::ShowHelp, false, 800, 600, nullptr, -1},
      {{"-h"}, TCommandLine::ShowHelp, false, 800, 600, nullptr, -1},
      {{"--version"}, TCommandLine::ShowVersion, false, 800, 600, nullptr, -1},
      {{"--version", "--help"}, TCommandLine::ShowHelp, false, 800, 600, nullptr, -1},
      {{"--window", "--results-host", "h", "--max-render-height", "720"}, TCommandLine::Play, true,
       800, 600, "h", 720},
  };
  // The arguments are joined into one string for SCOPED_TRACE, so a failing expectation names the
  // row it came from.
  for (const AcceptedCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    TCommandLine line = ParseCommandLine(c.args);
    // The parse error is printed when the action is wrong, and an accepted line must leave Error
    // empty.
    EXPECT_EQ(line.Action, c.action) << line.Error;
    EXPECT_TRUE(line.Error.empty());
    EXPECT_EQ(line.Windowed, c.windowed);
    EXPECT_EQ(line.WindowWidth, c.width);
    EXPECT_EQ(line.WindowHeight, c.height);
    // ResultsHost is compared only when the row gives one; its value when absent is not checked
    // here.
    EXPECT_EQ(line.HasResultsHost, c.resultsHost != nullptr);
    if (c.resultsHost) {
      EXPECT_EQ(line.ResultsHost, c.resultsHost);
    }
    // -1 in the table means not given, so a given 0 must still set HasMaxRenderHeight.
    EXPECT_EQ(line.HasMaxRenderHeight, c.maxRenderHeight >= 0);
    if (c.maxRenderHeight >= 0) {
      EXPECT_EQ(line.MaxRenderHeight, c.maxRenderHeight);
    }
  }
}

// One refused argument list and the text its error message must contain.
struct RefusedCase {
  std::vector<std::string> args;
  const char* named;  // what the message must name
};

TEST(CommandLine, BadLinesAreRefusedNamingTheArgument) {
  // Some expected texts are quoted, such as "'-'" and "''". The message quotes the bad value, so
  // an empty --results-host= or --max-render-height= shows up as ''.
  const RefusedCase cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"--windowed"}, "--windowed"},
      {{"level3"}, "level3"},
      {{"-"}, "'-'"},
      {{"--help", "--bogus"}, "--bogus"},  // help does not hide a mistake
      {{"--help=yes"}, "--help"},
      {{"--fullscreen=1"}, "--fullscreen"},
      {{"--window="}, "--window="},
      {{"--window=0"}, "--window=0"},
      {{"--window=0.4"}, "--window=0.4"},
      {{"--window=9"}, "--window=9"},
      {{"--window=2."}, "--window=2."},
      {{"--window=-1"}, "--window=-1"},
      {{"--window=big"}, "--window=big"},
      {{"--window=800x"}, "--window=800x"},
      {{"--window=100x100"}, "--window=100x100"},
      {{"--window=99999x600"}, "--window=99999x600"},
      {{"--window=1e3"}, "--window=1e3"},
      {{"--results-host"}, "--results-host"},
      {{"--results-host="}, "''"},
      {{"--results-host", "host:"}, "host:"},
      {{"--results-host", "host:0"}, "host:0"},
      {{"--results-host", "host:65536"}, "host:65536"},
      {{"--results-host", "host:80x"}, "host:80x"},
      {{"--results-host", "a b"}, "a b"},
      {{"--results-host", "host/path"}, "host/path"},
      {{"--results-host", "host?x=1"}, "host?x=1"},
      {{"--results-host", "[::1"}, "[::1"},
      {{"--results-host", "[]:80"}, "[]:80"},
      {{"--max-render-height"}, "--max-render-height"},
      {{"--max-render-height", "-1"}, "-1"},
      {{"--max-render-height", "tall"}, "tall"},
      {{"--max-render-height=16385"}, "16385"},
      {{"--max-render-height="}, "''"},
      {{"--replay"}, "--replay"},
      {{"--replay="}, "--replay"},
      {{"--no-ghost=1"}, "--no-ghost"},
      {{"--no-hud=on"}, "--no-hud"},
  };
  for (const RefusedCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    TCommandLine line = ParseCommandLine(c.args);
    // Every refused list gives the Refuse action, even when --help or --version comes earlier in
    // it.
    EXPECT_EQ(line.Action, TCommandLine::Refuse);
    EXPECT_NE(line.Error.find(c.named), std::string::npos) << line.Error;
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProgram) {
  std::string help = CommandLineHelp();
  for (const char* option : {"--help", "--version", "--window", "--fullscreen", "--results-host",
                             "--max-render-height", "--replay", "--no-ghost", "XDG_DATA_HOME"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // rfind with position 0 tests that the version text starts with "vontel "; the size check
  // requires something after the name.
  EXPECT_EQ(VersionText().rfind("vontel ", 0), 0u);
  EXPECT_GT(VersionText().size(), std::string("vontel \n").size());
}

TEST(CommandLine, ReplayNamesTheFileToWatch) {
  EXPECT_EQ(ParseCommandLine({}).ReplayFile, "");
  // The file is taken both as the next argument and after "=", and it can be combined with other
  // options.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--replay", "runs/level1.rpl"},
        std::vector<std::string>{"--replay=runs/level1.rpl"},
        std::vector<std::string>{"--window", "--replay", "runs/level1.rpl"}}) {
    TCommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.Action, TCommandLine::Play) << line.Error;
    EXPECT_EQ(line.ReplayFile, "runs/level1.rpl");
  }
}

TEST(CommandLine, NoGhostStartsWithTheGhostOff) {
  EXPECT_FALSE(ParseCommandLine({}).NoGhost);
  EXPECT_TRUE(ParseCommandLine({"--window", "--no-ghost"}).NoGhost);
  // ApplyCommandLine writes the global GhostShown on every call, so applying an empty line turns
  // the ghost back on rather than leaving the earlier state.
  ApplyCommandLine(ParseCommandLine({"--no-ghost"}));
  EXPECT_FALSE(GhostShown);
  ApplyCommandLine(ParseCommandLine({}));
  EXPECT_TRUE(GhostShown);
}

TEST(CommandLine, NoHudStartsWithTheHudOff) {
  EXPECT_FALSE(ParseCommandLine({}).NoHud);
  EXPECT_TRUE(ParseCommandLine({"--no-ghost", "--no-hud"}).NoHud);
  ApplyCommandLine(ParseCommandLine({"--no-hud"}));
  EXPECT_FALSE(HudShown);
  // --no-hud alone leaves the ghost shown; the two switches are independent.
  EXPECT_TRUE(GhostShown);
  ApplyCommandLine(ParseCommandLine({}));
  EXPECT_TRUE(HudShown);
}

TEST(CommandLine, ApplyingSetsTheGameSettingsOnlyWhereGiven) {
  // The globals are preset to marker values, so the checks below show which ones a line without
  // those options leaves untouched.
  ResultsHost = "build.default";
  MaxRenderHeight = 0;
  ApplyCommandLine(ParseCommandLine({"--window=2"}));
  EXPECT_TRUE(RunWindowed);
  EXPECT_EQ(WindowedWidth, 1600);
  EXPECT_EQ(WindowedHeight, 1200);
  EXPECT_EQ(ResultsHost, "build.default");
  EXPECT_EQ(MaxRenderHeight, 0);
  // With no height given, the render height is chosen automatically.
  EXPECT_TRUE(AutoRenderHeight);  // no height given: it follows the frame times

  ApplyCommandLine(ParseCommandLine({"--results-host=club.example:81", "--max-render-height=720"}));
  // This line has no --window, so applying it sets the game back to full screen: RunWindowed
  // follows each applied line, not only lines that mention it.
  EXPECT_FALSE(RunWindowed);
  EXPECT_EQ(ResultsHost, "club.example:81");
  EXPECT_EQ(MaxRenderHeight, 720);
  EXPECT_FALSE(AutoRenderHeight);  // a fixed cap

  // A given 0 is treated like no cap and switches back to the automatic height.
  ApplyCommandLine(ParseCommandLine({"--max-render-height", "0"}));
  EXPECT_EQ(MaxRenderHeight, 0);
  EXPECT_TRUE(AutoRenderHeight);
}

// The results host: the build default, replaced by VONTEL_RESULTS_HOST, replaced by the
// option, whichever order the game's start-up reads them in.
TEST(CommandLine, ResultsHostOptionWinsOverTheEnvironment) {
  // The environment value replaces the build default when no option is given; setenv with 1
  // overwrites any value set earlier.
  setenv("VONTEL_RESULTS_HOST", "env.example:8000", 1);
  ResultsHost = "build.default";
  ApplyCommandLine(ParseCommandLine({}));
  EXPECT_EQ(ResultsHost, "env.example:8000");
  ResultsHost = "build.default";
  ApplyCommandLine(ParseCommandLine({"--results-host", "club.example:81"}));
  EXPECT_EQ(ResultsHost, "club.example:81");
  // A malformed value is named on stderr (cut short) and the default stays.
  for (const std::string& bad : {std::string("host:0"), std::string("a b/c"),
                                 std::string(5000, 'x') + ":80"}) {
    SCOPED_TRACE(bad.substr(0, 20));
    setenv("VONTEL_RESULTS_HOST", bad.c_str(), 1);
    ResultsHost = "build.default";
    // Stderr is captured so the warning text can be checked.
    testing::internal::CaptureStderr();
    ApplyCommandLine(ParseCommandLine({}));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ResultsHost, "build.default");
    EXPECT_NE(said.find("VONTEL_RESULTS_HOST='" + bad.substr(0, 20)), std::string::npos) << said;
    EXPECT_LT(said.size(), 300u) << said;
  }
  // The variable is removed so later tests in the same process see the build default.
  unsetenv("VONTEL_RESULTS_HOST");
}

TEST(CommandLine, HostileArgumentsAreCutInTheMessage) {
  const std::string huge(100000, 'A');
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--" + huge}, {huge}, {"--window=" + huge},
        {"--results-host", huge}, {"--max-render-height", huge},
        {"--results-host", "evil\x1b]0;title\a\r\nline"}}) {
    TCommandLine line = ParseCommandLine(args);
    EXPECT_EQ(line.Action, TCommandLine::Refuse);
    EXPECT_LT(line.Error.size(), 200u) << line.Error.substr(0, 200);
    // Every byte must be at least 0x20, so the escape, bell, CR and LF in the last list cannot
    // reach the terminal through the message.
    for (char c : line.Error) EXPECT_GE((unsigned char)c, 0x20) << line.Error;
  }
}

// The program's entry: help and version end at once with status 0, a bad line with 2,
// and neither opens anything.
TEST(CommandLine, EntryEndsWithTheExitStatusOfTheLine) {
  // Each row is an argv as main would receive it, with the exit status expected from
  // RunCommandLine.
  const struct {
    std::vector<const char*> argv;
    int status;
  } cases[] = {
      {{"vontel", "--help"}, 0},
      {{"vontel", "--version"}, 0},
      {{"vontel", "--nonsense"}, 2},
      {{"vontel", "--window=0"}, 2},
      {{"vontel", "extra"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    // RunCommandLine takes char**, so the literals are cast; they are only read, never written.
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(RunCommandLine((int)argv.size(), argv.data()), c.status) << c.argv[1];
  }
}
