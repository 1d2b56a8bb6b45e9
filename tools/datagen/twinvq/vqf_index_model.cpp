/*
 * Splits and learns the codebook indices of a long frame against the installed decoder.
 * SplitIndices moves each group's bits that add up with its first bit into a second index.
 * LearnIndexModel decodes every value of every index and stores its coefficient change, probing
 * indices that share no coefficient in the same runs to save decodes. PredictChange sums the
 * stored parts for any choice of values, and IndexModelAgreementDb compares such a prediction with
 * a real decode.
 */
#include "twinvq/vqf_index_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_mdct.h"

using Frame = std::vector<uint8_t>;

std::vector<std::vector<int>> SplitIndices(const VqfDecoderFacts& facts, const std::vector<std::vector<int>>& groups) {
  std::vector<std::vector<int>> indices;
  for (const std::vector<int>& g : groups) {
    // Bits that do not add up with the group's first bit belong to its index.
    std::vector<int> first = {g[0]}, rest;
    for (size_t i = 1; i < g.size(); i++) {
      // Above 60 dB, the pair acts as the sum of each bit alone, so g[i] is independent of g[0]
      // and moves to the second index. The rest is not split again.
      if (SuperpositionAgreementDb(facts, {g[0], g[i]}) > 60)
        rest.push_back(g[i]);
      else
        first.push_back(g[i]);
    }
    indices.push_back(first);
    if (!rest.empty()) indices.push_back(rest);
  }
  return indices;
}

static void SetIndex(Frame& f, const std::vector<int>& bits, int value) {
  int n = int(bits.size());
  // Writes the value highest bit first; bits {4, 9} with value 2 become 1 and 0.
  for (int k = 0; k < n; k++) f[bits[k]] = uint8_t((value >> (n - 1 - k)) & 1);
}

// The frame's own output (2N samples a channel from `at`) as transform coefficients.
static std::vector<float> ChangeCoefficients(const VqfMdct& t, const VqfDecoded& reference, const VqfDecoded& d,
                                             size_t at) {
  int n = t.N;
  std::vector<float> out(reference.Samples.size() * n), change(2 * n);
  for (size_t c = 0; c < reference.Samples.size(); c++) {
    // Samples past either decode's end count as no change. Each channel's 2N-sample difference
    // goes through the forward transform into N coefficients at channel * N.
    for (int i = 0; i < 2 * n; i++) {
      size_t s = at + i;
      change[i] = s < d.Samples[c].size() && s < reference.Samples[c].size()
                      ? d.Samples[c][s] - reference.Samples[c][s] : 0.0f;
    }
    ForwardMdct(t, change.data(), &out[c * n]);
  }
  return out;
}

