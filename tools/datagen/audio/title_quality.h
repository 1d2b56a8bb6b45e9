#pragma once
// How close a decoded title song stays to the PCM it was encoded from: spectral distance,
// the lead melody's pitches, and whether the decode has turned into noise.
#include <vector>

#include "audio_render.h"

struct TitleQuality {
  double MedianDistanceDb = 0;   // median log-spectral distance over loud frames
  int Notes = 0;                 // lead notes long enough to judge
  int NotesKept = 0;             // of those, with the same dominant pitch after decoding
  int NotesOnLead = 0;           // of those, whose source pitch is the lead's own note
  double SourceFlatness = 0;     // median spectral flatness over loud frames, 0..1
  double DecodedFlatness = 0;
};

// Mono-mixes both signals, which must be aligned sample by sample, at 44.1 kHz.
TitleQuality MeasureTitleQuality(const std::vector<std::vector<float>>& source,
                                 const std::vector<std::vector<float>>& decoded,
                                 const std::vector<XmNoteSpan>& lead);

// The dominant pitch (a MIDI note from `low` to `high`) of `count` samples at 44.1 kHz:
// the note whose first harmonics together hold the most energy.
int DominantPitch(const float* samples, int count, int low, int high);
