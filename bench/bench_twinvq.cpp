// What the installed TwinVQ decoder does with our bits, as the title-music encoder's
// probe measures it: delay, window types, the map of a long frame's bits, and how well
// the model (our transform, changes that add up, the learned index contributions)
// agrees with the decoder.
//   bench_twinvq [channels kbit-per-channel rate-code]   (default 2 48 44)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_encoder.h"
#include "twinvq/vqf_index_model.h"
#include "twinvq/vqf_mdct.h"
#include "twinvq/vqf_gain.h"
#include "twinvq/vqf_side_info.h"
#include <random>
#include <chrono>

// How far choosing codebook indices alone gets, with every other field left at the
// probe's base frame: a C major chord, 2 s, each frame's indices chosen by coordinate
// descent on the learned model. Prints the median log-spectral distance over 23
// Bark-like bands up to 10.7 kHz and the signal-to-noise ratio.
static void IndexOnlySearch(const VqfIndexModel& m) {
  const VqfDecoderFacts& f = m.Facts;
  const int n = f.FrameSamples, channels = f.Mode.Channels, length = 2 * 44100;
  VqfMdct t = MakeMdct(n);
  std::vector<uint8_t> base = ProbeBaseFrame(f.FrameBits, f.LongWindowType);
  std::vector<const std::vector<uint8_t>*> plain(8, &base);
  VqfDecoded steady = DecodeFrameRun(f.Mode, plain);
  std::vector<float> baseCoefficients(size_t(channels) * n);
  for (int c = 0; c < channels; c++) ForwardMdct(t, &steady.Samples[c][2 * n], &baseCoefficients[c * n]);
  std::vector<std::vector<float>> source(channels, std::vector<float>(length));
  for (int i = 0; i < length; i++) {
    double s = 0;
    for (double hz : {261.6, 329.6, 392.0}) s += 0.1 * std::sin(2 * M_PI * hz * i / 44100);
    for (int c = 0; c < channels; c++) source[c][i] = float(s);
  }
  std::vector<int> own;
  for (auto& bits : m.Indices) {
    int v = 0;
    for (int b : bits) v = (v << 1) | base[b];
    own.push_back(v);
  }
  int frames = length / n + 3;
  VqfBitWriter w;
  std::vector<float> segment(2 * n), residual(size_t(channels) * n);
  for (int k = 0; k < frames; k++) {
    for (int c = 0; c < channels; c++) {
      for (int i = 0; i < 2 * n; i++) {
        long s = long(k - f.DelayFrames) * n + i;
        segment[i] = s >= 0 && s < length ? source[c][s] : 0.0f;
      }
      ForwardMdct(t, segment.data(), &residual[c * n]);
    }
    for (size_t i = 0; i < residual.size(); i++) residual[i] -= baseCoefficients[i];
    std::vector<int> values = own;
    for (int pass = 0; pass < 3; pass++) {
      for (size_t i = 0; i < m.Indices.size(); i++) {
        const auto& at = m.Coefficients[i];
        const auto& table = m.Contribution[i];
        std::vector<float> r(at.size());
        for (size_t j = 0; j < at.size(); j++) r[j] = residual[at[j]] + table[values[i]][j];
        double best = 1e300;
        for (size_t v = 0; v < table.size(); v++) {
          double e = 0;
          for (size_t j = 0; j < at.size(); j++) e += (r[j] - table[v][j]) * (r[j] - table[v][j]);
          if (e < best) {
            best = e;
            values[i] = int(v);
          }
        }
        for (size_t j = 0; j < at.size(); j++) residual[at[j]] = r[j] - table[values[i]][j];
      }
    }
    for (uint8_t b : IndexFrame(m, values)) PutBits(w, b, 1);
  }
  VqfDecoded d = DecodeVqf(BuildVqfFile(f.Mode, "", w));
  double signal = 0, noise = 0;
  for (int c = 0; c < channels; c++)
    for (int i = 0; i < length && i < int(d.Samples[c].size()); i++) {
      signal += double(source[c][i]) * source[c][i];
      noise += std::pow(double(d.Samples[c][i]) - source[c][i], 2);
    }
  std::printf("indices alone, other fields at the base frame (chord, 2 s): median log-spectral distance "
              "%.1f dB, SNR %.1f dB\n", MedianLogSpectralDistance(source, d.Samples), 10 * std::log10(signal / noise));
}

