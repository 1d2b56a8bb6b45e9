// The title song's own pieces: our module player sounds the written pitches and lets a
// released note die away, the song outlasts the intro, and the quality figures tell a
// faithful decode from a damaged one.
#include <gtest/gtest.h>

#include <cmath>

#include "../../tools/datagen/audio/audio_instruments.h"
#include "../../tools/datagen/audio/title_music.h"
#include "../../tools/datagen/audio/title_quality.h"
#include "screens/intro_overlay.h"

namespace {
const int Rate = 44100;

// Mean power per sample over [from, to) seconds; samples past the end of x add nothing, but the
// divisor still counts them.
double Energy(const std::vector<float>& x, double from, double to) {
  double e = 0;
  for (size_t i = size_t(from * Rate); i < size_t(to * Rate) && i < x.size(); i++) e += double(x[i]) * x[i];
  return e / ((to - from) * Rate);
}

// One note of `midi` on the lead channel from row 0, released at row 12 of 32.
XmModule OneNote(LeadTimbre timbre, int midi) {
  XmModule m;
  m.Channels = 1;
  m.Speed = 6;
  m.Bpm = 125;
  m.Instruments = {MakeLead(timbre, 7)};
  XmPattern p;
  p.Rows = 32;
  p.Cells.resize(32);
  // The note field holds midi - 11 (55 is written 44); the test expects XmChannelNotes to give the
  // MIDI number back.
  p.Cells[0] = {uint8_t(midi - 11), 1, 0x50, 0, 0};
  p.Cells[12].Note = XmNoteOff;
  m.Patterns = {p};
  m.Orders = {0};
  return m;
}
}  // namespace

TEST(TitleMusic, PlayerSoundsTheWrittenPitchAndLetsReleasedNotesDie) {
  // Seconds per row at speed 6 and 125 BPM: 6 * 2.5 / 125 = 0.12, so the pattern lasts 3.84 s and
  // the release falls at 1.44 s.
  const double row = 6 * 2.5 / 125;
  for (LeadTimbre timbre : {LeadTimbre::Organ, LeadTimbre::Square, LeadTimbre::Pluck})
    for (int midi : {55, 67, 79}) {
      SCOPED_TRACE("timbre " + std::to_string(int(timbre)) + ", note " + std::to_string(midi));
      XmModule m = OneNote(timbre, midi);
      std::vector<std::vector<float>> pcm = RenderXm(m, Rate);
      ASSERT_EQ(pcm.size(), 2u);
      ASSERT_EQ(pcm[0].size(), size_t(std::ceil(32 * row * Rate)));
      std::vector<XmNoteSpan> notes = XmChannelNotes(m, 0);
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].Midi, midi);
      EXPECT_DOUBLE_EQ(notes[0].End, 12 * row);
      // Pitch is sought in a quarter second starting 50 ms in, within an octave of the written
      // note.
      EXPECT_EQ(DominantPitch(&pcm[0][Rate / 20], Rate / 4, midi - 12, midi + 12), midi);
      // The last 0.2 s (3.64 to 3.84 s) begins 2.2 s after the release and must be over 60 dB
      // below the sounding part.
      double sounding = Energy(pcm[0], 0.05, 0.3), end = Energy(pcm[0], 32 * row - 0.2, 32 * row);
      EXPECT_GT(sounding, 1e-3);
      EXPECT_LT(end, sounding * 1e-6);
    }
}

TEST(TitleMusic, QualityFiguresTellAFaithfulDecodeFromADamagedOne) {
  TitleSong song = MakeTitleSong();
  ASSERT_EQ(song.Pcm.size(), 2u);
  EXPECT_GT(double(song.Pcm[0].size()) / Rate, IntroLastTick * 0.030);
  // The song measured against itself is the baseline: every note kept, no distance, equal
  // flatness.
  TitleQuality same = MeasureTitleQuality(song.Pcm, song.Pcm, song.Lead);
  EXPECT_GT(same.Notes, 100);
  EXPECT_EQ(same.NotesKept, same.Notes);
  EXPECT_GE(same.NotesOnLead, same.Notes * 95 / 100) << "the pitch measure does not hear the lead";
  EXPECT_EQ(same.MedianDistanceDb, 0);
  EXPECT_EQ(same.DecodedFlatness, same.SourceFlatness);

  struct Damage {
    const char* What;
    std::vector<std::vector<float>> Decoded;
  };
  std::vector<Damage> damages = {{"noise", song.Pcm}, {"half a second late", song.Pcm}};
  uint32_t x = 1;
  for (auto& channel : damages[0].Decoded)
    for (float& s : channel) {
      // x >> 8 has 24 bits, and divided by 2^23 it lies in [0, 2), so samples span -0.2 to 0.2.
      x = x * 1664525u + 1013904223u;
      s = 0.2f * (float(x >> 8) / 8388608.0f - 1.0f);
    }
  // Rate / 2 leading zeros delay both channels by half a second.
  for (auto& channel : damages[1].Decoded) channel.insert(channel.begin(), Rate / 2, 0.0f);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.What);
    TitleQuality q = MeasureTitleQuality(song.Pcm, d.Decoded, song.Lead);
    EXPECT_LT(q.NotesKept, q.Notes * 80 / 100);
  }
  // Noise must also show over 3 dB of distance and a flatness more than 0.1 above the source's.
  TitleQuality noise = MeasureTitleQuality(song.Pcm, damages[0].Decoded, song.Lead);
  EXPECT_GT(noise.MedianDistanceDb, 3);
  EXPECT_GT(noise.DecodedFlatness - noise.SourceFlatness, 0.1);
}
