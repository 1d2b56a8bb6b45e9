/*
 * Measures how the side-information bits after the codebook indices act on a long frame, by
 * decoding crafted frames and comparing the coded coefficients of their output. CodedAt turns a
 * stretch of a decode back into MDCT coefficients per coded channel, and the flip decoders place
 * each flipped bit set in its own frame of a run so its output can be read at a fixed offset.
 * ClassifySideBits sorts bits into silent, additive, shaping and other; SplitShapingFields groups
 * shaping bits into fields; MeasureShaping(s) fit a side frame's per-coefficient offset and scale,
 * and ShapingAgreementDb checks that fit on other indices. All frames start from the probe's base
 * frame under facts.LongWindowType, with facts.DelayFrames locating each frame's output.
 */
#include "twinvq/vqf_side_info.h"

#include <algorithm>
#include <cmath>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_mdct.h"

namespace {
using Frame = std::vector<uint8_t>;
using Coefficients = std::vector<float>;

// The coded coefficients of the output frame that starts at sample `at` of a decode.
Coefficients CodedAt(const VqfMdct& t, const VqfDecoded& d, size_t at) {
  const int n = t.N, channels = int(d.Samples.size());
  Coefficients x(size_t(channels) * n, 0.0f);
  std::vector<float> segment(2 * n);
  for (int c = 0; c < channels; c++) {
    // Samples past the end of a channel read as zero, so a segment that runs off the decode still
    // gives N coefficients.
    for (int i = 0; i < 2 * n; i++) segment[i] = at + i < d.Samples[c].size() ? d.Samples[c][at + i] : 0.0f;
    ForwardMdct(t, segment.data(), &x[size_t(c) * n]);
  }
  // Converted after the transform, so index c * N + k of the result belongs to coded channel c,
  // not output channel c.
  ToCodedChannels(x, channels, n);
  return x;
}

double Energy(const Coefficients& a) {
  double e = 0;
  for (float v : a) e += double(v) * v;
  return e;
}

double AgreementDb(double energy, double error) {
  // Same convention as the probe's agreement: 0 dB for no signal, 200 dB for an exactly zero
  // error; energy 1 against error 0.01 gives 20 dB.
  if (energy <= 0) return 0;
  return error <= 0 ? 200 : 10 * std::log10(energy / error);
}

// Random codebook indices behind the base frame's side information.
Frame OtherIndices(const Frame& base, int codebookEnd, uint32_t seed) {
  Frame f = base;
  uint32_t x = seed;
  // Only bits from the window type up to codebookEnd are redrawn; the window type and the side
  // bits from codebookEnd on stay the base frame's.
  for (int b = VqfWindowTypeBits; b < codebookEnd; b++) {
    // A linear congruential step whose top bit is taken; a given seed gives the same frame on
    // every call.
    x = x * 1664525u + 1013904223u;
    f[b] = uint8_t(x >> 31);
  }
  return f;
}

// Every bit of [first, last) flipped in its own frame of a run of `frame`, four frames
// apart so each flip's output and the frame after it stand alone. Returns, for each bit,
// the coded coefficients of the flipped frame, the frame after and the one after that;
// and those of the plain run.
struct FlipDecodes {
  std::vector<Coefficients> Own, Next, Later;
  Coefficients Plain, PlainNext, PlainLater;
};

constexpr int Spacing = 4;

// Each set of bits flipped together in its own frame of a run of `frame`.
FlipDecodes DecodeFlipSets(const VqfDecoderFacts& facts, const Frame& frame, const std::vector<std::vector<int>>& sets) {
  // The trailing Spacing plain frames give the last set's Next and Later output frames plain
  // frames to decode behind them.
  const int n = facts.FrameSamples, lead = facts.DelayFrames, count = lead + int(sets.size()) * Spacing + Spacing;
  VqfMdct t = MakeMdct(n);
  std::vector<Frame> flipped(sets.size(), frame);
  std::vector<const Frame*> plain(count, &frame), run = plain;
  for (size_t i = 0; i < sets.size(); i++) {
    for (int b : sets[i]) flipped[i][b] ^= 1;
    // Frame lead + i * Spacing comes out, after the frames the decoder holds back, as output frame
    // i * Spacing, which the reads below rely on.
    run[lead + i * Spacing] = &flipped[i];
  }
  // The plain references are read at 0, n and 2n only; CodedAt pads with zeros should this shorter
  // decode fall short.
  VqfDecoded reference = DecodeFrameRun(facts.Mode, std::vector<const Frame*>(lead + 4, &frame));
  VqfDecoded d = DecodeFrameRun(facts.Mode, run);
  FlipDecodes out;
  out.Plain = CodedAt(t, reference, 0);
  out.PlainNext = CodedAt(t, reference, size_t(n));
  out.PlainLater = CodedAt(t, reference, size_t(2 * n));
  for (size_t i = 0; i < sets.size(); i++) {
    // A set's own output spans at to at + 2n; Next and Later shift one and two frames on, all
    // before the next set's output at (i + 1) * Spacing * n.
    size_t at = i * Spacing * n;
    out.Own.push_back(CodedAt(t, d, at));
    out.Next.push_back(CodedAt(t, d, at + n));
    out.Later.push_back(CodedAt(t, d, at + 2 * n));
  }
  return out;
}

FlipDecodes DecodeFlips(const VqfDecoderFacts& facts, const Frame& frame, int first, int last) {
  std::vector<std::vector<int>> sets;
  // Single-bit sets, so Own[i], Next[i] and Later[i] belong to bit first + i.
  for (int b = first; b < last; b++) sets.push_back({b});
  return DecodeFlipSets(facts, frame, sets);
}
}  // namespace

