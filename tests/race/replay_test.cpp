#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "race/best_replay.h"
#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_progress.h"
#include "race/race_setup.h"
#include "race/race_sounds.h"
#include "race/race_simulator.h"
#include "race/race_state.h"
#include "race/replay_file.h"
#include "race/replay_race.h"
#include "race/sha256.h"
#include "race_test_support.h"
#include "core/game_state.h"

TEST(Sha256, KnownDigestsWholeAndInPieces) {
  EXPECT_EQ(Sha256HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding does not fit after 56 bytes.
  EXPECT_EQ(Sha256HexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  std::string million(1000000, 'a');
  EXPECT_EQ(Sha256HexOf(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Fed in uneven pieces across block boundaries, the digest is the same.
  for (size_t piece : {1u, 7u, 63u, 64u, 65u, 1000u}) {
    Sha256 hash;
    Sha256Start(hash);
    for (size_t i = 0; i < 5000; i += piece) Sha256Feed(hash, million.data() + i, std::min(piece, 5000 - i));
    EXPECT_EQ(Sha256Hex(hash), Sha256HexOf(million.substr(0, 5000))) << piece;
  }
}

static const std::string Digest(64, 'a');

static std::string ValidText() {
  Replay r;
  r.LevelDigest = Digest;
  r.RaceTicks = 403;
  r.StoredSeconds = 32;
  r.Events = {{81, RaceKeyUp, true}, {120, RaceKeyLeft, true}, {140, RaceKeyLeft, false},
              {140, RaceKeyRight, true}, {175, RaceKeyRight, false}};
  return WriteReplay(r);
}

TEST(ReplayFile, WritesTheDocumentedTextAndReadsItBack) {
  std::string text = ValidText();
  EXPECT_EQ(text, "vontel replay 1\nlevel " + Digest +
                      "\nticks 403\nseconds 32\nevents 5\n81 +U\n39 +L\n20 -L +R\n35 -R\nend\n");
  Replay r;
  ReplayReadError error;
  ASSERT_TRUE(ReadReplay(text, r, error)) << error.Message;
  EXPECT_EQ(r.RaceTicks, 403);
  ASSERT_EQ(r.Events.size(), 5u);
  EXPECT_EQ(r.Events[3].Tick, 140);
  EXPECT_EQ(r.Events[3].Key, RaceKeyRight);
  EXPECT_TRUE(r.Events[3].Down);
  EXPECT_EQ(WriteReplay(r), text);
  // Lines ended with CR LF read the same.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(ReadReplay(crlf, r, error)) << error.Message;
  EXPECT_EQ(WriteReplay(r), text);
}

static std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ReplayFile, EachFaultIsRefusedByName) {
  const std::string good = ValidText();
  struct {
    const char* name;
    std::string text;
    ReplayFault fault;
    int line;
  } cases[] = {
      {"another file", "P6\n320 320\n", ReplayFault::NotAReplay, 1},
      {"newer version", Replace(good, "replay 1\n", "replay 2\n"), ReplayFault::WrongVersion, 1},
      {"no version", Replace(good, "replay 1\n", "replay \n"), ReplayFault::WrongVersion, 1},
      {"short digest", Replace(good, Digest, Digest.substr(1)), ReplayFault::BadDigest, 2},
      {"digest not hex", Replace(good, Digest, "g" + Digest.substr(1)), ReplayFault::BadDigest, 2},
      {"upper-case digest", Replace(good, Digest, std::string(64, 'A')), ReplayFault::BadDigest, 2},
      {"level line missing", Replace(good, "level ", "course "), ReplayFault::BadHeader, 2},
      {"ticks not a number", Replace(good, "ticks 403", "ticks 4o3"), ReplayFault::BadHeader, 3},
      {"negative ticks", Replace(good, "ticks 403", "ticks -403"), ReplayFault::BadHeader, 3},
      {"seconds missing", Replace(good, "seconds 32\n", ""), ReplayFault::BadHeader, 4},
      {"seconds from other ticks", Replace(good, "seconds 32", "seconds 1"), ReplayFault::TimeMismatch, 4},
      {"race past the limit", Replace(Replace(good, "ticks 403", "ticks 29841"), "seconds 32", "seconds 2387"),
       ReplayFault::TickPastLimit, 3},
      {"event garbled", Replace(good, "39 +L", "39 L+"), ReplayFault::BadEvent, 7},
      {"event without wait", Replace(good, "39 +L", "+L"), ReplayFault::BadEvent, 7},
      {"two events run together", Replace(good, "20 -L +R", "20 -L+R"), ReplayFault::BadEvent, 8},
      {"blank at the line end", Replace(good, "35 -R", "35 -R "), ReplayFault::BadEvent, 9},
      {"escape", Replace(good, "39 +L", "39 +E"), ReplayFault::UnknownKey, 7},
      {"lower-case key", Replace(good, "39 +L", "39 +l"), ReplayFault::UnknownKey, 7},
      {"tick going back", Replace(good, "39 +L", "-39 +L"), ReplayFault::EventsOutOfOrder, 7},
      {"event after the race's end", Replace(good, "35 -R", "424 -R"), ReplayFault::TickPastLimit, 9},
      {"wait past the tick limit", Replace(good, "35 -R", "999999999 -R"), ReplayFault::TickPastLimit, 9},
      {"fewer events than promised", Replace(good, "events 5", "events 6"), ReplayFault::EventCountWrong, 10},
      {"more events than promised", Replace(good, "events 5", "events 4"), ReplayFault::EventCountWrong, 9},
      {"no end line", Replace(good, "end\n", ""), ReplayFault::Truncated, 0},
      {"text after the end", good + "81 +U\n", ReplayFault::TextAfterEnd, 0},
      {"far too large", good + std::string(ReplayBytesMax, '\n'), ReplayFault::TooLarge, 0},
      {"empty", "", ReplayFault::Truncated, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Replay r;
    r.RaceTicks = -7;
    ReplayReadError error;
    EXPECT_FALSE(ReadReplay(c.text, r, error));
    EXPECT_EQ(ReplayFaultName(error.Fault), std::string(ReplayFaultName(c.fault))) << error.Message;
    EXPECT_EQ(error.Line, c.line) << error.Message;
    EXPECT_EQ(error.Message.find('\n'), std::string::npos);
    EXPECT_FALSE(error.Message.empty());
    EXPECT_EQ(r.RaceTicks, -7);  // untouched
  }
  // Every cut of a replay, wherever it falls, is a truncation.
  for (size_t n = 0; n < good.size(); n++) {
    Replay r;
    ReplayReadError error;
    ASSERT_FALSE(ReadReplay(good.substr(0, n), r, error)) << n;
    ASSERT_EQ(error.Fault, ReplayFault::Truncated) << n << ": " << error.Message;
  }
}

class Replays : public ::testing::Test {
 protected:
  TempDir Dir;
  SoundRecorder Sounds;
};

TEST_F(Replays, TheDigestCoversCountAndGridsOnly) {
  WriteStraightLevel("level1");
  ReplayLevel level = LoadReplayLevel("data", 1);
  EXPECT_EQ(level.TerrainName, "level1");
  EXPECT_EQ(level.CheckpointCount, 2);
  // Best times and the unlock flag change nothing.
  WriteBestTimes("data/level1.dcc", {{40, "Anna"}, {50, "Bo"}});
  LevelFileFields locked;
  locked.Available = "0";
  locked.LevelName = "Another title";
  locked.CheckpointCount = 2;
  locked.TargetTime = 999;
  locked.TerrainName = "level1";
  locked.Season = "winter";
  WriteBytes("data/level2.dcc", BuildLevelFile(locked));
  EXPECT_EQ(LoadReplayLevel("data", 1).Digest, level.Digest);
  // A locked level is read whole, season included (a watched replay draws it).
  ReplayLevel second = LoadReplayLevel("data", 2);
  EXPECT_EQ(second.Digest, level.Digest);
  EXPECT_EQ(level.Season, "normal");
  EXPECT_EQ(second.Season, "winter");
  // One byte of either grid, or the count, makes another course.
  std::vector<uint8_t> grids = level.Grids;
  grids[5] ^= 1;
  EXPECT_NE(CourseDigest(2, grids.data()), level.Digest);
  grids = level.Grids;
  grids[GridBytes + 5] ^= 1;
  EXPECT_NE(CourseDigest(2, grids.data()), level.Digest);
  EXPECT_NE(CourseDigest(3, level.Grids.data()), level.Digest);
  // A damaged level is named among the catalog's problems and left out.
  WriteBytes("data/level3.dcc", "\r\n");
  ReplayLevelCatalog catalog = LoadReplayLevelCatalog("data");
  EXPECT_EQ(catalog.Levels.size(), 2u);
  ASSERT_EQ(catalog.Problems.size(), 1u);
  EXPECT_NE(catalog.Problems[0].find("level3.dcc"), std::string::npos) << catalog.Problems[0];
}

// The game's loop with several frames per tick, keys arriving between the frames of a
// tick (after the first one has run the tick's substep) and a stretch of slow frames that
// each cover two ticks. Returns the run as the simulator would report it.
struct LiveRun {
  int FinishTick = 0;
  std::vector<int> CheckpointTicks;
  RaceSample AtFinish = {};
};

static LiveRun RaceLive(const std::vector<std::pair<int, std::pair<int, bool>>>& lateKeys) {
  ScreenState = StateRace;
  LastCheckpoint = -1;
  LoadLevel("level1");
  LeaveLoop = false;
  LiveRun run;
  PhysicsStep();
  size_t next = 0;
  while (!LeaveLoop && TickCount < 3000) {
    TickCount++;
    RaceTick();
    if (LeaveLoop) break;
    bool slow = TickCount >= 200 && TickCount < 260 && TickCount % 2 == 1;  // no frame now
    for (int frame = 0; frame < 3 && !slow; frame++) {
      PhysicsStep();
      if (run.FinishTick == 0) {
        bool finished = FinishCounter > 0;
        while ((int)run.CheckpointTicks.size() < (finished ? CheckpointCount : LastCheckpoint + 1))
          run.CheckpointTicks.push_back(TickCount);
        if (finished) {
          run.FinishTick = TickCount;
          run.AtFinish = RaceSample{TickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};
        }
      }
      // The keys of this tick come after the first frame.
      for (; frame == 0 && next < lateKeys.size() && lateKeys[next].first <= TickCount; next++) {
        if (lateKeys[next].second.second)
          BoatKeyDown((RaceKey)lateKeys[next].second.first);
        else
          BoatKeyUp((RaceKey)lateKeys[next].second.first);
      }
    }
  }
  return run;
}

TEST_F(Replays, KeysBetweenFramesAndSlowFramesAreRecordedAtTheTickTheyActOn) {
  WriteStraightLevel("level1");
  // Up (with a repeat and a stray Escape-free second press), a wiggle during the slow
  // frames, Down tapped, Up again.
  std::vector<std::pair<int, std::pair<int, bool>>> keys = {
      {85, {RaceKeyUp, true}},     {86, {RaceKeyUp, true}},     {150, {RaceKeyLeft, true}},
      {152, {RaceKeyLeft, false}}, {201, {RaceKeyRight, true}}, {202, {RaceKeyLeft, true}},
      {205, {RaceKeyRight, false}}, {230, {RaceKeyUp, false}}, {231, {RaceKeyDown, true}},
      {240, {RaceKeyDown, false}}, {243, {RaceKeyUp, true}},  {245, {RaceKeyRight, true}},
      {249, {RaceKeyRight, false}}};
  ReplayRecorder recorder;
  RecordReplayKeys(&recorder);
  LiveRun live = RaceLive(keys);
  RecordReplayKeys(nullptr);
  ASSERT_GT(live.FinishTick, 0) << "checkpoints " << live.CheckpointTicks.size() << " X " << BoatX
                                 << " Z " << BoatZ << " heading " << BoatHeading;
  EXPECT_EQ(recorder.Events.size(), keys.size() - 1);  // the repeat of Up is left out
  EXPECT_EQ(recorder.Events[0].Tick, 86);                 // after tick 85's frame

  ReplayLevel level = LoadReplayLevel("data", 1);
  Replay replay;
  replay.LevelDigest = level.Digest;
  replay.Events = recorder.Events;
  ReraceOutcome out = RaceReplay(replay, level);
  ASSERT_TRUE(out.Finished);
  EXPECT_EQ(out.FinishTick, live.FinishTick);
  EXPECT_EQ(out.CheckpointTicks, live.CheckpointTicks);
  EXPECT_EQ(out.AtFinish.X, live.AtFinish.X);
  EXPECT_EQ(out.AtFinish.Z, live.AtFinish.Z);
  EXPECT_EQ(out.AtFinish.Heading, live.AtFinish.Heading);
  EXPECT_EQ(out.AtFinish.Speed, live.AtFinish.Speed);
}

TEST_F(Replays, VerdictsWithTheirReasons) {
  WriteStraightLevel("level1");
  ReplayLevelCatalog catalog = LoadReplayLevelCatalog("data");
  ASSERT_EQ(catalog.Levels.size(), 1u);
  const ReplayLevel& level = catalog.Levels[0];
  Replay run;
  run.LevelDigest = level.Digest;
  run.Events = {{81, RaceKeyUp, true}};
  run.RaceTicks = 403;  // worked out by hand for this level (see the simulator's tests)
  run.StoredSeconds = 32;

  Replay forged = run;
  forged.RaceTicks = 12;
  forged.StoredSeconds = 1;
  Replay edited = run;
  edited.LevelDigest = CourseDigest(3, level.Grids.data());
  Replay idle = run;
  idle.Events.clear();
  Replay late = run;  // the same keys a tick later finish a tick later
  late.Events[0].Tick = 82;
  std::string truncated = WriteReplay(run);
  truncated.resize(truncated.size() - 3);

  struct {
    const char* name;
    std::string bytes;
    ReplayVerdict verdict;
    const char* inReason;
  } cases[] = {
      {"the real run", WriteReplay(run), ReplayVerdict::Verified, "32.24 s (403 ticks)"},
      {"a forged time", WriteReplay(forged), ReplayVerdict::TimeDiffers, "not in the claimed 0.96 s"},
      {"one tick late", WriteReplay(late), ReplayVerdict::TimeDiffers, "404 ticks"},
      {"an edited level", WriteReplay(edited), ReplayVerdict::UnknownLevel, "another or an edited level"},
      {"truncated", truncated, ReplayVerdict::Malformed, "cut short"},
      {"garbled", "vontel replay 1\nlevel zz\n", ReplayVerdict::Malformed, "digest"},
      {"never finishes", WriteReplay(idle), ReplayVerdict::DoesNotFinish, "passes 0 of 2 checkpoints"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayVerification v = VerifyReplay(c.bytes, catalog);
    EXPECT_STREQ(ReplayVerdictName(v.Verdict), ReplayVerdictName(c.verdict));
    EXPECT_NE(v.Reason.find(c.inReason), std::string::npos) << v.Reason;
    EXPECT_EQ(v.Reason.find('\n'), std::string::npos);
    if (c.verdict == ReplayVerdict::DoesNotFinish) {
      EXPECT_EQ(v.Outcome.EndTickCount, ReplayTickLimit);  // given up at the limit
    }
  }
  // The re-race is silent and leaves the sound code's stand-ins as they were.
  EXPECT_TRUE(RecordedSounds.empty());
  EXPECT_NE(RaceSounds.Play, nullptr);
}

TEST_F(Replays, TheTrackGivesTheBoatAtEveryTick) {
  WriteStraightLevel("level1");
  ReplayLevel level = LoadReplayLevel("data", 1);
  Replay run;
  run.LevelDigest = level.Digest;
  run.Events = {{81, RaceKeyUp, true}, {300, RaceKeyLeft, true}, {310, RaceKeyLeft, false}};
  ReraceOptions options;
  options.RecordTrack = true;
  ReraceOutcome out = RaceReplay(run, level, options);
  ASSERT_TRUE(out.Finished);
  ASSERT_EQ((int)out.Track.size(), out.EndTickCount);
  for (int t = 0; t < (int)out.Track.size(); t++) ASSERT_EQ(out.Track[t].Tick, t);
  EXPECT_EQ(TrackSampleAt(out.Track, -5).X, StartBoatX);
  EXPECT_EQ(TrackSampleAt(out.Track, 80).X, StartBoatX);
  EXPECT_LT(TrackSampleAt(out.Track, 81).Speed, 0);  // Up acts on tick 81's substep
  EXPECT_NE(TrackSampleAt(out.Track, 310).Heading, 0);
  EXPECT_EQ(TrackSampleAt(out.Track, out.FinishTick).X, out.AtFinish.X);
  EXPECT_EQ(TrackSampleAt(out.Track, 1 << 30).Tick, out.EndTickCount - 1);
}

// A run kept in the source tree, recorded once from the autopilot on a winding course the
// test builds itself. Every build that runs this test (the normal one, the sanitizer one)
// must race it to the same ticks and the same finish position, to the last bit.
static const std::string KeptDir = std::string(VONTEL_TEST_FIXTURES) + "/replays";

static std::string FinishText(const ReraceOutcome& out) {
  char text[256];
  std::snprintf(text, sizeof text, "finish tick %d\nx %a\nz %a\nheading %a\nspeed %a\n",
                out.FinishTick, out.AtFinish.X, out.AtFinish.Z, out.AtFinish.Heading,
                out.AtFinish.Speed);
  std::string all = text;
  all += "checkpoints";
  for (int t : out.CheckpointTicks) {
    all += ' ';
    all += std::to_string(t);
  }
  return all + "\n";
}

TEST_F(Replays, AKeptRunRacesTheSameInEveryBuild) {
  WriteWindingLevel("level1");
  ReplayLevelCatalog catalog = LoadReplayLevelCatalog("data");
  ASSERT_EQ(catalog.Levels.size(), 1u);
  if (std::getenv("VONTEL_WRITE_KEPT_REPLAY")) {  // makes the kept files anew
    ReplayRecorder recorder;
    RecordReplayKeys(&recorder);
    RaceSimOptions options;
    options.UseAutopilot = true;
    RaceSimResult run = SimulateRace("level1", options);
    RecordReplayKeys(nullptr);
    ASSERT_TRUE(run.Finished);
    Replay kept = MakeReplay(catalog.Levels[0].Digest, run.RaceTicks, recorder.Events);
    WriteBytes(KeptDir + "/winding.rpl", WriteReplay(kept));
    WriteBytes(KeptDir + "/winding.finish", FinishText(RaceReplay(kept, catalog.Levels[0])));
  }
  ReplayVerification v = VerifyReplay(ReadBytes(KeptDir + "/winding.rpl"), catalog);
  ASSERT_EQ(v.Verdict, ReplayVerdict::Verified) << v.Reason;
  EXPECT_EQ(FinishText(v.Outcome), ReadBytes(KeptDir + "/winding.finish"));
}

// A watched replay: its events reach the race through the substep feed, so frames that each
// cover one, two or three ticks move the boat exactly as the replay's own re-race does.
static std::vector<RaceKeyEvent> FedEvents;
static size_t FedNext = 0;
static void FeedEvents(int tick) {
  for (; FedNext < FedEvents.size() && FedEvents[FedNext].Tick <= tick; FedNext++) {
    if (FedEvents[FedNext].Down)
      BoatKeyDown(FedEvents[FedNext].Key);
    else
      BoatKeyUp(FedEvents[FedNext].Key);
  }
}

TEST_F(Replays, FedPerSubstepTheEventsRaceAsTheReplayAtAnyFrameLength) {
  WriteStraightLevel("level1");
  ReplayLevel level = LoadReplayLevel("data", 1);
  Replay replay;
  replay.LevelDigest = level.Digest;
  // Events on ticks that fall inside multi-tick frames.
  replay.Events = {{86, RaceKeyUp, true},     {151, RaceKeyLeft, true}, {153, RaceKeyLeft, false},
                   {202, RaceKeyRight, true}, {205, RaceKeyRight, false}, {231, RaceKeyUp, false},
                   {232, RaceKeyDown, true},  {241, RaceKeyDown, false}, {244, RaceKeyUp, true}};
  ReraceOptions options;
  options.RecordTrack = true;
  ReraceOutcome own = RaceReplay(replay, level, options);
  ASSERT_TRUE(own.Finished);

  for (int longest : {1, 2, 3}) {
    SCOPED_TRACE("frames of up to " + std::to_string(longest) + " ticks");
    ScreenState = StateRace;
    LastCheckpoint = -1;
    LoadLevel("level1");
    LeaveLoop = false;
    FedEvents = replay.Events;
    FedNext = 0;
    SubstepKeyFeed = FeedEvents;
    PhysicsStep();
    int compared = 0, k = 0;
    while (!LeaveLoop && FinishCounter == 0 && TickCount < 3000) {
      int ticks = 1 + (k++ % longest);  // 1, 2, 3, 1, 2, 3, ...
      for (int t = 0; t < ticks && !LeaveLoop; t++) {
        TickCount++;
        RaceTick();
      }
      PhysicsStep();
      if (FinishCounter > 0) break;  // after the finish the boat brakes once per frame
      RaceSample want = TrackSampleAt(own.Track, TickCount);
      ASSERT_EQ(BoatX, want.X) << "tick " << TickCount;
      ASSERT_EQ(BoatZ, want.Z) << "tick " << TickCount;
      ASSERT_EQ(BoatHeading, want.Heading) << "tick " << TickCount;
      ASSERT_EQ(BoatSpeed, want.Speed) << "tick " << TickCount;
      compared++;
    }
    SubstepKeyFeed = nullptr;
    EXPECT_GT(FinishCounter, 0);
    // The finish fell in the last frame, whose substeps cover the replay's finish tick.
    EXPECT_LE(own.FinishTick, TickCount);
    EXPECT_GT(own.FinishTick, TickCount - longest);
    EXPECT_GT(compared, 100);
  }
}

// The ghost's track is raced before the player's race, on the same shared state: the
// player's race that follows must be the very same race as without it.
TEST_F(Replays, TheBestRunsTrackLeavesThePlayersRaceUnchanged) {
  WriteStraightLevel("level1");
  std::vector<std::pair<int, std::pair<int, bool>>> keys = {
      {85, {RaceKeyUp, true}},    {150, {RaceKeyLeft, true}}, {152, {RaceKeyLeft, false}},
      {201, {RaceKeyRight, true}}, {205, {RaceKeyRight, false}}};
  ReplayRecorder recorder;
  RecordReplayKeys(&recorder);
  LiveRun alone = RaceLive(keys);
  RecordReplayKeys(nullptr);
  ASSERT_GT(alone.FinishTick, 0);
  RaceSample aloneEnd = {TickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};

  std::vector<RaceSample> track;
  std::string why;
  EXPECT_FALSE(BestRunTrack("data", 1, track, why));  // no best replay yet
  EXPECT_EQ(why, "");

  // Another run (full throttle only) becomes the level's best replay.
  ReplayLevel level = LoadReplayLevel("data", 1);
  Replay best;
  best.LevelDigest = level.Digest;
  best.Events = {{86, RaceKeyUp, true}};
  ReraceOutcome bestRun = RaceReplay(best, level);
  ASSERT_TRUE(bestRun.Finished);
  best = MakeReplay(level.Digest, bestRun.RaceTicks, best.Events);
  SaveBestTimesAndReplay("data/level1.dcc", {{best.StoredSeconds, "Ghost"}}, best);

  ASSERT_TRUE(BestRunTrack("data", 1, track, why)) << why;
  ASSERT_GT(track.size(), (size_t)bestRun.FinishTick);
  EXPECT_EQ(TrackSampleAt(track, bestRun.FinishTick).X, bestRun.AtFinish.X);
  EXPECT_EQ(TrackSampleAt(track, bestRun.FinishTick).Z, bestRun.AtFinish.Z);

  LiveRun withGhost = RaceLive(keys);
  EXPECT_EQ(withGhost.FinishTick, alone.FinishTick);
  EXPECT_EQ(withGhost.CheckpointTicks, alone.CheckpointTicks);
  EXPECT_EQ(withGhost.AtFinish.X, alone.AtFinish.X);
  EXPECT_EQ(withGhost.AtFinish.Z, alone.AtFinish.Z);
  EXPECT_EQ(withGhost.AtFinish.Heading, alone.AtFinish.Heading);
  EXPECT_EQ(withGhost.AtFinish.Speed, alone.AtFinish.Speed);
  EXPECT_EQ(withGhost.AtFinish.Swing, alone.AtFinish.Swing);
  EXPECT_EQ(TickCount, aloneEnd.Tick);
  EXPECT_EQ(BoatX, aloneEnd.X);
  EXPECT_EQ(BoatZ, aloneEnd.Z);

  // A replay that is not the list's first run gives no track, and says why.
  WriteBestTimes("data/level1.dcc", {{best.StoredSeconds - 1, "Other"}});
  EXPECT_FALSE(BestRunTrack("data", 1, track, why));
  EXPECT_NE(why.find("not the run at the top"), std::string::npos) << why;
  EXPECT_TRUE(track.empty());
}
