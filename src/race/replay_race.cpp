/*
 * Identifies a level by a SHA-256 digest of what its race reads, loads every level of a data
 * directory into a catalog searched by that digest, and records a run's key events through the
 * boat's key listener. A replay is re-raced by resetting the shared race globals and running the
 * loaded race with the events as its script. VerifyReplay chains the steps in order: read the
 * text, find the level by digest, re-race it, then compare the finish ticks with the claim.
 * RaceReplay and VerifyReplay overwrite LevelGrids, the boat and the progress counters, so the
 * player's level must be loaded again afterwards.
 */
#include "race/replay_race.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "race/boat_physics.h"
#include "race/level_file.h"
#include "race/race_progress.h"
#include "race/race_setup.h"
#include "race/race_sounds.h"
#include "race/race_state.h"
#include "race/sha256.h"

// `grids` must hold 2 x GridBytes bytes, heightmap then checkpoint layer; with 12 checkpoints the
// text hashed before them ends in "checkpoints 12\n".
std::string CourseDigest(int checkpointCount, const uint8_t* grids) {
  // A tag and the count as text first, so the bytes hashed say what they are.
  std::string head = "vontel course 1\ncheckpoints " + std::to_string(checkpointCount) + "\n";
  Sha256 hash;
  Sha256Start(hash);
  Sha256Feed(hash, head.data(), head.size());
  Sha256Feed(hash, grids, 2 * (size_t)GridBytes);
  return Sha256Hex(hash);
}

std::string LoadedCourseDigest() { return CourseDigest(CheckpointCount, LevelGrids); }

ReplayLevel LoadReplayLevel(const std::string& dataDir, int number) {
  ReplayLevel level;
  level.Number = number;
  level.Path = dataDir + "/level" + std::to_string(number) + ".dcc";
  // Reads the header even of a locked level, so a replay of a level not yet opened can still be
  // checked.
  LevelHeader header = ReadLevelHeader(level.Path, LockedLevels::Read);
  level.TerrainName = header.TerrainName;
  level.Season = header.Season;
  // The terrain name becomes part of a path: it must stay inside the directory.
  if (level.TerrainName.empty() || level.TerrainName.find('/') != std::string::npos ||
      level.TerrainName.find('\0') != std::string::npos || level.TerrainName == "." ||
      level.TerrainName == "..")
    throw std::runtime_error("The level file " + level.Path + " names no usable terrain.");
  level.CheckpointCount = ReadCheckpointCount(level.Path);
  // The first GridBytes bytes take `<terrain>.raw` and the second half takes `<terrain>add.raw`,
  // matching the order CourseDigest hashes.
  level.Grids.resize(2 * (size_t)GridBytes);
  LoadGridFile(dataDir + "/" + level.TerrainName + ".raw", level.Grids.data(), "heightmap");
  LoadGridFile(dataDir + "/" + level.TerrainName + "add.raw", level.Grids.data() + GridBytes,
               "checkpoint layer");
  // The digest comes from the bytes just loaded, so an edited grid file or checkpoint count gives
  // another digest and no longer matches its replays.
  level.Digest = CourseDigest(level.CheckpointCount, level.Grids.data());
  return level;
}

const ReplayLevel* ReplayLevelCatalog::Find(const std::string& digest) const {
  // A linear search that returns the first match; levels are added in ascending number, so two
  // levels with identical courses resolve to the lower number.
  for (const ReplayLevel& level : Levels)
    if (level.Digest == digest) return &level;
  return nullptr;
}

ReplayLevelCatalog LoadReplayLevelCatalog(const std::string& dataDir) {
  ReplayLevelCatalog catalog;
  // Tries numbers 1 up to LevelNumberLimit - 1, so gaps in the numbering are simply passed over.
  for (int n = 1; n < LevelNumberLimit; n++) {
    std::string path = dataDir + "/level" + std::to_string(n) + ".dcc";
    // A missing or unreadable file is skipped without a note; any error from a file that can be
    // read goes into Problems with its message.
    if (access(path.c_str(), R_OK) != 0) continue;  // reading it says what is wrong
    try {
      catalog.Levels.push_back(LoadReplayLevel(dataDir, n));
    } catch (const std::exception& e) {
      catalog.Problems.push_back(e.what());
    }
  }
  return catalog;
}