void ToCodedChannels(std::vector<float>& x, int channels, int n) {
  // Mono, or any count other than two, is left as decoded.
  if (channels != 2) return;
  for (int k = 0; k < n; k++) {
    float left = x[k], right = x[size_t(n) + k];
    // Mid and side at half scale: left 3 and right 1 give 2 and 1.
    x[k] = 0.5f * (left + right);
    x[size_t(n) + k] = 0.5f * (left - right);
  }
}

std::vector<VqfSideBit> ClassifySideBits(const VqfDecoderFacts& facts, int first, int last, int codebookEnd) {
  std::vector<VqfSideBit> out;
  if (facts.LongWindowType < 0 || facts.DelayFrames < 0) return out;
  // Bits before codebookEnd are codebook indices and are not classified here.
  first = std::max(first, codebookEnd);
  last = std::min(last, facts.FrameBits);
  if (first >= last) return out;
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  // Three other choices of codebook indices: two to measure each bit's scaling from, the
  // third to check it and the additive model on.
  Frame a = OtherIndices(base, codebookEnd, 1), b = OtherIndices(base, codebookEnd, 2),
        c = OtherIndices(base, codebookEnd, 3);
  // One flip run per index choice: db gives the bit's change under base, dc tests that change
  // under other indices, da and dbb fit the scaling.
  FlipDecodes db = DecodeFlips(facts, base, first, last), da = DecodeFlips(facts, a, first, last),
              dbb = DecodeFlips(facts, b, first, last), dc = DecodeFlips(facts, c, first, last);
  // A relative floor: changes below a trillionth of the plain frame's energy count as none, and
  // the 1e-30 keeps the floor above zero for a silent frame.
  const double floor = 1e-12 * std::max(Energy(db.Plain), 1e-30);
  for (int bit = first; bit < last; bit++) {
    const int i = bit - first;
    VqfSideBit s;
    s.Bit = bit;
    const size_t size = db.Plain.size();
    double own = 0, next = 0, later = 0, energyC = 0, additiveError = 0, scalingError = 0;
    for (size_t k = 0; k < size; k++) {
      double changeBase = double(db.Own[i][k]) - db.Plain[k], changeC = double(dc.Own[i][k]) - dc.Plain[k];
      own += changeBase * changeBase;
      next += std::pow(double(db.Next[i][k]) - db.PlainNext[k], 2);
      later += std::pow(double(db.Later[i][k]) - db.PlainLater[k], 2);
      energyC += changeC * changeC;
      // Additive means the flip changes the coefficients by the same amount whatever the indices
      // are.
      additiveError += (changeC - changeBase) * (changeC - changeBase);
      // Scaling of the codebook part: flipped(X) = flipped(base) + r * (X - base).
      double xa = double(da.Plain[k]) - db.Plain[k], xb = double(dbb.Plain[k]) - db.Plain[k];
      double ya = double(da.Own[i][k]) - db.Own[i][k], yb = double(dbb.Own[i][k]) - db.Own[i][k];
      // Least-squares r through the two index changes: xa 2, ya 1 and xb, yb 0 give r 0.5; a
      // coefficient no index choice moves keeps r at 1.
      double den = xa * xa + xb * xb, r = den > 0 ? (xa * ya + xb * yb) / den : 1;
      // The prediction for c is checked against what c actually decoded, so r is tested on indices
      // it was not fitted to.
      double predicted = db.Own[i][k] + r * (double(dc.Plain[k]) - db.Plain[k]);
      scalingError += std::pow(double(dc.Own[i][k]) - predicted, 2);
    }
    s.ShapesNextFrame = next > floor;
    s.ReachesLater = later > floor;
    // Silent only when the flip changes nothing under both base and c.
    if (own <= floor && energyC <= floor) {
      s.Kind = VqfSideKind::Silent;
    } else {
      s.AdditiveDb = AgreementDb(energyC, additiveError);
      s.ShapingDb = AgreementDb(energyC, scalingError);
      // Additive is tried first, so a bit that fits both models counts as additive; one that fits
      // neither is other.
      s.Kind = s.AdditiveDb > VqfSideAgreementDb   ? VqfSideKind::Additive
               : s.ShapingDb > VqfSideAgreementDb ? VqfSideKind::Shaping
                                                  : VqfSideKind::Other;
    }
    out.push_back(s);
  }
  return out;
}