// How far a library of measured side settings gets: `count` settings with random shaping
// bits (the additive bits at the base frame's), each measured as a steady run; every
// frame of the chord takes the setting whose decode of the base indices lies closest in
// band levels, then its indices by coordinate descent on the learned model, scaled by
// that setting. The frame before is taken to carry the same setting, which holds only
// while the choice stays.
static void LibrarySearch(const VqfIndexModel& m, int codebookEnd, int shapingEnd, int count) {
  const VqfDecoderFacts& f = m.Facts;
  const int n = f.FrameSamples, channels = f.Mode.Channels, length = 2 * 44100;
  if (channels != 2) return;
  VqfMdct t = MakeMdct(n);
  // Each index's contributions in the coded channels, on the coefficients it touches.
  std::vector<std::vector<int>> at(m.Indices.size());
  std::vector<std::vector<std::vector<float>>> table(m.Indices.size());
  std::vector<float> dense(size_t(2) * n);
  for (size_t i = 0; i < m.Indices.size(); i++) {
    for (int c : m.Coefficients[i]) {
      at[i].push_back(c % n);
      at[i].push_back(n + c % n);
    }
    std::sort(at[i].begin(), at[i].end());
    at[i].erase(std::unique(at[i].begin(), at[i].end()), at[i].end());
    for (const std::vector<float>& v : m.Contribution[i]) {
      std::fill(dense.begin(), dense.end(), 0.0f);
      for (size_t j = 0; j < m.Coefficients[i].size(); j++) dense[m.Coefficients[i][j]] = v[j];
      ToCodedChannels(dense, 2, n);
      std::vector<float> coded;
      for (int q : at[i]) coded.push_back(dense[q]);
      table[i].push_back(coded);
    }
  }
  std::vector<uint8_t> base = ProbeBaseFrame(f.FrameBits, f.LongWindowType);
  std::vector<int> own;
  for (auto& bits : m.Indices) {
    int v = 0;
    for (int b : bits) v = (v << 1) | base[b];
    own.push_back(v);
  }
  auto bandLevels = [&](const float* x) {
    std::vector<double> e;
    for (int from = 0; from < n; from = std::max(from + 4, from * 5 / 4)) {
      double s = 1e-12;
      for (int k = from; k < std::min(n, std::max(from + 4, from * 5 / 4)); k++) s += double(x[k]) * x[k];
      e.push_back(10 * std::log10(s));
    }
    return e;
  };
  auto started = std::chrono::steady_clock::now();
  std::mt19937 random(5);
  std::vector<std::vector<uint8_t>> settings;
  std::vector<VqfShaping> shapings;
  std::vector<std::vector<double>> levels;
  for (int j = 0; j < count; j++) {
    std::vector<uint8_t> s = base;
    for (int b = codebookEnd; b < shapingEnd; b++) s[b] = uint8_t(random() & 1);
    settings.push_back(s);
    shapings.push_back(MeasureShaping(f, s, codebookEnd));
    std::vector<double> e = bandLevels(shapings.back().Offset.data()), e1 = bandLevels(shapings.back().Offset.data() + n);
    e.insert(e.end(), e1.begin(), e1.end());
    levels.push_back(e);
  }
  double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<std::vector<float>> source(channels, std::vector<float>(length));
  for (int i = 0; i < length; i++) {
    double s = 0;
    for (double hz : {261.6, 329.6, 392.0}) s += 0.1 * std::sin(2 * M_PI * hz * i / 44100);
    source[0][i] = float(s);
    source[1][i] = float(0.8 * s);
  }
  VqfBitWriter w;
  std::vector<float> segment(2 * n), target(size_t(2) * n), residual(size_t(2) * n);
  for (int k = 0; k < length / n + 3; k++) {
    for (int c = 0; c < channels; c++) {
      for (int i = 0; i < 2 * n; i++) {
        long s = long(k - f.DelayFrames) * n + i;
        segment[i] = s >= 0 && s < length ? source[c][s] : 0.0f;
      }
      ForwardMdct(t, segment.data(), &target[size_t(c) * n]);
    }
    ToCodedChannels(target, 2, n);
    std::vector<double> want = bandLevels(target.data()), want1 = bandLevels(target.data() + n);
    want.insert(want.end(), want1.begin(), want1.end());
    int chosen = 0;
    double closest = 1e300;
    for (int j = 0; j < count; j++) {
      double d = 0;
      for (size_t q = 0; q < want.size(); q++) d += std::pow(levels[j][q] - want[q], 2);
      if (d < closest) {
        closest = d;
        chosen = j;
      }
    }
    const VqfShaping& s = shapings[chosen];
    for (size_t q = 0; q < target.size(); q++) residual[q] = target[q] - s.Offset[q];
    std::vector<int> values = own;
    for (int pass = 0; pass < 2; pass++)
      for (size_t i = 0; i < m.Indices.size(); i++) {
        std::vector<float> r(at[i].size());
        auto part = [&](int v, size_t j) { return s.Scale[at[i][j]] * (table[i][v][j] - table[i][own[i]][j]); };
        for (size_t j = 0; j < at[i].size(); j++) r[j] = residual[at[i][j]] + part(values[i], j);
        double best = 1e300;
        for (int v = 0; v < int(table[i].size()); v++) {
          double e = 0;
          for (size_t j = 0; j < at[i].size(); j++) e += std::pow(r[j] - part(v, j), 2);
          if (e < best) {
            best = e;
            values[i] = v;
          }
        }
        for (size_t j = 0; j < at[i].size(); j++) residual[at[i][j]] = r[j] - part(values[i], j);
      }
    std::vector<uint8_t> frame = IndexFrame(m, values);
    std::copy(settings[chosen].begin() + codebookEnd, settings[chosen].end(), frame.begin() + codebookEnd);
    for (uint8_t b : frame) PutBits(w, b, 1);
  }
  VqfDecoded d = DecodeVqf(BuildVqfFile(f.Mode, "", w));
  std::printf("library of %d measured side settings (%.2f s), chosen per frame by band levels, indices by the "
              "scaled model (chord, 2 s): median log-spectral distance %.1f dB\n",
              count, measured, MedianLogSpectralDistance(source, d.Samples));
}

