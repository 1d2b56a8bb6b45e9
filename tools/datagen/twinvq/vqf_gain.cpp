/*
 * Finds the gain fields of a long frame against the installed decoder. Each unpredicted shaping
 * side bit of the probe's base frame is flipped and decoded, and a bit is kept when its whole
 * output change falls in one coded channel. Adjacent kept bits of one channel merge into a field
 * of at most 16 bits. Every value of each field is decoded at the base and at pseudo-random
 * codebook indices, and its scale is the least-squares ratio of that codebook change to the change
 * under the base value.
 */
#include "twinvq/vqf_gain.h"

#include <cmath>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_mdct.h"

namespace {
using Frame = std::vector<uint8_t>;

// Writes value most significant bit first; width 3 and value 5 set the bits to 1, 0, 1.
void SetField(Frame& f, int first, int width, int value) {
  for (int k = 0; k < width; k++) f[first + k] = uint8_t((value >> (width - 1 - k)) & 1);
}

// Decodes `frames` back to back behind a lead of `plain` frames and returns the coded
// coefficients of each one's output. Gains reach no other frame, so neighbours need no
// gap: the transform of each output frame gives its own coefficients.
std::vector<std::vector<float>> DecodeEach(const VqfDecoderFacts& facts, const Frame& plain,
                                           const std::vector<Frame>& frames) {
  const int n = facts.FrameSamples;
  // Plain frames fill the decoder's delay so that the transform over samples [i*n, (i+2)*n) reads
  // frame i's output. Two trailing plain frames supply the second half of the last frame's window.
  std::vector<const Frame*> run(facts.DelayFrames, &plain);
  for (const Frame& f : frames) run.push_back(&f);
  run.push_back(&plain);
  run.push_back(&plain);
  VqfDecoded d = DecodeFrameRun(facts.Mode, run);
  VqfMdct t = MakeMdct(n);
  std::vector<std::vector<float>> out;
  for (size_t i = 0; i < frames.size(); i++) {
    std::vector<float> x(d.Samples.size() * n, 0.0f);
    for (size_t c = 0; c < d.Samples.size(); c++)
      if ((i + 2) * n <= d.Samples[c].size()) ForwardMdct(t, &d.Samples[c][i * n], &x[c * n]);
    ToCodedChannels(x, int(d.Samples.size()), n);
    out.push_back(std::move(x));
  }
  return out;
}

double ChannelEnergy(const std::vector<float>& a, const std::vector<float>& b, int channel, int n) {
  double e = 0;
  for (int k = 0; k < n; k++) e += std::pow(double(a[size_t(channel) * n + k]) - b[size_t(channel) * n + k], 2);
  return e;
}
}  // namespace

std::vector<VqfGainField> MeasureGainFields(const VqfDecoderFacts& facts, const std::vector<VqfSideBit>& side,
                                            int codebookEnd) {
  std::vector<VqfGainField> fields;
  const int n = facts.FrameSamples, channels = facts.Mode.Channels;
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  // Which coded channel each unpredicted shaping bit changes: one channel only, or none
  // of this kind.
  std::vector<int> candidates;
  for (const VqfSideBit& b : side)
    if (b.Kind == VqfSideKind::Shaping && !b.ShapesNextFrame) candidates.push_back(b.Bit);
  if (candidates.empty()) return fields;
  std::vector<Frame> flips(candidates.size(), base);
  for (size_t i = 0; i < candidates.size(); i++) flips[i][candidates[i]] ^= 1;
  std::vector<std::vector<float>> plain = DecodeEach(facts, base, {base});
  std::vector<std::vector<float>> flipped = DecodeEach(facts, base, flips);
  std::vector<int> channelOf(candidates.size(), -1);
  for (size_t i = 0; i < candidates.size(); i++) {
    std::vector<double> e(channels);
    double all = 0;
    for (int c = 0; c < channels; c++) all += e[c] = ChannelEnergy(flipped[i], plain[0], c, n);
    for (int c = 0; c < channels; c++)
      if (all > 0 && e[c] > (1 - 1e-9) * all) channelOf[i] = c;
  }
  // Consecutive bits of one channel form a field.
  for (size_t i = 0; i < candidates.size(); i++) {
    if (channelOf[i] < 0) continue;
    if (!fields.empty() && fields.back().First + fields.back().Width == candidates[i] &&
        fields.back().Channel == channelOf[i] && fields.back().Width < 16) {
      fields.back().Width++;
      continue;
    }
    VqfGainField f;
    f.First = candidates[i];
    f.Width = 1;
    f.Channel = channelOf[i];
    fields.push_back(f);
  }
  // Every value of each field, at the base indices and at other indices: the change of the
  // codebook part between the two, against the base value's, is the field's scale.
  Frame other = base;
  // A fixed linear congruential sequence with seed 7 fills the codebook bits from each step's top
  // bit, so the other indices are the same on every run.
  uint32_t x = 7;
  for (int b = VqfWindowTypeBits; b < codebookEnd; b++) {
    x = x * 1664525u + 1013904223u;
    other[b] = uint8_t(x >> 31);
  }
  for (VqfGainField& f : fields) {
    const int values = 1 << f.Width, c = f.Channel;
    std::vector<Frame> atBase(values, base), atOther(values, other);
    for (int v = 0; v < values; v++) {
      SetField(atBase[v], f.First, f.Width, v);
      SetField(atOther[v], f.First, f.Width, v);
    }
    auto yb = DecodeEach(facts, base, atBase), yo = DecodeEach(facts, base, atOther);
    // At the field's base value, the change from base to other indices is d0, the reference that
    // every value's change is scaled against.
    auto reference = DecodeEach(facts, base, {base, other});
    std::vector<double> d0(n);
    double d0e = 0;
    for (int k = 0; k < n; k++) {
      d0[k] = double(reference[1][size_t(c) * n + k]) - reference[0][size_t(c) * n + k];
      d0e += d0[k] * d0[k];
    }
    f.WorstAgreementDb = 1e9;
    for (int v = 0; v < values; v++) {
      double num = 0, energy = 0;
      for (int k = 0; k < n; k++) {
        double d1 = double(yo[v][size_t(c) * n + k]) - yb[v][size_t(c) * n + k];
        num += d0[k] * d1;
        energy += d1 * d1;
      }
      // This is the least-squares scale of d1 onto d0. If value v doubles the channel, num is
      // 2*d0e, the scale is 2 and the field records +6.02 dB.
      double scale = d0e > 0 ? num / d0e : 0, error = 0;
      for (int k = 0; k < n; k++) {
        double d1 = double(yo[v][size_t(c) * n + k]) - yb[v][size_t(c) * n + k];
        error += std::pow(d1 - scale * d0[k], 2);
      }
      f.Db.push_back(20 * std::log10(std::fabs(scale) + 1e-30));
      // Agreement is the change's energy over what remains after scaling. No change gives 0 dB and
      // an exact fit gives 200 dB. The field keeps its worst value.
      double agreement = energy <= 0 ? 0 : error <= 0 ? 200 : 10 * std::log10(energy / error);
      f.WorstAgreementDb = std::min(f.WorstAgreementDb, agreement);
    }
  }
  return fields;
}

int NearestGain(const VqfGainField& field, double db) {
  int best = 0;
  for (int v = 1; v < int(field.Db.size()); v++)
    if (std::fabs(field.Db[v] - db) < std::fabs(field.Db[best] - db)) best = v;
  return best;
}
