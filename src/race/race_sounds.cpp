/*
 * Plays through the installed functions. With none installed, nothing plays and every channel
 * reports silent.
 */
#include "race/race_sounds.h"

RaceSoundOutput RaceSounds;

void PlayRaceEffect(int channel, RaceSound sound) {
  if (RaceSounds.Play) RaceSounds.Play(channel, sound);
}

bool RaceChannelPlaying(int channel) {
  return RaceSounds.Playing && RaceSounds.Playing(channel);
}
