#include "twinvq/vqf_probe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_mdct.h"
#include "twinvq/vqf_parallel.h"

namespace {
using Frame = std::vector<uint8_t>;  // one bit a byte

// A frame of pseudo-random bits behind the given window type: every field holds some
// value, so a flip anywhere has something to change.
Frame BaseFrame(int bits, int windowType) {
  Frame f(bits);
  uint32_t x = 0x9E3779B9u;
  for (int i = 0; i < bits; i++) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    f[i] = uint8_t(x >> 31);
  }
  for (int i = 0; i < VqfWindowTypeBits; i++) f[i] = uint8_t((windowType >> (VqfWindowTypeBits - 1 - i)) & 1);
  return f;
}

VqfDecoded DecodeFrames(const VqfMode& mode, const std::vector<const Frame*>& frames) {
  VqfBitWriter w;
  for (const Frame* f : frames)
    PutBitArray(w, f->data(), f->size());
  return DecodeVqf(BuildVqfFile(mode, "", w));
}

double Energy(const float* x, size_t n) {
  double e = 0;
  for (size_t i = 0; i < n; i++) e += double(x[i]) * x[i];
  return e;
}

// The change between two decodes over [from, from + count) of every channel.
std::vector<std::vector<float>> Change(const VqfDecoded& a, const VqfDecoded& b, size_t from, size_t count) {
  std::vector<std::vector<float>> d(a.Samples.size(), std::vector<float>(count, 0.0f));
  for (size_t c = 0; c < a.Samples.size(); c++)
    for (size_t i = 0; i < count && from + i < a.Samples[c].size() && from + i < b.Samples[c].size(); i++)
      d[c][i] = b.Samples[c][from + i] - a.Samples[c][from + i];
  return d;
}

// Describes one frame's change (2N samples a channel, starting where its output starts).
void Describe(const VqfMdct& t, const std::vector<std::vector<float>>& change, VqfBitEffect& e) {
  int n = t.N;
  std::vector<float> coefficients(size_t(n) * change.size()), back(2 * n);
  double energy = 0, error = 0, largest = 0;
  for (size_t c = 0; c < change.size(); c++) {
    float* co = &coefficients[c * n];
    ForwardMdct(t, change[c].data(), co);
    InverseMdct(t, co, back.data());
    for (int i = 0; i < 2 * n; i++) {
      energy += double(change[c][i]) * change[c][i];
      error += double(change[c][i] - back[i]) * (change[c][i] - back[i]);
    }
    for (int k = 0; k < n; k++) largest = std::max(largest, double(std::fabs(co[k])));
  }
  e.Energy = energy;
  e.AgreementDb = energy <= 0 ? 0 : error <= 0 ? 200 : 10 * std::log10(energy / error);
  e.Coefficients.clear();
  for (size_t i = 0; i < coefficients.size(); i++)
    if (largest > 0 && std::fabs(coefficients[i]) > 1e-4 * largest) {
      e.Coefficients.push_back(int(i));
      e.Change.push_back(coefficients[i]);
    }
}

// Frames the decoder holds back: a change in frame `at` shows first in output frame
// at - delay.
int MeasureDelay(const VqfMode& mode, const Frame& base, int bits) {
  const int count = 10, at = 6;
  Frame changed = base;
  for (int b = VqfWindowTypeBits; b < bits; b += 7) changed[b] ^= 1;
  std::vector<const Frame*> a(count, &base), b(count, &base);
  b[at] = &changed;
  VqfDecoded da = DecodeFrames(mode, a), db = DecodeFrames(mode, b);
  if (da.Samples.empty() || db.Samples.empty()) return -1;
  size_t n = size_t(VqfFrameSamples(mode));
  for (size_t block = 0; block * n < da.Samples[0].size(); block++) {
    auto d = Change(da, db, block * n, n);
    double e = 0;
    for (auto& ch : d) e += Energy(ch.data(), n);
    if (e > 0) return at - int(block);
  }
  return -1;
}
}  // namespace

