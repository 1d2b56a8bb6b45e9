#include "screens/level_map.h"
#include "screens/replay_watch.h"
#include "screens/run_replay.h"

#include <algorithm>
#include <cstdio>

#include "audio/sound.h"
#include "core/codepage.h"
#include "platform/cursor.h"
#include "race/level_file.h"
#include "race/race_setup.h"
#include "race/race_state.h"
#include "screens/handler_errors.h"
#include "screens/level_map_form.h"
#include "screens/level_map_rules.h"
#include "screens/menu.h"
#include "screens/menu_rules.h"
#include "screens/race_hud_rules.h"
#include "core/errors.h"
#include "screens/form1.h"
#include "core/game_state.h"

int LevelOrdinal = 1;
std::string CurrentLevelFile;
std::string LevelName;
int TargetTime = 0;
std::string TerrainName;
std::string MusicFile;
std::string BestTimeText;
std::string BestName;
TBitmap Minimap;
bool LevelInfoComplete = false;

namespace {
void SetLevelText(TLabel* label, const std::string& levelText) {
  label->SetCaption(Cp1252ToUtf8(levelText));
}

}  // namespace

bool LoadLevelInfo(const std::string& fileName) {
  TForm3* form = Form3;
  form->Label3->SetCaption("");
  LevelFileReader file;
  OpenLevelFile(file, "data/" + fileName);
  LevelHeader header = ReadLevelHeader(file);
  if (!header.Available) {
    form->Label3->SetCaption(LevelLockedMessage);
    TickCount = 0;
    return false;
  }
  LevelInfoComplete = false;
  CurrentLevelFile = fileName;
  LevelName = header.LevelName;
  SetLevelText(form->Label1, LevelName);
  TargetTime = header.TargetTime;
  SetLevelText(form->Label2, LevelInfoText(header.Description, header.CheckpointText, TargetTime));
  form->Label6->SetCaption("");
  form->Label7->SetCaption("");
  TerrainName = header.TerrainName;
  MusicFile = header.MusicFile;
  Season = header.Season;

  std::vector<BestTimeEntry> entries = ReadBestTimes(file, &BestTimeText);
  std::string times, names;
  for (const BestTimeEntry& entry : entries) AppendBestTimeLine(entry.Seconds, entry.PlayerName, times, names);
  BestName = entries.empty() ? std::string() : entries[0].PlayerName;
  form->Label7->SetCaption(times);
  SetLevelText(form->Label6, names);

  // The race's own grid reader: a short file leaves the heightmap as it was.
  LoadGridFile("data/" + TerrainName + ".raw", Heightmap, "heightmap");
  DrawMinimap(Heightmap, Minimap);
  form->Image2->SetPicture(&Minimap);
  form->Image3->SetPicture(NextArrow);
  form->Image4->SetPicture(PrevArrow);
  LevelInfoComplete = true;
  return true;
}

TLevelShow ShowLevelInfo(const std::string& fileName) {
  bool before = LevelInfoComplete;
  LevelInfoComplete = true;  // LoadLevelInfo clears it once it starts replacing the state
  bool shown = false;
  bool read = RunShowingErrors([&] { shown = LoadLevelInfo(fileName); });
  if (read && shown) return TLevelShow::Shown;
  if (LevelInfoComplete) {  // locked, or not opened: the level shown before stays
    LevelInfoComplete = before;
    return TLevelShow::Refused;
  }
  Minimap.SetSize(MinimapSize, MinimapSize);
  std::fill(Minimap.Pixels.begin(), Minimap.Pixels.end(), 0);
  Form3->Image2->SetPicture(&Minimap);
  return TLevelShow::Damaged;
}

void ClearLevelMapStatus() {
  if (Form3) Form3->Label3->SetCaption("");
}

void StartRace() {
  // What was read of a damaged level may mix it with the level shown before.
  if (!LevelInfoComplete) {
    ShowErrorBox(CurrentLevelFile.empty()
                     ? std::string("No level could be read, so there is nothing to race.")
                     : "The level file data/" + CurrentLevelFile +
                           " could not be read completely, so this level cannot be raced.");
    return;
  }
  LoadGhostOfLevel();  // raced before the level load: it runs on the race's state
  ScreenState = StateRace;
  LastCheckpoint = -1;
  // A level that fails to load leaves the grids half replaced: stay on the map, with the
  // map's music again.
  if (!RunShowingErrors([] { LoadLevel(TerrainName); })) {
    ScreenState = StateLevelMap;
    ResumeSongAfterFailedLevelLoad();
    return;
  }
  StartRunRecording();
  RaceTargetTime = TargetTime;
  RaceHudView = CurrentRaceHud;
  StartSong("data/" + MusicFile);
  int top = SelectorTop(MenuSelection);
  if (top >= 0 && Form1 && MenuSelector) Form1->Canvas.Draw(SelectorLeft, top, *MenuSelector);
  PlayEffect(EventChannel, ClickSample);
  Form3->Hide();
  LeaveLoop = true;
  ShowCursor(false);
}

void WatchBestRun() {
  if (!LevelInfoComplete || CurrentLevelFile.empty()) return;
  std::string why;
  if (!ReadBestRunToWatch("data/" + CurrentLevelFile, why)) {
    if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
    Form3->Label3->SetCaption(NoBestRunMessage);
    TickCount = 0;  // the status line lives its hundred ticks
    return;
  }
  if (!StartReplayWatch()) return;
  StartSong("data/" + MusicFile);
  PlayEffect(EventChannel, ClickSample);
  Form3->Hide();
  ShowCursor(false);
}
