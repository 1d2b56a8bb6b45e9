/*
 * Plays a module by walking its orders, rows and ticks. Each row's cells first start or release
 * one Voice per channel. Each tick then mixes every sounding voice into the span of output samples
 * that tick covers, and moves its envelope and fade on. A tick lasts 2.5 / Bpm seconds, so at 125
 * bpm and Speed 6 a row lasts 0.12 s. The finished mix is scaled to the requested peak.
 * XmChannelNotes walks the same grid without sound to time one channel's notes.
 */
#include "audio_render.h"

#include <algorithm>
#include <cmath>

namespace {
// One channel's current note. Position and Step are counted in sample frames, and Step is the
// number of frames per output sample.
struct Voice {
  const XmInstrument* Instrument = nullptr;
  double Position = 0, Step = 0;
  double Volume = 0;      // 0..1 from the volume column or the instrument
  double Shown = 0;       // the gain actually applied, ramped towards the wanted one
  int EnvelopeTick = 0;
  bool KeyOn = false;
  double Fade = 1;        // fade-out after the key is released
  bool Playing = false;
};

double SampleHz(const XmInstrument& in, int note) {
  // XM note 1 is C-0, so note 49 (C-4) with no relative note or finetune plays at 8363 Hz.
  double semis = (note - 1) + in.RelativeNote - 48 + in.Finetune / 128.0;
  return 8363.0 * std::pow(2.0, semis / 12.0);
}

double EnvelopeLevel(const XmEnvelope& e, int tick) {
  const auto& p = e.Points;
  if (p.empty()) return 1;
  // Levels 0..64 map to 0..1 and are held flat before the first point and after the last one;
  // points (2,64) and (12,44) give 54/64 at tick 7.
  if (tick <= p.front().first) return p.front().second / 64.0;
  for (size_t i = 0; i + 1 < p.size(); i++) {
    if (tick < p[i + 1].first) {
      double t = double(tick - p[i].first) / (p[i + 1].first - p[i].first);
      return (p[i].second + t * (p[i + 1].second - p[i].second)) / 64.0;
    }
  }
  return p.back().second / 64.0;
}

void StartNote(Voice& v, const XmInstrument& in, int note, int volumeColumn, int rate) {
  v.Instrument = &in;
  v.Position = 0;
  v.Step = SampleHz(in, note) / rate;
  // A volume column of 0x10..0x50 sets 0..64, so 0x30 gives 0.5; any other value takes the
  // instrument's default.
  v.Volume = (volumeColumn >= 0x10 && volumeColumn <= 0x50 ? volumeColumn - 0x10 : in.Volume) / 64.0;
  v.EnvelopeTick = 0;
  v.KeyOn = true;
  v.Fade = 1;
  // Shown is left as it was, so a retriggered channel ramps from the old note's gain rather than
  // jumping.
  v.Playing = !in.Data.empty();
}

void ReleaseNote(Voice& v) {
  if (!v.Playing) return;
  v.KeyOn = false;
  if (v.Instrument->VolumeEnvelope.Points.empty()) v.Playing = false;  // no envelope: cut
}

// One tick's end: the envelope moves on (held at the sustain point while the key is
// down), and a released note fades.
void AdvanceTick(Voice& v) {
  if (!v.Playing) return;
  const XmEnvelope& e = v.Instrument->VolumeEnvelope;
  bool held = v.KeyOn && e.Sustain >= 0 && e.Sustain < int(e.Points.size()) &&
              v.EnvelopeTick >= e.Points[e.Sustain].first;
  if (!held) v.EnvelopeTick++;
  if (!v.KeyOn) {
    v.Fade -= v.Instrument->Fadeout / 65536.0;
    if (v.Fade <= 0) v.Playing = false;
  }
}

double SampleAt(const XmInstrument& in, double& position, double step, bool& playing) {
  const int size = int(in.Data.size());
  int i = int(position);
  if (in.LoopLength > 0) {
    int end = in.LoopStart + in.LoopLength;
    if (i >= end) {
      // Wraps back by whole loop lengths and keeps the fraction: with a loop of 11025 frames from
      // 0, position 11025.3 becomes 0.3.
      position -= in.LoopLength * std::floor((position - in.LoopStart) / in.LoopLength);
      i = int(position);
    }
  } else if (i + 1 >= size) {
    playing = false;
    return 0;
  }
  int j = i + 1;
  if (in.LoopLength > 0 && j >= in.LoopStart + in.LoopLength) j = in.LoopStart;
  double f = position - i;
  double s = (in.Data[i] * (1 - f) + in.Data[std::min(j, size - 1)] * f) / 32768.0;
  position += step;
  return s;
}
}  // namespace