VqfIndexModel LearnIndexModel(const VqfDecoderFacts& facts, const std::vector<std::vector<int>>& indices) {
  auto started = std::chrono::steady_clock::now();
  VqfIndexModel m;
  m.Facts = facts;
  m.Indices = indices;
  const int n = facts.FrameSamples;
  for (const std::vector<int>& bits : indices) {
    std::set<int> touched;
    for (const VqfBitEffect& e : facts.Bits)
      if (std::find(bits.begin(), bits.end(), e.Bit) != bits.end()) touched.insert(e.Coefficients.begin(), e.Coefficients.end());
    m.Coefficients.emplace_back(touched.begin(), touched.end());
    m.Contribution.emplace_back(size_t(1) << bits.size(), std::vector<float>(touched.size(), 0.0f));
  }
  // Indices that touch no coefficient in common are probed in the same frames.
  std::vector<std::vector<int>> layers;
  std::vector<std::set<int>> used;
  // Indices are placed first-fit, each into the first layer whose coefficients it does not share.
  // For example, indices on {1,2}, {3} and {2,5} land in layers 0, 0 and 1.
  for (size_t i = 0; i < indices.size(); i++) {
    size_t l = 0;
    for (; l < layers.size(); l++) {
      bool clash = false;
      for (int c : m.Coefficients[i]) clash = clash || used[l].count(c);
      if (!clash) break;
    }
    if (l == layers.size()) {
      layers.emplace_back();
      used.emplace_back();
    }
    layers[l].push_back(int(i));
    used[l].insert(m.Coefficients[i].begin(), m.Coefficients[i].end());
  }

  VqfMdct t = MakeMdct(n);
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
  const int lead = facts.DelayFrames, spacing = 2;  // indices leave nothing for the next frame
  for (const std::vector<int>& layer : layers) {
    int values = 0;
    for (int i : layer) values = std::max(values, 1 << int(indices[i].size()));
    std::vector<Frame> probes(values, base);
    // Probes sit every second frame after the lead, with a trailing pair, so each probe's
    // 2N-sample window ends where the next begins. The layer's widest index sets how many probes
    // it needs.
    int count = lead + values * spacing + spacing;
    std::vector<const Frame*> plain(count, &base), run = plain;
    for (int v = 0; v < values; v++) {
      for (int i : layer)
        if (v < (1 << int(indices[i].size()))) SetIndex(probes[v], indices[i], v);
      run[lead + v * spacing] = &probes[v];
    }
    VqfDecoded reference = DecodeFrameRun(facts.Mode, plain), d = DecodeFrameRun(facts.Mode, run);
    m.ProbeFrames += count;
    for (int v = 0; v < values; v++) {
      std::vector<float> change = ChangeCoefficients(t, reference, d, size_t(v) * spacing * n);
      for (int i : layer) {
        if (v >= (1 << int(indices[i].size()))) continue;
        for (size_t j = 0; j < m.Coefficients[i].size(); j++)
          m.Contribution[i][v][j] = change[m.Coefficients[i][j]];
      }
    }
  }
  m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return m;
}

std::vector<uint8_t> IndexFrame(const VqfIndexModel& model, const std::vector<int>& values) {
  Frame f = ProbeBaseFrame(model.Facts.FrameBits, model.Facts.LongWindowType);
  // Indices without a value, and values without an index, are ignored.
  for (size_t i = 0; i < model.Indices.size() && i < values.size(); i++) SetIndex(f, model.Indices[i], values[i]);
  return f;
}

std::vector<float> PredictChange(const VqfIndexModel& model, const std::vector<int>& values) {
  const int n = model.Facts.FrameSamples;
  std::vector<float> x(size_t(model.Facts.Mode.Channels) * n, 0.0f);
  for (size_t i = 0; i < model.Indices.size() && i < values.size(); i++)
    for (size_t j = 0; j < model.Coefficients[i].size(); j++)
      x[model.Coefficients[i][j]] += model.Contribution[i][values[i]][j];
  return x;
}

double IndexModelAgreementDb(const VqfIndexModel& model, const std::vector<int>& values) {
  const VqfDecoderFacts& facts = model.Facts;
  const int n = facts.FrameSamples, lead = facts.DelayFrames;
  Frame base = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType), frame = IndexFrame(model, values);
  // The tested frame follows the lead, so its 2N output samples start at sample 0 of each channel.
  std::vector<const Frame*> plain(lead + 3, &base), run = plain;
  run[lead] = &frame;
  VqfDecoded reference = DecodeFrameRun(facts.Mode, plain), d = DecodeFrameRun(facts.Mode, run);
  VqfMdct t = MakeMdct(n);
  std::vector<float> predicted = PredictChange(model, values), back(2 * n);
  double energy = 0, error = 0;
  for (size_t c = 0; c < reference.Samples.size(); c++) {
    InverseMdct(t, &predicted[c * n], back.data());
    for (int i = 0; i < 2 * n; i++) {
      double actual = double(d.Samples[c][i]) - reference.Samples[c][i];
      energy += actual * actual;
      error += (actual - back[i]) * (actual - back[i]);
    }
  }
  // Energy 100 times the error gives 20 dB.
  if (energy <= 0) return 0;
  return error <= 0 ? 200 : 10 * std::log10(energy / error);
}
