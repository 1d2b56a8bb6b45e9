#pragma once
// Replays raced again: the levels a replay can name (each by the digest of its course), the
// recording of a run's key events, the re-race with the race's own code, and the verdict on
// a replay a player sends in.
#include <cstdint>
#include <string>
#include <vector>

#include "race/race_simulator.h"
#include "race/replay_file.h"

// The digest of what a race reads of a level: its checkpoint count and its two grids
// (heightmap, then checkpoint layer, 2 x 102400 bytes). Title, target time, music, the
// unlock flag and the best times do not change a race and are left out.
std::string CourseDigest(int checkpointCount, const uint8_t* grids);
// The digest of the level now loaded (CheckpointCount and LevelGrids).
std::string LoadedCourseDigest();

// A level as a re-race needs it, read from a data directory.
struct ReplayLevel {
  int Number = 0;            // n of level<n>.dcc
  std::string Path;          // the level file
  std::string TerrainName;
  std::string Season;        // how the level is drawn ("normal" or "winter")
  int CheckpointCount = 0;
  std::vector<uint8_t> Grids;  // heightmap, then checkpoint layer
  std::string Digest;
};

// Reads level<number>.dcc of `dataDir` and its grids, whether the level is open or locked.
// Throws the level readers' errors (std::runtime_error), which name file and line.
ReplayLevel LoadReplayLevel(const std::string& dataDir, int number);

// Every level of a data directory, found by digest. A level that cannot be read is left
// out; its error is kept in Problems.
struct ReplayLevelCatalog {
  std::vector<ReplayLevel> Levels;
  std::vector<std::string> Problems;
  const ReplayLevel* Find(const std::string& digest) const;
};
ReplayLevelCatalog LoadReplayLevelCatalog(const std::string& dataDir);

// Recording: while a recorder is active, every key event that reaches the race (through
// BoatKeyDown/BoatKeyUp) is noted with the tick whose physics it first acts on. Events
// that change neither throttle nor steering (key repeat, a second press) are left out.
struct ReplayRecorder {
  std::vector<RaceKeyEvent> Events;
  int ThrottleKey = 0;  // the key whose press set the throttle now held (0: none)
  int SteeringKey = 0;
};
// Notes one key event as the handlers received it at `tick`, with `physicsTick` the tick
// of the last physics substep run (LastPhysicsTick).
void NoteReplayKey(ReplayRecorder& recorder, int tick, int physicsTick, int key, bool down);
// Makes the recorder the one BoatKeyListener reports to (nullptr stops recording).
void RecordReplayKeys(ReplayRecorder* recorder);

// A replay of a finished run.
Replay MakeReplay(const std::string& levelDigest, int raceTicks,
                  const std::vector<RaceKeyEvent>& events);

// The autopilot's race on a catalogued level, with its keys recorded: the simulator's
// result, and the replay of it (the replay is meaningful only when the run finished).
struct RecordedRun {
  RaceSimResult Run;
  Replay Recorded;
};
RecordedRun RecordAutopilotRace(const ReplayLevel& level);
// The race time of a run that passed its last checkpoint at `finishTick`: the result screen's
// count when the race loop ends right after the run-out (a re-race always ends there; the
// game's loop may see one more tick go by before its result screen reads TickCount).
int RaceTicksOfFinish(int finishTick);

struct ReraceOptions {
  int FramesPerTick = 1;
  int TickLimit = ReplayTickLimit;  // a run that has not finished by then is given up
  bool RecordTrack = false;         // keep the boat at every tick (for a ghost)
};

struct ReraceOutcome {
  bool Finished = false;
  int FinishTick = 0;
  int EndTickCount = 0;
  int RaceTicks = 0;
  int StoredSeconds = 0;
  std::vector<int> CheckpointTicks;
  RaceSample AtFinish = {};  // the boat in the frame that finished
  RaceSample AtEnd = {};     // the boat when the race loop ended (after braking)
  // With RecordTrack: Track[t] is the boat after the frames of tick t, from tick 0 to the end.
  std::vector<RaceSample> Track;
};

// Races the replay's events again on the level, headless and silent, with the race's own
// loop, physics and progress. It runs on the shared race state (grids, boat, progress,
// TickCount, ScreenState, LeaveLoop) as a race does, so call it where a race could start and
// load the level for the player's own race afterwards. The digest is not checked here.
ReraceOutcome RaceReplay(const Replay& replay, const ReplayLevel& level,
                         const ReraceOptions& options = ReraceOptions());

// The boat of a recorded track at tick t (the last one after the end; the start before 0).
RaceSample TrackSampleAt(const std::vector<RaceSample>& track, int tick);

enum class ReplayVerdict { Verified, UnknownLevel, Malformed, DoesNotFinish, TimeDiffers };
const char* ReplayVerdictName(ReplayVerdict verdict);

struct ReplayVerification {
  ReplayVerdict Verdict = ReplayVerdict::Malformed;
  std::string Reason;  // one line; for Verified, the time that was confirmed
  ReplayFault Fault = ReplayFault::None;  // for Malformed
  Replay Run;                             // as read (empty when Malformed)
  const ReplayLevel* Level = nullptr;     // the level it names, when known
  ReraceOutcome Outcome;                  // when it was raced
};

// Reads the bytes as a replay, finds its level and races it (bounded by ReplayTickLimit).
// Verified only when the run finishes in exactly the ticks it claims. Like RaceReplay it
// runs on the shared race state: one verification at a time per process.
ReplayVerification VerifyReplay(const std::string& bytes, const ReplayLevelCatalog& levels);
