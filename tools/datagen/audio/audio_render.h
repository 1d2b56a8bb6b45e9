#pragma once
// Our own player of the modules this generator writes (audio_xm.h): it renders a module
// to stereo PCM, for the title song, which is shipped as encoded audio rather than as a
// module. It knows exactly what the composer uses: notes, note-offs, the volume column,
// sample loops, volume envelopes with a sustain point, fade-out and panning; no effects.
#include <vector>

#include "audio_xm.h"

// Two channels of samples at `rate`, full scale 1, the whole song once; the mix is scaled
// so its loudest sample is `peak`.
std::vector<std::vector<float>> RenderXm(const XmModule& m, int rate, double peak = 0.8);

// A note of one channel: its MIDI pitch and when it sounds, until the channel's next note
// or note-off (or the song's end).
struct XmNoteSpan {
  int Midi = 0;
  double Start = 0, End = 0;  // seconds
};
std::vector<XmNoteSpan> XmChannelNotes(const XmModule& m, int channel);