static char ClassOf(const VqfBitEffect& e) {
  if (e.Energy <= 0) return '-';            // no audible effect on this base frame
  if (e.ReachesNextFrame) return 'H';       // carried into the next frame
  return IsLocal(e) ? 'L' : 'S';            // a few coefficients / the whole spectrum
}

int main(int argc, char** argv) {
  VqfMode mode;
  if (argc == 4) mode = VqfMode{std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
  VqfDecoderFacts facts = ProbeDecoder(mode);
  std::printf("mode: %d channels, %d kbit/s a channel, %d Hz; %d bits and %d samples a frame\n",
              mode.Channels, mode.KbitPerChannel, VqfSampleRate(mode), facts.FrameBits, facts.FrameSamples);
  std::printf("decoder delay: %d frames; probe of delay and window types %.2f s\n", facts.DelayFrames,
              facts.Seconds);
  for (size_t i = 0; i < facts.AcceptedWindowTypes.size(); i++)
    std::printf("window type %2d: decodes; as one long transform %.1f dB\n", facts.AcceptedWindowTypes[i],
                facts.WindowTypeAgreementDb[i]);
  if (facts.LongWindowType < 0) {
    std::printf("no window type decodes as one long transform\n");
    return 1;
  }
  std::printf("long window type: %d\n", facts.LongWindowType);
  double before = facts.Seconds;
  MapFrameBits(facts, 0, facts.FrameBits);
  std::printf("bit map of a long frame: %.2f s\n", facts.Seconds - before);
  char run = 0;
  int start = 0, last = 0;
  std::map<char, int> counts;
  for (const VqfBitEffect& e : facts.Bits) {
    char c = ClassOf(e);
    counts[c]++;
    if (c != run) {
      if (run) std::printf("  bits %4d-%4d %c\n", start, last, run);
      run = c;
      start = e.Bit;
    }
    last = e.Bit;
  }
  if (run) std::printf("  bits %4d-%4d %c\n", start, last, run);
  std::printf("local (L) %d, whole spectrum (S) %d, into next frame (H) %d, no effect (-) %d\n",
              counts['L'], counts['S'], counts['H'], counts['-']);
  auto groups = GroupIndexBits(facts);
  std::map<size_t, int> sizes;
  for (auto& g : groups) sizes[g.size()]++;
  std::printf("codebook index groups: %zu;", groups.size());
  for (auto& s : sizes) std::printf(" %zu bits x %d", s.first, s.second);
  std::printf("\n");
  std::printf("transform agreement, median over local and side bits: %.1f dB\n", MedianLocalAgreementDb(facts));
  if (groups.size() > 40) {
    std::vector<int> spread;
    for (size_t g = 0; g < groups.size(); g += groups.size() / 8) spread.push_back(groups[g][groups[g].size() / 2]);
    std::printf("superposition of %zu flips in different groups: %.1f dB\n", spread.size(),
                SuperpositionAgreementDb(facts, spread));
    std::vector<int> same(groups[3].begin(), groups[3].begin() + 3);
    std::printf("superposition of 3 flips in one group: %.1f dB (bits of one index do not add)\n",
                SuperpositionAgreementDb(facts, same));
  }
  auto indices = FindIndices(facts);
  std::map<size_t, int> widths;
  for (auto& i : indices) widths[i.size()]++;
  std::printf("codebook indices: %zu;", indices.size());
  for (auto& w : widths) std::printf(" %zu bits x %d", w.first, w.second);
  std::printf("\n");
  VqfIndexModel model = LearnIndexModel(facts, indices);
  std::printf("index model learned from %d probe frames in %.2f s\n", model.ProbeFrames, model.Seconds);
  std::mt19937 random(11);
  for (int r = 0; r < 5; r++) {
    std::vector<int> values;
    for (auto& bits : model.Indices) values.push_back(int(random() % (1u << bits.size())));
    std::printf("frame of random indices: model and decoder agree to %.1f dB\n", IndexModelAgreementDb(model, values));
  }
  IndexOnlySearch(model);

  // The side information after the codebook indices.
  int codebookEnd = facts.FrameBits;
  for (const VqfBitEffect& e : facts.Bits)
    if (e.Bit > facts.FrameBits / 2 && !IsLocal(e)) {
      codebookEnd = e.Bit;
      break;
    }
  auto started = std::chrono::steady_clock::now();
  std::vector<VqfSideBit> side = ClassifySideBits(facts, codebookEnd, facts.FrameBits, codebookEnd);
  std::printf("side information from bit %d, classified in %.2f s (sum and difference channels):\n", codebookEnd,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  int shapingEnd = codebookEnd;
  for (const VqfSideRun& r : SideRuns(side)) {
    double worst = 1e9;
    for (const VqfSideBit& b : side)
      if (b.Bit >= r.First && b.Bit < r.End)
        worst = std::min(worst, r.Kind == VqfSideKind::Additive ? b.AdditiveDb : b.ShapingDb);
    std::printf("  bits %4d-%4d %s", r.First, r.End - 1, SideKindName(r.Kind));
    if (r.ShapesNextFrame) std::printf(", also the next frame");
    if (r.Kind != VqfSideKind::Silent) std::printf(", model agrees to %.1f dB at worst", worst);
    std::printf("\n");
    if (r.Kind == VqfSideKind::Shaping || r.Kind == VqfSideKind::Silent) shapingEnd = std::max(shapingEnd, r.End);
  }
  started = std::chrono::steady_clock::now();
  std::vector<VqfShapingField> fields = SplitShapingFields(facts, side, codebookEnd);
  std::printf("shaping fields (%.2f s):", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  for (const VqfShapingField& f : fields)
    std::printf(" %d+%d%s%s", f.First, f.Width, f.Channel ? "d" : "s", f.ShapesNextFrame ? "p" : "");
  std::printf("\n  (s sum, d difference channel, p predicted into the next frame)\n");
  for (double share : {0.1, 0.5}) {
    std::vector<uint8_t> s = ProbeBaseFrame(facts.FrameBits, facts.LongWindowType);
    for (int b = codebookEnd; b < facts.FrameBits; b++)
      if (random() % 100 < share * 100) s[b] ^= 1;
    VqfShaping shaping = MeasureShaping(facts, s, codebookEnd);
    std::printf("side setting with %.0f %% of its bits changed: shaping model and decoder agree to %.1f dB\n",
                share * 100, ShapingAgreementDb(facts, shaping, s, codebookEnd, 3));
  }
  started = std::chrono::steady_clock::now();
  std::vector<VqfGainField> gains = MeasureGainFields(facts, side, codebookEnd);
  std::printf("gain fields measured in %.2f s:\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  for (const VqfGainField& g : gains)
    std::printf("  bits %4d-%4d scale the %s channel from %.1f to %.1f dB, one scale a channel to %.1f dB\n", g.First,
                g.First + g.Width - 1, g.Channel == 0 ? "sum" : "difference", g.Db.front(), g.Db.back(),
                g.WorstAgreementDb);
  LibrarySearch(model, codebookEnd, shapingEnd, 128);
  return 0;
}