void NoteReplayKey(ReplayRecorder& recorder, int tick, int physicsTick, int key, bool down) {
  // An event acts first on the substep after the last one run: one that comes after this
  // tick's frame already moved the boat counts from the next tick on. (LastPhysicsTick 0,
  // or one left over from the race before, means no substep has run in this race yet.)
  int acts = (physicsTick == 0 || physicsTick > tick) ? tick : physicsTick + 1;
  // A press is never dated before the first tick at which keys are live, however early it arrived.
  if (down) acts = std::max(acts, KeysLiveAfterTick + 1);  // a key-down reported was live
  int* axis = nullptr;
  if (key == RaceKeyUp || key == RaceKeyDown) axis = &recorder.ThrottleKey;
  if (key == RaceKeyLeft || key == RaceKeyRight) axis = &recorder.SteeringKey;
  if (!axis) return;  // Escape and other keys do not move the boat
  // Releasing either key of an axis clears it; a press sets it to that key.
  int after = down ? key : 0;
  // Key repeat, a second press of the held key and a release on an axis already clear all leave
  // the axis unchanged and are not recorded.
  if (after == *axis) return;
  *axis = after;
  recorder.Events.push_back(RaceKeyEvent{acts, (RaceKey)key, down});
}

// Only one recorder can be active; ListenToKeys reads LastPhysicsTick at the moment each key
// arrives.
static ReplayRecorder* ActiveRecorder = nullptr;

static void ListenToKeys(int tick, int key, bool down) {
  if (ActiveRecorder) NoteReplayKey(*ActiveRecorder, tick, LastPhysicsTick, key, down);
}

void RecordReplayKeys(ReplayRecorder* recorder) {
  ActiveRecorder = recorder;
  // Clearing the recorder also clears the listener, so no handler stays installed when recording
  // stops.
  BoatKeyListener = recorder ? ListenToKeys : nullptr;
}

Replay MakeReplay(const std::string& levelDigest, int raceTicks,
                  const std::vector<RaceKeyEvent>& events) {
  Replay replay;
  replay.LevelDigest = levelDigest;
  replay.RaceTicks = raceTicks;
  replay.StoredSeconds = StoredSecondsForTicks(raceTicks);
  replay.Events = events;
  return replay;
}

RecordedRun RecordAutopilotRace(const ReplayLevel& level) {
  RecordedRun recorded;
  ReplayRecorder recorder;
  RecordReplayKeys(&recorder);
  RaceSimOptions options;
  options.UseAutopilot = true;
  try {
    recorded.Run = SimulateRace(level.TerrainName, options);
  } catch (...) {
    RecordReplayKeys(nullptr);
    throw;
  }
  RecordReplayKeys(nullptr);
  // The replay is built even when the run did not finish; the caller must check recorded.Run.
  recorded.Recorded = MakeReplay(level.Digest, recorded.Run.RaceTicks, recorder.Events);
  return recorded;
}

int RaceTicksOfFinish(int finishTick) {
  // With the offset of 160, a finish at tick 1000 gives 840 plus FinishRunOutTicks.
  return finishTick + FinishRunOutTicks - ReplayResultTickOffset;
}


ReraceOutcome RaceReplay(const Replay& replay, const ReplayLevel& level,
                         const ReraceOptions& options) {
  // The race as a level load leaves it, without touching files, settings or sound.
  std::memcpy(LevelGrids, level.Grids.data(), std::min(level.Grids.size(), sizeof LevelGrids));
  CheckpointCount = level.CheckpointCount;
  FinishCounter = 0;
  LastCheckpoint = -1;
  LastPhysicsTick = 0;
  EngineRequest = 0;
  OverlayOn = false;
  OverlayTimer = 0;
  ResetBoat();

  // The sound output is swapped for a default one during the run and put back once the run
  // returns.
  RaceSoundOutput savedSounds = RaceSounds;
  RaceSounds = RaceSoundOutput();  // a re-race is silent
  RaceSimOptions sim;
  // At least one frame per tick, and never a tick limit beyond ReplayTickLimit, whatever the
  // options ask.
  sim.FramesPerTick = std::max(1, options.FramesPerTick);
  sim.TickLimit = std::min(options.TickLimit, ReplayTickLimit);
  sim.Script = replay.Events;
  sim.RecordTrajectory = options.RecordTrack;
  // Taken after ResetBoat and before any tick runs, so it is the boat at tick 0.
  RaceSample start = {0, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};
  RaceSimResult run = RunLoadedRace(sim);
  RaceSounds = savedSounds;

  ReraceOutcome outcome;
  outcome.Finished = run.Finished;
  outcome.FinishTick = run.FinishTick;
  outcome.EndTickCount = run.EndTickCount;
  outcome.RaceTicks = run.RaceTicks;
  outcome.StoredSeconds = run.StoredSeconds;
  outcome.CheckpointTicks = std::move(run.CheckpointTicks);
  outcome.AtFinish = run.AtFinish;
  // Read from the boat globals after the loop has ended, so it includes the braking after the
  // finish.
  outcome.AtEnd = RaceSample{run.EndTickCount, BoatX, BoatZ, BoatHeading, BoatSpeed, BoatSwing};
  if (options.RecordTrack) {
    outcome.Track.reserve(run.Trajectory.size() + 1);
    // The start goes first, so the trajectory's samples take indices 1 onward and Track[t] is tick
    // t.
    outcome.Track.push_back(start);
    for (const RaceSample& s : run.Trajectory) outcome.Track.push_back(s);
  }
  return outcome;
}