VqfDecoderFacts ProbeDecoder(const VqfMode& mode) {
  auto started = std::chrono::steady_clock::now();
  VqfDecoderFacts facts;
  facts.Mode = mode;
  facts.FrameBits = VqfFrameBits(mode);
  facts.FrameSamples = VqfFrameSamples(mode);
  const int bits = facts.FrameBits, n = facts.FrameSamples;
  VqfMdct t = MakeMdct(n);

  facts.DelayFrames = MeasureDelay(mode, BaseFrame(bits, 0), bits);

  // Each window type: does it decode, and is its output one long transform of the frame?
  double best = 0;
  for (int type = 0; type < (1 << VqfWindowTypeBits) && facts.DelayFrames >= 0; type++) {
    Frame base = BaseFrame(bits, type);
    const int count = 8, at = 4;
    std::vector<const Frame*> plain(count, &base);
    VqfDecoded reference = DecodeFrames(mode, plain);
    if (!reference.Opened || reference.Samples.empty() ||
        reference.Samples[0].size() != size_t(count - facts.DelayFrames) * n)
      continue;
    facts.AcceptedWindowTypes.push_back(type);
    std::vector<double> agreement;
    for (int b : {bits / 7, bits / 3, bits / 2, 2 * bits / 3}) {
      Frame changed = base;
      changed[b] ^= 1;
      std::vector<const Frame*> probe = plain;
      probe[at] = &changed;
      VqfDecoded d = DecodeFrames(mode, probe);
      VqfBitEffect e;
      Describe(t, Change(reference, d, size_t(at - facts.DelayFrames) * n, 2 * n), e);
      if (e.Energy > 0) agreement.push_back(e.AgreementDb);
    }
    std::sort(agreement.begin(), agreement.end());
    double worst = agreement.empty() ? 0 : agreement.front();
    facts.WindowTypeAgreementDb.push_back(worst);
    if (worst > best) {
      best = worst;
      facts.LongWindowType = type;
    }
  }
  // A long frame is reproduced by our transform to within rounding; anything less is not.
  if (best < 60) facts.LongWindowType = -1;

  facts.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return facts;
}

