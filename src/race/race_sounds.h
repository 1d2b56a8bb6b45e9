#pragma once
// The race's sounds, by role. The race only says which sound goes to which channel; the
// sound code above it installs the functions that play them (ConnectRaceSounds), and tests
// install recorders. With nothing installed the race is silent.
enum RaceSound {
  RaceSoundEngineStart,
  RaceSoundEngineIdle,     // also the finish signal, on the event channel
  RaceSoundEngineForward,
  RaceSoundEngineReverse,
  RaceSoundCrash,
};

inline constexpr int EngineChannel = 40;  // thunder and every engine sound
inline constexpr int EventChannel = 41;   // clicks, crash, finish

struct RaceSoundOutput {
  void (*Play)(int channel, RaceSound sound) = nullptr;  // at the effects volume
  bool (*Playing)(int channel) = nullptr;                // whether the channel still plays
  void (*LevelLoadStarts)() = nullptr;                   // the song rule of a level load
};
extern RaceSoundOutput RaceSounds;

void PlayRaceEffect(int channel, RaceSound sound);
bool RaceChannelPlaying(int channel);
