#include "screens/form7.h"

#include "race/boat_physics.h"
#include "render/ghost.h"
#include "render/hud.h"
#include "screens/replay_watch.h"

TForm7* Form7 = nullptr;

TForm7::TForm7() {
  Caption = "Vontel";
  Color = 0x000000;
  ShowsScene = true;
  SetBounds(0, 0, 800, 600);
}

// The keyboard's keys that steer the boat; false for every other key.
static bool RaceKeyOf(int key, RaceKey& raceKey) {
  switch (key) {
    case VK_UP: raceKey = RaceKeyUp; return true;
    case VK_DOWN: raceKey = RaceKeyDown; return true;
    case VK_LEFT: raceKey = RaceKeyLeft; return true;
    case VK_RIGHT: raceKey = RaceKeyRight; return true;
    case VK_ESCAPE: raceKey = RaceKeyEscape; return true;
  }
  return false;
}

void TForm7::FormKeyDown(int& key) {
  RaceKey raceKey;
  // While a replay is watched its own keys steer; the keyboard can only end it.
  if (RaceKeyOf(key, raceKey) && (!WatchingReplay || raceKey == RaceKeyEscape))
    BoatKeyDown(raceKey);
  if (key == VK_ESCAPE) Hide();  // Escape ends the intro or the race at once
  if (key == 'G') GhostShown = !GhostShown;  // for the rest of the game
  if (key == 'H') HudShown = !HudShown;      // the same
}

void TForm7::FormKeyUp(int& key) {
  RaceKey raceKey;
  if (RaceKeyOf(key, raceKey) && !WatchingReplay) BoatKeyUp(raceKey);
}