std::vector<std::vector<float>> RenderXm(const XmModule& m, int rate, double peak) {
  const double tickSeconds = 2.5 / m.Bpm;
  const long total = long(std::ceil(XmSongSeconds(m) * rate));
  std::vector<std::vector<float>> out(2, std::vector<float>(size_t(total), 0.0f));
  std::vector<Voice> voices(size_t(m.Channels));
  std::vector<int> lastInstrument(size_t(m.Channels), 0);
  // A gain change spreads over about 2 ms, so notes start and stop without a click.
  const double ramp = 1.0 / (0.002 * rate);
  long tick = 0;
  for (uint8_t order : m.Orders) {
    const XmPattern& p = m.Patterns[order];
    for (int row = 0; row < p.Rows; row++) {
      for (int ch = 0; ch < m.Channels; ch++) {
        const XmCell& c = p.Cells[size_t(row) * m.Channels + ch];
        // A cell without an instrument reuses the channel's last one; a note before any
        // instrument, or one naming an instrument past the list, is ignored.
        if (c.Instrument) lastInstrument[ch] = c.Instrument;
        if (c.Note == XmNoteOff) {
          ReleaseNote(voices[ch]);
        } else if (c.Note >= 1 && c.Note <= 96 && lastInstrument[ch] >= 1 &&
                   lastInstrument[ch] <= int(m.Instruments.size())) {
          StartNote(voices[ch], m.Instruments[lastInstrument[ch] - 1], c.Note, c.Volume, rate);
        }
      }
      for (int t = 0; t < m.Speed; t++, tick++) {
        // Each tick boundary is rounded from the absolute tick count, so rounding never
        // accumulates, and the last span is clamped to the buffer.
        long from = std::lround(tick * tickSeconds * rate), to = std::min(total, long(std::lround((tick + 1) * tickSeconds * rate)));
        for (Voice& v : voices) {
          if (!v.Playing && v.Shown == 0) continue;
          double wanted = 0, pan = v.Instrument ? v.Instrument->Panning / 255.0 : 0.5;
          // Equal-power pan, where left² + right² = 1: a centred voice (Panning 128) gets about
          // 0.71 on each side.
          double left = std::sqrt(1 - pan), right = std::sqrt(pan);
          if (v.Playing) wanted = v.Volume * v.Fade * EnvelopeLevel(v.Instrument->VolumeEnvelope, v.EnvelopeTick);
          for (long i = from; i < to; i++) {
            if (v.Shown < wanted) v.Shown = std::min(wanted, v.Shown + ramp);
            if (v.Shown > wanted) v.Shown = std::max(wanted, v.Shown - ramp);
            // A finished voice stops here once its gain reaches zero, and the rest of its tick
            // stays silent.
            if (v.Shown == 0 && !v.Playing) break;
            bool playing = true;
            double s = v.Instrument ? SampleAt(*v.Instrument, v.Position, v.Step, playing) * v.Shown : 0;
            if (!playing) v.Playing = false;
            out[0][i] += float(s * left);
            out[1][i] += float(s * right);
          }
          AdvanceTick(v);
        }
      }
    }
  }
  // Starting at 1e-9 keeps a silent mix from dividing by zero; one gain for both channels keeps
  // the stereo balance.
  float loudest = 1e-9f;
  for (const auto& channel : out)
    for (float s : channel) loudest = std::max(loudest, std::fabs(s));
  const float gain = float(peak / loudest);
  for (auto& channel : out)
    for (float& s : channel) s *= gain;
  return out;
}

std::vector<XmNoteSpan> XmChannelNotes(const XmModule& m, int channel) {
  std::vector<XmNoteSpan> notes;
  // Speed 6 at 128 bpm gives 0.1171875 s a row.
  const double rowSeconds = m.Speed * 2.5 / m.Bpm;
  long row = 0;
  for (uint8_t order : m.Orders) {
    const XmPattern& p = m.Patterns[order];
    for (int r = 0; r < p.Rows; r++, row++) {
      const XmCell& c = p.Cells[size_t(r) * m.Channels + channel];
      if (c.Note == 0) continue;
      // Any note or note-off ends the open span, and End < 0 marks a span still open.
      if (!notes.empty() && notes.back().End < 0) notes.back().End = row * rowSeconds;
      // XM note 49 (C-4) becomes MIDI 60.
      if (c.Note <= 96) notes.push_back({c.Note + 11, row * rowSeconds, -1});
    }
  }
  if (!notes.empty() && notes.back().End < 0) notes.back().End = row * rowSeconds;
  return notes;
}
