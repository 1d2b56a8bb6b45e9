// What the race HUD shows for a race state, and where: no window needed.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/hud.h"
#include "screens/race_hud_rules.h"
#include "screens/race_result_rules.h"

namespace {

HudRaceState Racing(int tick, int lastCheckpoint = 0, int target = 90) {
  HudRaceState s;
  s.TickCount = tick;
  s.LastCheckpoint = lastCheckpoint;
  s.CheckpointCount = 8;
  s.TargetTime = target;
  return s;
}

}  // namespace

// Through the start phase 3, 2, 1 on 27 ticks each, the clock held at 0:00; then GO for a
// moment while the clock runs from tick 80, the last tick of the start phase.
TEST(RaceHud, CountdownAndClockOverTheStart) {
  struct Case {
    int Tick, Countdown;
    bool Go;
    const char* Time;
  } cases[] = {{0, 3, false, "0:00"},  {26, 3, false, "0:00"}, {27, 2, false, "0:00"},
               {53, 2, false, "0:00"}, {54, 1, false, "0:00"}, {80, 1, false, "0:00"},
               {81, 0, true, "0:00"},  {86, 0, true, "0:00"},  {87, 0, true, "0:01"},
               {105, 0, true, "0:02"}, {106, 0, false, "0:02"}, {80 + 750, 0, false, "1:00"}};
  for (const Case& c : cases) {
    HudView v = HudViewOf(Racing(c.Tick));
    EXPECT_EQ(v.Countdown, c.Countdown) << "tick " << c.Tick;
    EXPECT_EQ(v.Go, c.Go) << "tick " << c.Tick;
    EXPECT_EQ(v.RaceTime, c.Time) << "tick " << c.Tick;
  }
}

// From the finish to the end of the run-out the clock stands still at the time the result
// screen will show, and a GO is never shown over a finish.
TEST(RaceHud, ClockStopsAtTheResultScreensTime) {
  for (int finishTick : {81, 92, 1317}) {
    int endTick = finishTick + 80;  // FinishCounter passes 80 then, and the race ends
    std::string result = RaceTimeText(endTick - StartTicks);
    for (int tick = finishTick; tick <= endTick; ++tick) {
      HudRaceState s = Racing(tick, 255);
      s.FinishCounter = tick - finishTick + 1;
      HudView v = HudViewOf(s);
      ASSERT_EQ(v.RaceTime + " min", result) << "finish " << finishTick << ", tick " << tick;
      ASSERT_FALSE(v.Go);
      ASSERT_EQ(v.Gates, "7/7");
    }
  }
}

// Checkpoint 0 is the open water: the gates are the other seven of eight.
TEST(RaceHud, GatesPassedOfTheLevelsGates) {
  struct Case {
    int Last, Count, Finish;
    const char* Gates;
  } cases[] = {{-1, 8, 0, "0/7"}, {0, 8, 0, "0/7"}, {3, 8, 0, "3/7"}, {6, 8, 0, "6/7"},
               {255, 8, 1, "7/7"}, {0, 2, 0, "0/1"}, {12, 13, 0, "12/12"}, {0, 0, 0, "0/0"}};
  for (const Case& c : cases) {
    HudRaceState s = Racing(500, c.Last);
    s.CheckpointCount = c.Count;
    s.FinishCounter = c.Finish;
    EXPECT_EQ(HudViewOf(s).Gates, c.Gates) << c.Last << " of " << c.Count;
  }
}

// The target as "m:ss"; the time turns once it no longer beats it (equal does not beat,
// as on the result screen); a level without a target shows none.
TEST(RaceHud, TargetBesideTheTime) {
  struct Case {
    int RaceTicks, Target;
    const char* Time;
    const char* TargetText;
    bool Over;
  } cases[] = {{899, 72, "1:12", "1:12", false}, {900, 72, "1:12", "1:12", true},
               {1000, 72, "1:20", "1:12", true},  {100, 0, "0:08", "", false},
               {50000, 3725, "66:40", "62:05", true}};
  for (const Case& c : cases) {
    HudView v = HudViewOf(Racing(80 + c.RaceTicks, 3, c.Target));
    EXPECT_EQ(v.RaceTime, c.Time) << c.RaceTicks;
    EXPECT_EQ(v.TargetTime, c.TargetText) << c.RaceTicks;
    EXPECT_EQ(v.OverTarget, c.Over) << c.RaceTicks;
    EXPECT_EQ(v.OverTarget, !BeatsTarget(1, RaceSecondsOf(c.RaceTicks), c.Target) && c.Target > 0);
  }
}

// However long the texts, the panels stay on the picture, clear of each other, of the boat
// (centre, below row 300) and of the checkpoint band at the bottom (from row 508).
TEST(RaceHud, PanelsStayClearOfEachOtherAndTheRace) {
  HudView longest;
  longest.RaceTime = "166:40";
  longest.TargetTime = "999:59";
  longest.OverTarget = true;
  longest.Gates = "254/254";
  longest.Countdown = 3;
  for (bool go : {false, true}) {
    longest.Countdown = go ? 0 : 3;
    longest.Go = go;
    std::vector<HudShape> shapes = HudShapes(longest);
    struct Box {
      float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
    };
    std::vector<Box> panels;
    Box countdown;  // the big characters and their shadow, on no panel
    for (const HudShape& s : shapes) {
      Box b;
      for (const HudPoint& p : s.Points) {
        ASSERT_GE(p.X, 0);
        ASSERT_LE(p.X, HudWidth);
        ASSERT_GE(p.Y, 0);
        ASSERT_LT(p.Y, 300);
        b = {std::min(b.X0, p.X), std::min(b.Y0, p.Y), std::max(b.X1, p.X), std::max(b.Y1, p.Y)};
      }
      if (s.Tone == HudPanel) panels.push_back(b);
      if (s.Tone == HudShadow)
        countdown = {std::min(countdown.X0, b.X0), std::min(countdown.Y0, b.Y0),
                     std::max(countdown.X1, b.X1), std::max(countdown.Y1, b.Y1)};
    }
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_LT(countdown.X0, countdown.X1) << "no countdown";
    panels.push_back(countdown);
    for (size_t i = 0; i < panels.size(); ++i)
      for (size_t j = i + 1; j < panels.size(); ++j) {
        bool apart = panels[i].X1 < panels[j].X0 || panels[j].X1 < panels[i].X0 ||
                     panels[i].Y1 < panels[j].Y0 || panels[j].Y1 < panels[i].Y0;
        EXPECT_TRUE(apart) << "panels " << i << " and " << j << " overlap";
      }
  }
}
