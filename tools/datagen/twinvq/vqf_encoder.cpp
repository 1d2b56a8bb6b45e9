/*
 * Learns how the installed decoder turns frame bits into coefficients, then encodes by searching
 * against that model. LearnVqfEncoder probes one fixed mode and stores band-level tables for the
 * envelope fields, the contributions of each codebook index and three reference decodes. EncodeVqf
 * needs that model and runs three parallel stages in order: side bits, shaping measured by
 * decoding those sides, then indices fitted under that shaping. A Frame holds one bit per byte,
 * and the frames are packed with PutBitArray. MedianLogSpectralDistance scores a decode against
 * its source.
 */
#include "twinvq/vqf_encoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_mdct.h"
#include "twinvq/vqf_parallel.h"

namespace {
using Frame = std::vector<uint8_t>;
const int* const Edges = VqfBandEdges;
const int Bands = VqfBands;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Writes value into width one-bit bytes starting at first, highest bit first: width 3 and value 5
// give 1, 0, 1. FieldValue reads them back in the same order.
void SetField(Frame& f, int first, int width, int value) {
  for (int k = 0; k < width; k++) f[first + k] = uint8_t((value >> (width - 1 - k)) & 1);
}
int FieldValue(const Frame& f, int first, int width) {
  int v = 0;
  for (int k = 0; k < width; k++) v = v * 2 + f[first + k];
  return v;
}

// Coded coefficients of `cur` decoded after `prev`.
std::vector<float> CodedAfter(const VqfDecoderFacts& f, const VqfMdct& t, const Frame& prev, const Frame& cur) {
  // DelayFrames copies of prev go ahead of cur, and the transform of the first 2n decoded samples
  // is taken as cur's. This matches the (k - DelayFrames) shift of the source window in
  // ChooseSide.
  std::vector<const Frame*> run(f.DelayFrames, &prev);
  run.push_back(&cur);
  run.push_back(&prev);
  run.push_back(&prev);
  VqfDecoded d = DecodeFrameRun(f.Mode, run);
  const int n = f.FrameSamples;
  std::vector<float> x(size_t(2) * n);
  for (int c = 0; c < 2; c++) ForwardMdct(t, &d.Samples[c][0], &x[size_t(c) * n]);
  ToCodedChannels(x, 2, n);
  return x;
}

// Keeps side's window-type bits and every bit from codebookEnd on, and takes only the codebook
// bits in between from indices.
Frame WithIndices(const Frame& side, const Frame& indices, int codebookEnd) {
  Frame f = side;
  std::copy(indices.begin() + VqfWindowTypeBits, indices.begin() + codebookEnd, f.begin() + VqfWindowTypeBits);
  return f;
}


// The shapings of a whole sequence of side settings, each after the one before it (the
// first after `first`), from three decodes: the pairs (before, frame) follow each other.
std::vector<VqfShaping> ShapingsAfter(const VqfEncoderModel& m, const VqfMdct& t, const Frame& first,
                                      const std::vector<Frame>& sides) {
  const Frame base = ProbeBaseFrame(m.Facts.FrameBits, m.Facts.LongWindowType);
  const int n = m.Facts.FrameSamples;
  std::vector<std::vector<std::vector<float>>> coded;
  // One decode per codebook setting (base, A and B), each spliced into every side setting.
  for (const Frame* indices : {&base, &m.A, &m.B}) {
    std::vector<Frame> frames;
    for (size_t k = 0; k < sides.size(); k++) {
      // Each frame goes in as a pair: the side before it, then itself. Frame k therefore sits at
      // run position DelayFrames + 2k + 1, and its window starts at decoded sample (2k + 1) n.
      frames.push_back(k ? sides[k - 1] : first);
      frames.push_back(WithIndices(sides[k], *indices, m.CodebookEnd));
    }
    std::vector<const Frame*> run(m.Facts.DelayFrames, &first);
    for (const Frame& f : frames) run.push_back(&f);
    run.push_back(&first);
    run.push_back(&first);
    VqfDecoded d = DecodeFrameRun(m.Facts.Mode, run);
    coded.emplace_back();
    for (size_t k = 0; k < sides.size(); k++) {
      std::vector<float> x(size_t(2) * n);
      for (int c = 0; c < 2; c++) ForwardMdct(t, &d.Samples[c][(2 * k + 1) * n], &x[size_t(c) * n]);
      ToCodedChannels(x, 2, n);
      coded.back().push_back(x);
    }
  }
  std::vector<VqfShaping> out(sides.size());
  for (size_t k = 0; k < sides.size(); k++) {
    VqfShaping& s = out[k];
    s.Offset = coded[0][k];
    s.Scale.assign(m.Plain.size(), 1.0f);
    // Scale is the least-squares factor through zero that maps the plain changes (A and B against
    // base) onto the changes seen after this side. With da 2, ea 1 and db = eb = 0 it is 0.5; with
    // no plain change it stays 1.
    for (size_t q = 0; q < m.Plain.size(); q++) {
      double da = double(m.PlainA[q]) - m.Plain[q], db = double(m.PlainB[q]) - m.Plain[q];
      double ea = double(coded[1][k][q]) - s.Offset[q], eb = double(coded[2][k][q]) - s.Offset[q];
      double den = da * da + db * db;
      if (den > 0) s.Scale[q] = float((da * ea + db * eb) / den);
    }
  }
  return out;
}

}  // namespace