RaceSample TrackSampleAt(const std::vector<RaceSample>& track, int tick) {
  // Without a track the ghost stands at the start position, carrying the asked tick.
  if (track.empty()) return RaceSample{tick, StartBoatX, StartBoatZ, 0, 0, 0};
  if (tick <= 0) return track.front();
  // Clamped: with 500 samples, tick 700 returns Track[499].
  if ((size_t)tick >= track.size()) return track.back();
  return track[(size_t)tick];
}

const char* ReplayVerdictName(ReplayVerdict verdict) {
  switch (verdict) {
    case ReplayVerdict::Verified: return "verified";
    case ReplayVerdict::UnknownLevel: return "unknown level";
    case ReplayVerdict::Malformed: return "malformed replay";
    case ReplayVerdict::DoesNotFinish: return "does not finish";
    case ReplayVerdict::TimeDiffers: return "time differs";
  }
  // Reached only by a value outside the enum's five members.
  return "unknown verdict";
}

// "96.40 s (1205 ticks)"
static std::string TimeText(int raceTicks) {
  char text[64];
  // Each tick is 0.08 s, so 1205 ticks prints as 96.40 s.
  std::snprintf(text, sizeof text, "%.2f s (%d ticks)", raceTicks * 0.08, raceTicks);
  return text;
}

ReplayVerification VerifyReplay(const std::string& bytes, const ReplayLevelCatalog& levels) {
  ReplayVerification v;
  ReplayReadError error;
  // On a read fault v.Run stays default-constructed, since ReadReplay leaves it untouched.
  if (!ReadReplay(bytes, v.Run, error)) {
    v.Verdict = ReplayVerdict::Malformed;
    v.Fault = error.Fault;
    v.Reason = error.Message;
    return v;
  }
  v.Level = levels.Find(v.Run.LevelDigest);
  if (!v.Level) {
    v.Verdict = ReplayVerdict::UnknownLevel;
    // Only the first 12 hex digits of the digest are shown, enough to tell courses apart in a
    // message.
    v.Reason = "No level here has the course " + v.Run.LevelDigest.substr(0, 12) +
               "...; the replay was raced on another or an edited level.";
    return v;
  }
  v.Outcome = RaceReplay(v.Run, *v.Level);
  if (!v.Outcome.Finished) {
    v.Verdict = ReplayVerdict::DoesNotFinish;
    v.Reason = "The run passes " + std::to_string(v.Outcome.CheckpointTicks.size()) + " of " +
               std::to_string(v.Level->CheckpointCount) + " checkpoints of level " +
               std::to_string(v.Level->Number) + " and does not finish within " +
               std::to_string(ReplayTickLimit) + " ticks.";
    return v;
  }
  // Only the tick counts are compared; the stored seconds were already checked against the ticks
  // when the replay was read.
  if (v.Outcome.RaceTicks != v.Run.RaceTicks) {
    v.Verdict = ReplayVerdict::TimeDiffers;
    v.Reason = "The run finishes level " + std::to_string(v.Level->Number) + " in " +
               TimeText(v.Outcome.RaceTicks) + ", not in the claimed " +
               TimeText(v.Run.RaceTicks) + ".";
    return v;
  }
  v.Verdict = ReplayVerdict::Verified;
  v.Reason = "The run finishes level " + std::to_string(v.Level->Number) + " in " +
             TimeText(v.Outcome.RaceTicks) + ", as claimed.";
  return v;
}