// The coded coefficients of a steady run of `frame`.
static Coefficients SteadyCoded(const VqfDecoderFacts& facts, const VqfMdct& t, const Frame& frame) {
  // Every frame of the run is `frame`; its first output frame, read at 0, is what that frame
  // yields in a steady run.
  VqfDecoded d = DecodeFrameRun(facts.Mode, std::vector<const Frame*>(facts.DelayFrames + 3, &frame));
  return CodedAt(t, d, 0);
}

// `side`'s side bits behind the codebook bits of `indices`.
static Frame WithIndices(const Frame& side, const Frame& indices, int codebookEnd) {
  Frame f = side;
  // Bits [VqfWindowTypeBits, codebookEnd) come from `indices`, all others from `side`; both frames
  // must be at least codebookEnd bits long.
  std::copy(indices.begin() + VqfWindowTypeBits, indices.begin() + codebookEnd, f.begin() + VqfWindowTypeBits);
  return f;
}

// The coded coefficients of steady runs of each of `frames`, from one decode: each frame
// repeated as often as a steady run of it, one run after the other.
static std::vector<Coefficients> SteadyCodedMany(const VqfDecoderFacts& facts, const VqfMdct& t,
                                                 const std::vector<Frame>& frames) {
  const size_t run = size_t(facts.DelayFrames) + 3;
  std::vector<const Frame*> all;
  // Frames are held by pointer into `frames`, which must outlive the decode below.
  for (const Frame& f : frames) all.insert(all.end(), run, &f);
  std::vector<Coefficients> out;
  if (frames.empty()) return out;
  VqfDecoded d = DecodeFrameRun(facts.Mode, all);
  // Run k starts k * run frames in, so its output is read k * run * N samples in, the place
  // SteadyCoded reads for a single run.
  for (size_t k = 0; k < frames.size(); k++) out.push_back(CodedAt(t, d, k * run * t.N));
  return out;
}

std::vector<VqfShaping> MeasureShapings(const VqfDecoderFacts& facts, const std::vector<std::vector<uint8_t>>& sides,
                                        int codebookEnd) {
  VqfMdct t = MakeMdct(facts.FrameSamples);
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  // Seeds 11 and 12 give index choices other than the classifying ones (1 to 3); MeasureShaping
  // uses the same seeds, so both fits see the same indices.
  Frame a = OtherIndices(base, codebookEnd, 11), b = OtherIndices(base, codebookEnd, 12);
  std::vector<Coefficients> plain = SteadyCodedMany(facts, t, {base, a, b});
  std::vector<Coefficients> y[3];
  int which = 0;
  // y[0], y[1] and y[2] hold every side frame under base's, a's and b's indices, in the order of
  // `sides`.
  for (const Frame* indices : {&base, &a, &b}) {
    std::vector<Frame> frames;
    for (const Frame& side : sides) frames.push_back(WithIndices(side, *indices, codebookEnd));
    y[which++] = SteadyCodedMany(facts, t, frames);
  }
  std::vector<VqfShaping> out(sides.size());
  for (size_t i = 0; i < sides.size(); i++) {
    VqfShaping& s = out[i];
    // The offset is the side frame under base's indices, giving the model coded(side, X) = Offset
    // + Scale * (coded(base, X) - coded(base)).
    s.Offset = y[0][i];
    s.Scale.assign(plain[0].size(), 1.0f);
    for (size_t k = 0; k < plain[0].size(); k++) {
      double da = double(plain[1][k]) - plain[0][k], db = double(plain[2][k]) - plain[0][k];
      double ea = double(y[1][i][k]) - s.Offset[k], eb = double(y[2][i][k]) - s.Offset[k];
      double den = da * da + db * db;
      // Least-squares scale: index changes 2 and 0 with side changes 3 and 0 give 1.5; a
      // coefficient no index choice moves keeps 1.
      if (den > 0) s.Scale[k] = float((da * ea + db * eb) / den);
    }
  }
  return out;
}