void MapFrameBits(VqfDecoderFacts& facts, int first, int last) {
  if (facts.LongWindowType < 0 || facts.DelayFrames < 0) return;
  auto started = std::chrono::steady_clock::now();
  const VqfMode& mode = facts.Mode;
  const int bits = facts.FrameBits, n = facts.FrameSamples;
  VqfMdct t = MakeMdct(n);
  first = std::max(first, VqfWindowTypeBits);
  last = std::min(last, bits);
  if (first >= last) return;
  // Probes in batches, each probe frame followed by three plain ones, so its own output
  // (two frames' worth) and what it leaves for the next frames are apart from the next
  // probe's.
  Frame base = BaseFrame(bits, facts.LongWindowType);
  const int spacing = 4, batch = 256, lead = facts.DelayFrames;
  const int batches = (last - first + batch - 1) / batch;
  auto frameCount = [&](int from) { return lead + (std::min(last, from + batch) - from) * spacing + spacing; };
  // The plain run of a full batch's length, which every full batch shares.
  VqfDecoded reference = DecodeFrames(mode, std::vector<const Frame*>(frameCount(first), &base));
  std::vector<std::vector<VqfBitEffect>> found(std::max(batches, 0));
  ParallelFor(batches, [&](int index) {
    const int from = first + index * batch, to = std::min(last, from + batch), count = frameCount(from);
    std::vector<const Frame*> plain(count, &base), probe = plain;
    std::vector<Frame> changed(to - from, base);
    for (int b = from; b < to; b++) {
      changed[b - from][b] ^= 1;
      probe[lead + (b - from) * spacing] = &changed[b - from];
    }
    VqfDecoded own;
    if (count != frameCount(first)) own = DecodeFrames(mode, plain);
    const VqfDecoded& before = count != frameCount(first) ? own : reference;
    VqfDecoded d = DecodeFrames(mode, probe);
    for (int b = from; b < to; b++) {
      size_t at = size_t(b - from) * spacing * n;
      VqfBitEffect e;
      e.Bit = b;
      Describe(t, Change(before, d, at, 2 * n), e);
      double after = 0;
      for (auto& ch : Change(before, d, at + 2 * n, size_t(spacing - 2) * n))
        after += Energy(ch.data(), ch.size());
      e.ReachesNextFrame = after > 1e-9 * std::max(e.Energy, 1e-30);
      found[index].push_back(std::move(e));
    }
  });
  for (auto& effects : found)
    for (VqfBitEffect& e : effects) facts.Bits.push_back(std::move(e));
  facts.Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool IsLocal(const VqfBitEffect& e) {
  return e.Energy > 0 && !e.ReachesNextFrame && int(e.Coefficients.size()) <= VqfLocalCoefficients;
}

int FindCodebookEnd(VqfDecoderFacts& facts) {
  MapFrameBits(facts, facts.FrameBits - facts.FrameBits / 10, facts.FrameBits);
  for (const VqfBitEffect& e : facts.Bits)
    if (!IsLocal(e)) return e.Bit;
  return 0;
}

// Coefficients two sets share, over those either has.
static double Overlap(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  size_t either = a.size() + b.size() - both.size();
  return either ? double(both.size()) / double(either) : 0;
}

std::vector<std::vector<int>> GroupIndexBits(const VqfDecoderFacts& facts) {
  std::vector<std::vector<int>> groups;
  const VqfBitEffect* leader = nullptr;
  int previous = -2;
  for (const VqfBitEffect& e : facts.Bits) {
    if (!IsLocal(e)) {
      leader = nullptr;
      continue;
    }
    if (!leader || e.Bit != previous + 1 || Overlap(leader->Coefficients, e.Coefficients) < 0.5) {
      groups.emplace_back();
      leader = &e;
    }
    groups.back().push_back(e.Bit);
    previous = e.Bit;
  }
  return groups;
}

double MedianLocalAgreementDb(const VqfDecoderFacts& facts) {
  std::vector<double> a;
  for (const VqfBitEffect& e : facts.Bits)
    if (e.Energy > 0 && !e.ReachesNextFrame) a.push_back(e.AgreementDb);
  if (a.empty()) return 0;
  std::nth_element(a.begin(), a.begin() + a.size() / 2, a.end());
  return a[a.size() / 2];
}

double SuperpositionAgreementDb(const VqfDecoderFacts& facts, const std::vector<int>& bits) {
  if (facts.LongWindowType < 0 || facts.DelayFrames < 0 || bits.empty()) return 0;
  const int n = facts.FrameSamples, lead = facts.DelayFrames, count = lead + 4;
  Frame base = BaseFrame(facts.FrameBits, facts.LongWindowType);
  std::vector<const Frame*> plain(count, &base);
  VqfDecoded reference = DecodeFrames(facts.Mode, plain);
  size_t at = 0;  // the probe frame's output starts the decode
  std::vector<std::vector<float>> predicted;
  Frame all = base;
  for (int b : bits) {
    Frame one = base;
    one[b] ^= 1;
    all[b] ^= 1;
    std::vector<const Frame*> probe = plain;
    probe[lead] = &one;
    auto change = Change(reference, DecodeFrames(facts.Mode, probe), at, 2 * n);
    if (predicted.empty()) predicted.assign(change.size(), std::vector<float>(2 * n, 0.0f));
    for (size_t c = 0; c < change.size(); c++)
      for (int i = 0; i < 2 * n; i++) predicted[c][i] += change[c][i];
  }
  std::vector<const Frame*> probe = plain;
  probe[lead] = &all;
  auto actual = Change(reference, DecodeFrames(facts.Mode, probe), at, 2 * n);
  double energy = 0, error = 0;
  for (size_t c = 0; c < actual.size() && c < predicted.size(); c++)
    for (int i = 0; i < 2 * n; i++) {
      energy += double(actual[c][i]) * actual[c][i];
      error += double(actual[c][i] - predicted[c][i]) * (actual[c][i] - predicted[c][i]);
    }
  if (energy <= 0) return 0;
  return error <= 0 ? 200 : 10 * std::log10(energy / error);
}

std::vector<uint8_t> ProbeBaseFrame(int bits, int windowType) { return BaseFrame(bits, windowType); }

VqfDecoded DecodeFrameRun(const VqfMode& mode, const std::vector<const std::vector<uint8_t>*>& frames) {
  return DecodeFrames(mode, frames);
}

std::vector<std::vector<int>> FindIndices(const VqfDecoderFacts& facts) {
  std::vector<std::vector<int>> indices;
  if (facts.LongWindowType < 0 || facts.DelayFrames < 0) return indices;
  // Neighbouring local bits, each pair to be decoded flipped together.
  std::vector<size_t> pairs;  // position in facts.Bits of the pair's first bit
  for (size_t i = 0; i + 1 < facts.Bits.size(); i++)
    if (IsLocal(facts.Bits[i]) && IsLocal(facts.Bits[i + 1]) && facts.Bits[i + 1].Bit == facts.Bits[i].Bit + 1)
      pairs.push_back(i);
  std::vector<bool> together(facts.Bits.size(), false);  // bit i and i + 1 share an index
  const int n = facts.FrameSamples, spacing = 2, batch = 512, lead = facts.DelayFrames;
  VqfMdct t = MakeMdct(n);
  Frame base = BaseFrame(facts.FrameBits, facts.LongWindowType);
  std::vector<Frame> changed;
  std::vector<float> coefficients(size_t(facts.Mode.Channels) * n);
  VqfDecoded reference;  // the plain run of the last batch's length: full batches share it
  int referenceCount = -1;
  for (size_t from = 0; from < pairs.size(); from += batch) {
    size_t to = std::min(pairs.size(), from + batch);
    int count = lead + int(to - from) * spacing + spacing;
    std::vector<const Frame*> plain(count, &base), probe = plain;
    changed.assign(to - from, base);
    for (size_t p = from; p < to; p++) {
      Frame& f = changed[p - from];
      f[facts.Bits[pairs[p]].Bit] ^= 1;
      f[facts.Bits[pairs[p] + 1].Bit] ^= 1;
      probe[lead + (p - from) * spacing] = &f;
    }
    if (count != referenceCount) {
      reference = DecodeFrames(facts.Mode, plain);
      referenceCount = count;
    }
    VqfDecoded d = DecodeFrames(facts.Mode, probe);
    for (size_t p = from; p < to; p++) {
      auto change = Change(reference, d, (p - from) * spacing * n, 2 * n);
      for (size_t c = 0; c < change.size(); c++) ForwardMdct(t, change[c].data(), &coefficients[c * n]);
      std::vector<float> predicted(coefficients.size(), 0.0f);
      for (size_t k : {pairs[p], pairs[p] + 1}) {
        const VqfBitEffect& e = facts.Bits[k];
        for (size_t j = 0; j < e.Coefficients.size(); j++) predicted[e.Coefficients[j]] += e.Change[j];
      }
      double energy = 0, error = 0;
      for (size_t i = 0; i < coefficients.size(); i++) {
        energy += double(coefficients[i]) * coefficients[i];
        error += double(coefficients[i] - predicted[i]) * (coefficients[i] - predicted[i]);
      }
      // Changes that add agree to rounding (about 100 dB); a third codeword does not.
      together[pairs[p]] = error > 1e-6 * energy;
    }
  }
  for (size_t i = 0; i < facts.Bits.size(); i++) {
    if (!IsLocal(facts.Bits[i])) continue;
    bool joins = i > 0 && together[i - 1] && !indices.empty();
    if (!joins) indices.emplace_back();
    indices.back().push_back(facts.Bits[i].Bit);
  }
  // A run of one or two bits is no codebook index of its own: the one in a long frame
  // (between whole-spectrum bits near its end) acts together with the index before it, so
  // its changes do not add. Such runs stay at the base frame's value.
  std::vector<std::vector<int>> kept;
  for (auto& run : indices)
    if (run.size() >= 3) kept.push_back(std::move(run));
  return kept;
}
