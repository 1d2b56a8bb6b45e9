#pragma once
// The program's command line: what a player may ask for when starting the game.
#include <string>
#include <vector>

struct TCommandLine {
  enum TAction { Play, ShowHelp, ShowVersion, Refuse };
  TAction Action = Play;
  std::string Error;  // why the line is refused, in words for the player

  bool Windowed = false;  // full screen unless asked otherwise
  int WindowWidth = 800, WindowHeight = 600;
  bool HasResultsHost = false;
  std::string ResultsHost;
  bool HasMaxRenderHeight = false;
  int MaxRenderHeight = 0;
  std::string ReplayFile;  // --replay: a replay to watch at start-up
  bool NoGhost = false;    // --no-ghost: races start without the best run's ghost
  bool NoHud = false;      // --no-hud: races start without the HUD
};

// Reads the arguments after the program's name. The first bad argument refuses the line.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();
std::string VersionText();
// Puts what the line asks for into the game's settings.
void ApplyCommandLine(const TCommandLine& line);
// main(): parses, prints help, version or the error (exit status 2), or runs the game.
int RunCommandLine(int argc, char** argv);