VqfShaping MeasureShaping(const VqfDecoderFacts& facts, const std::vector<uint8_t>& side, int codebookEnd) {
  // Six SteadyCoded decodes for one side frame, where MeasureShapings handles any number of side
  // frames in four decodes.
  VqfMdct t = MakeMdct(facts.FrameSamples);
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  Frame a = OtherIndices(base, codebookEnd, 11), b = OtherIndices(base, codebookEnd, 12);
  Coefficients plain = SteadyCoded(facts, t, base), xa = SteadyCoded(facts, t, a), xb = SteadyCoded(facts, t, b);
  VqfShaping s;
  s.Offset = SteadyCoded(facts, t, WithIndices(side, base, codebookEnd));
  Coefficients ya = SteadyCoded(facts, t, WithIndices(side, a, codebookEnd)),
               yb = SteadyCoded(facts, t, WithIndices(side, b, codebookEnd));
  s.Scale.assign(plain.size(), 1.0f);
  for (size_t k = 0; k < plain.size(); k++) {
    double da = double(xa[k]) - plain[k], db = double(xb[k]) - plain[k];
    double ea = double(ya[k]) - s.Offset[k], eb = double(yb[k]) - s.Offset[k];
    double den = da * da + db * db;
    if (den > 0) s.Scale[k] = float((da * ea + db * eb) / den);
  }
  return s;
}

double ShapingAgreementDb(const VqfDecoderFacts& facts, const VqfShaping& shaping, const std::vector<uint8_t>& side,
                          int codebookEnd, uint32_t seed) {
  VqfMdct t = MakeMdct(facts.FrameSamples);
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  // A seed other than the fit's 11 and 12 tests the shaping on indices it was not measured with.
  Frame x = OtherIndices(base, codebookEnd, seed);
  Coefficients plain = SteadyCoded(facts, t, base), change = SteadyCoded(facts, t, x),
               actual = SteadyCoded(facts, t, WithIndices(side, x, codebookEnd));
  double energy = 0, error = 0;
  for (size_t k = 0; k < actual.size(); k++) {
    double predicted = shaping.Offset[k] + double(shaping.Scale[k]) * (double(change[k]) - plain[k]);
    // The energy is of the change from the offset, so the figure rates how well the scaled
    // codebook part is predicted.
    energy += std::pow(double(actual[k]) - shaping.Offset[k], 2);
    error += (actual[k] - predicted) * (actual[k] - predicted);
  }
  return AgreementDb(energy, error);
}

