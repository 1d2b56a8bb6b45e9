/*
 * Runs every check of a data directory and gathers their sentences into one report. The
 * title-music check runs on its own thread into a separate CheckReport, so no two threads write to
 * the same vector; its problems and figures are added after all the others. Level files level1 to
 * level998 may have gaps, and a level is raced by the autopilot only when its own checks added no
 * problem, its grids loaded and the configuration file exists.
 */
#include "check_data.h"

#include <cstdio>
#include <filesystem>
#include <future>

#include "audio/audio_data.h"
#include "audio/title_music.h"
#include "check_level_file.h"
#include "levels/level_dataset.h"
#include "common/level_io.h"
#include "levels/level_sim_dir.h"
#include "pictures/pictures.h"

namespace {
// Two decimals, as in "61.37 s".
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

void CheckRace(const std::string& dir, const std::string& path, const LevelFileFields& fields,
               CheckReport& report) {
  RaceSimResult run;
  try {
    // Any exception from the race becomes a problem for this level and ends its check.
    run = AutopilotRace(dir, fields.TerrainName);
  } catch (const std::exception& e) {
    report.problems.push_back("The level " + path + " cannot be raced: " + e.what());
    return;
  }
  if (!run.Finished) {
    report.problems.push_back("The autopilot could not finish the level " + path + " (its course " +
                              fields.TerrainName + ") within " + Seconds(run.RaceSeconds) + ".");
    return;
  }
  // A finished race with no ticks leaves no race time that could be stored.
  if (run.RaceTicks <= 0) {
    report.problems.push_back("The level " + path + " finishes before the start is over (race time " +
                              Seconds(run.RaceSeconds) + "); no time could be stored for it.");
    return;
  }
  report.figures.push_back(fields.TerrainName + ": autopilot " + Seconds(run.RaceSeconds) +
                           ", target " + std::to_string(fields.TargetTime) + " s, " +
                           std::to_string(run.Crashes) + " crashes");
  // The target must be above the autopilot's time but no more than 10 % plus 2 s above
  // TargetFromAutopilot: if that returns 60, any target over 68 is too loose.
  if (run.RaceSeconds >= fields.TargetTime) {
    report.problems.push_back("The autopilot needs " + Seconds(run.RaceSeconds) + " for the level " + path +
                              ", which does not beat its target time of " +
                              std::to_string(fields.TargetTime) + " seconds.");
  } else if (fields.TargetTime > TargetFromAutopilot(run.RaceSeconds) * 1.1 + 2) {
    report.problems.push_back("The target time of the level " + path + " (" +
                              std::to_string(fields.TargetTime) + " seconds) is so loose that it is met " +
                              "without racing; the autopilot needs " + Seconds(run.RaceSeconds) + ".");
  }
}
}  // namespace

CheckReport CheckDataDirectory(const std::string& dir) {
  CheckReport report;
  auto& problems = report.problems;
  if (!std::filesystem::is_directory(dir)) {
    problems.push_back("The data directory " + dir + " does not exist.");
    return report;
  }
  // Decoding and measuring the title song takes a while: it runs beside the races.
  CheckReport title;
  // The lambda captures dir and title by reference; both stay alive because get() below waits
  // before the function returns.
  std::future<void> titleChecked =
      std::async(std::launch::async, [&] { CheckTitleMusic(dir, title.problems, title.figures); });
  CheckConfigFile(dir, problems);
  CheckModels(dir, problems);

  LevelFileFields intro;
  std::string introPath = JoinPath(dir, "intro.dcc");
  // The intro scene is checked with an empty directory and with checkpoint count 0, since it has
  // no race.
  if (CheckLevelFile(introPath, "", intro, problems, false)) CheckGrids(dir, "intro", 0, problems);

  int levels = 0;
  // Only the existence of the configuration file is checked here; without it no level is raced.
  bool configOk = std::filesystem::exists(JoinPath(dir, "vontel.cfg"));
  if (!std::filesystem::exists(JoinPath(dir, "level1.dcc")))
    problems.push_back("The first level file " + JoinPath(dir, "level1.dcc") + " is missing.");
  for (int n = 1; n < 999; ++n) {
    std::string path = JoinPath(dir, "level" + std::to_string(n) + ".dcc");
    if (!std::filesystem::exists(path)) continue;
    ++levels;
    LevelFileFields fields;
    // The problem count before this level shows whether any of its own checks failed.
    size_t before = problems.size();
    if (!CheckLevelFile(path, dir, fields, problems)) continue;
    std::string own = "level" + std::to_string(n);
    if (fields.TerrainName != own)
      problems.push_back("The level file " + path + " names the terrain " + fields.TerrainName +
                         "; the race reads its checkpoint count from " + fields.TerrainName +
                         ".dcc, so it should be " + own + ".");
    bool gridsOk = CheckGrids(dir, fields.TerrainName, fields.CheckpointCount, problems);
    if (n == 1 && fields.Available != "1")
      problems.push_back("The first level " + path + " is locked, so no level can ever be played.");
    // Race only what loads cleanly; the problems above already name what is wrong.
    if (gridsOk && configOk && problems.size() == before) CheckRace(dir, path, fields, report);
  }
  CheckPictures(dir, problems);
  CheckAudio(dir, problems);
  // Waits for the title check and rethrows any exception it raised, before its results are merged.
  titleChecked.get();
  problems.insert(problems.end(), title.problems.begin(), title.problems.end());
  report.figures.insert(report.figures.end(), title.figures.begin(), title.figures.end());
  report.figures.push_back(std::to_string(levels) + " levels");
  return report;
}