VqfEncoderModel LearnVqfEncoder() {
  double started = Now();
  VqfEncoderModel m;
  // The model holds for this one mode only: two channels, 48 kbit/s each, 44100 Hz.
  m.Facts = ProbeDecoder(VqfMode{2, 48, 44});
  VqfDecoderFacts& f = m.Facts;
  const int n = f.FrameSamples;
  m.CodebookEnd = FindCodebookEnd(f);
  // tail keeps the bit effects ProbeDecoder found before MapFrameBits refills f.Bits. The additive
  // test below reads those older effects.
  std::vector<VqfBitEffect> tail = f.Bits;
  f.Bits.clear();
  MapFrameBits(f, VqfWindowTypeBits, m.CodebookEnd);
  m.Indices = LearnIndexModel(f, FindIndices(f));
  std::vector<VqfSideBit> side = ClassifySideBits(f, m.CodebookEnd, f.FrameBits, m.CodebookEnd);
  m.Gains = MeasureGainFields(f, side, m.CodebookEnd);
  // The additive component's own indices are local bits; its other bits (period and
  // gains) act on the whole spectrum, and all zero they leave the component out.
  for (const VqfSideBit& b : side)
    for (const VqfBitEffect& e : tail)
      if (e.Bit == b.Bit && b.Kind == VqfSideKind::Additive && !IsLocal(e)) m.PeakGains.push_back(b.Bit);
  Frame base = ProbeBaseFrame(f.FrameBits, f.LongWindowType);
  VqfMdct t = MakeMdct(n);
  for (const VqfShapingField& x : SplitShapingFields(f, side, m.CodebookEnd)) {
    if (!x.ShapesNextFrame) continue;
    // Fields are cut into pieces of at most 6 bits, so no table has more than 64 rows. Width 14
    // gives pieces of 6, 6 and 2 bits, each on the field's channel.
    for (int first = x.First, left = x.Width; left > 0; first += 6, left -= 6) {
      m.Fields.push_back({first, std::min(left, 6)});
      m.FieldChannel.push_back(x.Channel);
    }
  }
  // Every value of every field against the base setting, measured in one batch.
  std::vector<Frame> settings = {base};
  // The order is base, then each piece's values other than base's own. The table loop below must
  // walk them in the same order through next.
  for (auto [first, width] : m.Fields)
    for (int v = 0; v < (1 << width); v++) {
      if (v == FieldValue(base, first, width)) continue;
      settings.push_back(base);
      SetField(settings.back(), first, width, v);
    }
  std::vector<VqfShaping> shapings = MeasureShapings(f, settings, m.CodebookEnd);
  auto logScale = [&](size_t i) {
    const std::vector<float>& scale = shapings[i].Scale;
    std::vector<double> l(scale.size());
    for (size_t k = 0; k < l.size(); k++) l[k] = 20 * std::log10(std::fabs(scale[k]) + 1e-12);
    return l;
  };
  std::vector<double> plain = logScale(0);
  size_t next = 1;
  for (auto [first, width] : m.Fields) {
    m.Table.emplace_back();
    int own = FieldValue(base, first, width);
    for (int v = 0; v < (1 << width); v++) {
      if (v == own) {
        m.Table.back().push_back(std::vector<double>(size_t(2) * Bands, 0.0));
        continue;
      }
      std::vector<double> l = logScale(next++), band(size_t(2) * Bands, 0.0);
      for (int c = 0; c < 2; c++)
        for (int b = 0; b < Bands; b++) {
          // An entry is the mean dB change of the band's scales against base. A band whose scales
          // all double reads about 6.02, and base's own value keeps a zero row.
          for (int q = Edges[b]; q < Edges[b + 1]; q++) band[size_t(c) * Bands + b] += l[size_t(c) * n + q] - plain[size_t(c) * n + q];
          band[size_t(c) * Bands + b] /= Edges[b + 1] - Edges[b];
        }
      m.Table.back().push_back(band);
    }
  }
  // The indices' parts in the coded channels.
  const VqfIndexModel& im = m.Indices;
  m.Spread.assign(size_t(2) * n, 1e-12);
  std::vector<float> dense(size_t(2) * n);
  for (size_t i = 0; i < im.Indices.size(); i++) {
    std::vector<int> at;
    // Each coefficient counts at its bin in both halves of the coded vector; sort and unique drop
    // the repeats.
    for (int c : im.Coefficients[i]) {
      at.push_back(c % n);
      at.push_back(n + c % n);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<std::vector<float>> parts;
    for (const std::vector<float>& v : im.Contribution[i]) {
      std::fill(dense.begin(), dense.end(), 0.0f);
      for (size_t j = 0; j < im.Coefficients[i].size(); j++) dense[im.Coefficients[i][j]] = v[j];
      ToCodedChannels(dense, 2, n);
      std::vector<float> coded;
      for (int q : at) coded.push_back(dense[q]);
      parts.push_back(coded);
    }
    // Spread adds, per coded position, the variance of the index's parts across its choices. The
    // 1e-12 start keeps ChooseSide's division finite where no index reaches.
    for (size_t j = 0; j < at.size(); j++) {
      double mean = 0, spread = 0;
      for (auto& p : parts) mean += p[j];
      mean /= parts.size();
      for (auto& p : parts) spread += (p[j] - mean) * (p[j] - mean);
      m.Spread[at[j]] += spread / parts.size();
    }
    m.At.push_back(at);
    m.Part.push_back(parts);
    m.Own.push_back(FieldValue(base, im.Indices[i].front(), int(im.Indices[i].size())));
  }
  m.A = base;
  m.B = base;
  // A fixed-seed linear congruential generator fills A and B with two different random codebook
  // settings, so the model comes out the same on each run.
  uint32_t x = 5;
  for (int b = VqfWindowTypeBits; b < m.CodebookEnd; b++) {
    x = x * 1664525u + 1013904223u;
    m.A[b] = uint8_t(x >> 31);
    x = x * 1664525u + 1013904223u;
    m.B[b] = uint8_t(x >> 31);
  }
  m.Plain = CodedAfter(f, t, base, base);
  m.PlainA = CodedAfter(f, t, base, m.A);
  m.PlainB = CodedAfter(f, t, base, m.B);
  m.Seconds = Now() - started;
  return m;
}

namespace {
// A frame's coded coefficients to aim at, and its side bits: the envelope fields by
// coordinate descent on their measured scales, then the gains.
void ChooseSide(const VqfEncoderModel& m, const VqfMdct& t, const std::vector<std::vector<float>>& source,
                long k, const Frame& quiet, std::vector<float>& target, Frame& side) {
  const VqfDecoderFacts& f = m.Facts;
  const int n = f.FrameSamples;
  const long length = long(source[0].size());
  const Frame base = ProbeBaseFrame(f.FrameBits, f.LongWindowType);
  std::vector<float> segment(2 * n);
  target.assign(size_t(2) * n, 0.0f);
  for (int c = 0; c < 2; c++) {
    for (int i = 0; i < 2 * n; i++) {
      // Frame k aims at the 2n source samples starting DelayFrames frames earlier, with zeros
      // outside the source. With DelayFrames 1 and n 2048, frame 0 reads samples -2048 to 2047, so
      // its first half is zero.
      long s = (k - f.DelayFrames) * n + i;
      segment[i] = s >= 0 && s < length ? source[c][s] : 0.0f;
    }
    ForwardMdct(t, segment.data(), &target[size_t(c) * n]);
  }
  ToCodedChannels(target, 2, n);
  side = quiet;
  for (int c = 0; c < 2; c++) {
    // The wanted scale in each band, against the codebook's typical level; bands far
    // below the loudest count at a floor, the loud ones count more.
    std::vector<double> want(Bands), weight(Bands);
    double loudest = -1e9, weights = 0;
    for (int b = 0; b < Bands; b++) {
      // want is the band's energy in dB over the summed spread of the indices there. Starting e at
      // 1e-20 keeps a silent band finite.
      double e = 1e-20, r = 0;
      for (int q = Edges[b]; q < Edges[b + 1]; q++) {
        e += double(target[size_t(c) * n + q]) * target[size_t(c) * n + q];
        r += m.Spread[size_t(c) * n + q];
      }
      want[b] = 10 * std::log10(e / r);
      loudest = std::max(loudest, want[b]);
    }
    for (int b = 0; b < Bands; b++) {
      want[b] = std::max(want[b], loudest - 50);
      weight[b] = want[b] > loudest - 30 ? 3 : 1;
      weights += weight[b];
    }
    // The common gain is the weighted mean of want minus level. For want 0 and 10, level 0 and 0,
    // weights 1 and 3, the gain is 7.5 and the cost is 56.25 + 18.75 = 75.
    auto cost = [&](const std::vector<double>& level, double& gain) {
      double offset = 0, sum = 0;
      for (int b = 0; b < Bands; b++) offset += weight[b] * (want[b] - level[b]);
      gain = offset / weights;
      for (int b = 0; b < Bands; b++) sum += weight[b] * std::pow(level[b] + gain - want[b], 2);
      return sum;
    };
    std::vector<double> env(Bands, 0.0), trial(Bands);
    std::vector<int> value(m.Fields.size());
    for (size_t i = 0; i < m.Fields.size(); i++) value[i] = FieldValue(base, m.Fields[i].first, m.Fields[i].second);
    for (int pass = 0; pass < 3; pass++)
      for (size_t i = 0; i < m.Fields.size(); i++) {
        if (m.FieldChannel[i] != c) continue;
        const auto& table = m.Table[i];
        double best = 1e300;
        int chosen = value[i];
        for (int v = 0; v < int(table.size()); v++) {
          for (int q = 0; q < Bands; q++)
            trial[q] = env[q] - table[value[i]][size_t(c) * Bands + q] + table[v][size_t(c) * Bands + q];
          double gain, e = cost(trial, gain);
          if (e < best) {
            best = e;
            chosen = v;
          }
        }
        for (int q = 0; q < Bands; q++) env[q] += table[chosen][size_t(c) * Bands + q] - table[value[i]][size_t(c) * Bands + q];
        value[i] = chosen;
      }
    for (size_t i = 0; i < m.Fields.size(); i++)
      if (m.FieldChannel[i] == c) SetField(side, m.Fields[i].first, m.Fields[i].second, value[i]);
    // The gain left over after the envelope goes to the channel's gain fields. Each is set to the
    // value nearest its base level plus that gain.
    double gain;
    cost(env, gain);
    for (const VqfGainField& g : m.Gains)
      if (g.Channel == c) SetField(side, g.First, g.Width, NearestGain(g, g.Db[FieldValue(base, g.First, g.Width)] + gain));
  }
}

// A frame's codebook indices by coordinate descent over the learned contributions under
// the frame's measured shaping. `change` holds each index's choices as changes from its
// own value, coefficient by coefficient: the row of a coefficient holds every choice, so
// all choices are weighed in one sweep.
Frame ChooseIndices(const VqfEncoderModel& m, const std::vector<std::vector<float>>& change,
                    const VqfShaping& s, const std::vector<float>& target, const Frame& side) {
  std::vector<float> r, scale, error, residual(target.size());
  // With every index at its own value the change is zero, so the residual starts as the target
  // less the shaping's offset.
  for (size_t q = 0; q < target.size(); q++) residual[q] = target[q] - s.Offset[q];
  std::vector<int> values = m.Own;
  for (int pass = 0; pass < 2; pass++)
    for (size_t i = 0; i < m.At.size(); i++) {
      const auto& at = m.At[i];
      const size_t size = at.size(), choices = m.Part[i].size();
      const float* rows = change[i].data();
      r.resize(size);
      scale.resize(size);
      for (size_t j = 0; j < size; j++) {
        scale[j] = s.Scale[at[j]];
        // r adds back index i's present scaled change, so it holds what the other indices leave
        // for i to match.
        r[j] = residual[at[j]] + scale[j] * rows[j * choices + values[i]];
      }
      error.assign(choices, 0.0f);
      float* e = error.data();
      for (size_t j = 0; j < size; j++) {
        const float* row = rows + j * choices;
        const float rj = r[j], sj = scale[j];
        for (size_t v = 0; v < choices; v++) {
          float d = rj - sj * row[v];
          e[v] += d * d;
        }
      }
      values[i] = int(std::min_element(error.begin(), error.end()) - error.begin());
      for (size_t j = 0; j < size; j++) residual[at[j]] = r[j] - scale[j] * rows[j * choices + values[i]];
    }
  Frame frame = IndexFrame(m.Indices, values);
  std::copy(side.begin() + m.CodebookEnd, side.end(), frame.begin() + m.CodebookEnd);
  return frame;
}
}  // namespace

// Encodes stereo PCM (floats, full scale 1) into a VQF file. Frames are worked on in
// fixed pieces on every core; the pieces do not depend on the number of cores, so the
// file is the same on every machine with the same decoder.
std::string EncodeVqf(const VqfEncoderModel& m, const std::vector<std::vector<float>>& source, const std::string& title) {
  const VqfDecoderFacts& f = m.Facts;
  const int n = f.FrameSamples;
  const VqfMdct t = MakeMdct(n);
  Frame quiet = ProbeBaseFrame(f.FrameBits, f.LongWindowType);
  // Zeroing the PeakGains bits leaves the additive component out of each frame's starting side.
  for (int b : m.PeakGains) quiet[b] = 0;
  // Only source[0]'s length is read, so both channels must be at least that long. Three frames are
  // added past the end: 44100 samples at n 2048 give 21 + 3 = 24 frames, which fit in one piece.
  const long frames = long(source[0].size()) / n + 3;
  const int piece = 256;
  const int pieces = int((frames + piece - 1) / piece);
  std::vector<std::vector<float>> targets(frames);
  std::vector<Frame> sides(frames);
  ParallelFor(pieces, [&](int p) {
    for (long k = long(p) * piece; k < std::min(frames, long(p + 1) * piece); k++)
      ChooseSide(m, t, source, k, quiet, targets[k], sides[k]);
  });
  // A frame's shaping depends on its own side bits and the frame before's only, so each
  // piece is measured after the quiet frame, the pairs of frames following each other.
  std::vector<VqfShaping> shapings(frames);
  ParallelFor(pieces, [&](int p) {
    const long from = long(p) * piece, to = std::min(frames, from + piece);
    std::vector<Frame> own(sides.begin() + from, sides.begin() + to);
    // This stage needs every side from the first stage: piece p reads the last side of piece p -
    // 1, and the first piece follows quiet.
    std::vector<VqfShaping> measured = ShapingsAfter(m, t, from ? sides[from - 1] : quiet, own);
    std::move(measured.begin(), measured.end(), shapings.begin() + from);
  });
  // Built once and only read by the workers. Entry v of row j for index i is part v at j less the
  // own part at j.
  std::vector<std::vector<float>> change(m.At.size());
  for (size_t i = 0; i < m.At.size(); i++) {
    const auto& parts = m.Part[i];
    for (size_t j = 0; j < m.At[i].size(); j++)
      for (const auto& part : parts) change[i].push_back(part[j] - parts[m.Own[i]][j]);
  }
  std::vector<Frame> coded(frames);
  ParallelFor(pieces, [&](int p) {
    for (long k = long(p) * piece; k < std::min(frames, long(p + 1) * piece); k++)
      coded[k] = ChooseIndices(m, change, shapings[k], targets[k], sides[k]);
  });
  VqfBitWriter w;
  for (const Frame& frame : coded) PutBitArray(w, frame.data(), frame.size());
  return BuildVqfFile(f.Mode, title, w);
}

double MedianLogSpectralDistance(const std::vector<std::vector<float>>& source,
                                 const std::vector<std::vector<float>>& decoded, double silent) {
  // The window is 2048 samples whatever the mode. Source and decoded are compared at the same
  // offsets, so decoded must already line up with source.
  const int n = 2048;
  VqfMdct t = MakeMdct(n);
  std::vector<float> a(n), b(n);
  std::vector<double> distance;
  for (size_t c = 0; c < source.size() && c < decoded.size(); c++)
    for (size_t at = n; at + 2 * n <= source[c].size() && at + 2 * n <= decoded[c].size(); at += n) {
      ForwardMdct(t, &source[c][at], a.data());
      ForwardMdct(t, &decoded[c][at], b.data());
      std::vector<double> ea(Bands), eb(Bands);
      for (int q = 0; q < Bands; q++) {
        double x = 1e-12, y = 1e-12;
        for (int k = Edges[q]; k < Edges[q + 1]; k++) {
          x += double(a[k]) * a[k];
          y += double(b[k]) * b[k];
        }
        ea[q] = 10 * std::log10(x);
        eb[q] = 10 * std::log10(y);
      }
      double loudest = *std::max_element(ea.begin(), ea.end());
      // Windows whose loudest source band is below silent dB are skipped. Both spectra are clamped
      // to 60 dB under that band before the RMS dB difference is taken.
      if (loudest < silent) continue;
      double floor = loudest - 60, sum = 0;
      for (int q = 0; q < Bands; q++) sum += std::pow(std::max(ea[q], floor) - std::max(eb[q], floor), 2);
      distance.push_back(std::sqrt(sum / Bands));
    }
  // If no window was scored the result is 0. For an even count the upper of the two middle values
  // is returned: four distances give index 2.
  if (distance.empty()) return 0;
  std::sort(distance.begin(), distance.end());
  return distance[distance.size() / 2];
}