std::vector<VqfShapingField> SplitShapingFields(const VqfDecoderFacts& facts, const std::vector<VqfSideBit>& side,
                                                int codebookEnd) {
  std::vector<VqfShapingField> fields;
  std::vector<const VqfSideBit*> shaping;
  for (const VqfSideBit& b : side)
    if (b.Kind == VqfSideKind::Shaping) shaping.push_back(&b);
  // No shaping bits, no fields.
  if (shaping.empty()) return fields;
  // Each bit alone, and each bit with the next shaping bit.
  std::vector<std::vector<int>> sets;
  for (const VqfSideBit* b : shaping) sets.push_back({b->Bit});
  // Pair sets follow the single ones: the pair of shaping bits i - 1 and i sits at index
  // shaping.size() + i - 1, as used below.
  for (size_t i = 0; i + 1 < shaping.size(); i++) sets.push_back({shaping[i]->Bit, shaping[i + 1]->Bit});
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  Frame a = OtherIndices(base, codebookEnd, 31), b = OtherIndices(base, codebookEnd, 32);
  FlipDecodes db = DecodeFlipSets(facts, base, sets), da = DecodeFlipSets(facts, a, sets),
              dbb = DecodeFlipSets(facts, b, sets);
  // The scale of the codebook part under each set, in dB, against the plain frame's.
  auto logScale = [&](size_t i) {
    std::vector<double> l(db.Plain.size(), 0.0);
    for (size_t k = 0; k < l.size(); k++) {
      double xa = double(da.Plain[k]) - db.Plain[k], xb = double(dbb.Plain[k]) - db.Plain[k];
      double ya = double(da.Own[i][k]) - db.Own[i][k], yb = double(dbb.Own[i][k]) - db.Own[i][k];
      double den = xa * xa + xb * xb;
      // 20 log10 of the fitted scale's size; the 1e-30 keeps a zero scale finite, and a
      // coefficient no index moves stays at 0 dB.
      if (den > 0) l[k] = 20 * std::log10(std::fabs((xa * ya + xb * yb) / den) + 1e-30);
    }
    return l;
  };
  const int n = facts.FrameSamples, channels = facts.Mode.Channels;
  std::vector<std::vector<double>> single;
  for (size_t i = 0; i < shaping.size(); i++) single.push_back(logScale(i));
  // Picks the coded channel (mid or side for stereo) where a bit's scale moves most, by summed
  // squared dB.
  auto channelOf = [&](const std::vector<double>& l) {
    int best = 0;
    double most = -1;
    for (int c = 0; c < channels; c++) {
      double e = 0;
      for (int k = 0; k < n; k++) e += l[size_t(c) * n + k] * l[size_t(c) * n + k];
      if (e > most) {
        most = e;
        best = c;
      }
    }
    return best;
  };
  for (size_t i = 0; i < shaping.size(); i++) {
    const int channel = channelOf(single[i]);
    bool joins = false;
    if (i > 0 && !fields.empty()) {
      const VqfShapingField& last = fields.back();
      // A bit can only extend the last field when it directly follows it and acts on the same
      // channel and the same frames.
      if (last.First + last.Width == shaping[i]->Bit && last.Channel == channel &&
          last.ShapesNextFrame == shaping[i]->ShapesNextFrame) {
        // Bits of one field select a value together; their scales in dB do not add.
        std::vector<double> both = logScale(shaping.size() + i - 1);
        double energy = 0, error = 0;
        for (size_t k = 0; k < both.size(); k++) {
          double predicted = single[i - 1][k] + single[i][k];
          energy += both[k] * both[k];
          error += (both[k] - predicted) * (both[k] - predicted);
        }
        // Exact additivity (error 0) keeps the bits apart; an agreement below VqfFieldSplitDb
        // means the two bits select a value together.
        joins = energy > 0 && (error <= 0 ? false : 10 * std::log10(energy / error) < VqfFieldSplitDb);
      }
    }
    if (joins) {
      fields.back().Width++;
    } else {
      fields.push_back(VqfShapingField{shaping[i]->Bit, 1, channel, shaping[i]->ShapesNextFrame});
    }
  }
  return fields;
}

std::vector<VqfSideRun> SideRuns(const std::vector<VqfSideBit>& bits) {
  std::vector<VqfSideRun> runs;
  for (const VqfSideBit& b : bits) {
    // Bits must come in ascending order: a gap, another kind or another ShapesNextFrame starts a
    // new run; shaping 100 and 101 then additive 102 give [100, 102) and [102, 103).
    if (!runs.empty() && runs.back().End == b.Bit && runs.back().Kind == b.Kind &&
        runs.back().ShapesNextFrame == b.ShapesNextFrame) {
      runs.back().End++;
      continue;
    }
    runs.push_back(VqfSideRun{b.Bit, b.Bit + 1, b.Kind, b.ShapesNextFrame});
  }
  return runs;
}

const char* SideKindName(VqfSideKind kind) {
  switch (kind) {
    case VqfSideKind::Silent: return "silent";
    case VqfSideKind::Shaping: return "shaping";
    case VqfSideKind::Additive: return "additive";
    // Covers Other and any value outside the named kinds.
    default: return "other";
  }
}
