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
#include "twinvq/vqf_index_model.h"
#include "twinvq/vqf_mdct.h"
#include <random>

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
  const int edges[] = {0, 4, 8, 12, 16, 20, 25, 30, 37, 44, 53, 63, 75, 90, 108, 130, 160, 200, 250, 320, 420, 550, 740, 1000};
  std::vector<float> a(n), b(n);
  std::vector<double> distance;
  for (int k = 1; (k + 2) * n <= length; k++) {
    for (int c = 0; c < channels; c++) {
      ForwardMdct(t, &source[c][size_t(k) * n], a.data());
      ForwardMdct(t, &d.Samples[c][size_t(k) * n], b.data());
      double sum = 0;
      for (int e = 0; e + 1 < int(std::size(edges)); e++) {
        double ea = 1e-12, eb = 1e-12;
        for (int q = edges[e]; q < edges[e + 1]; q++) {
          ea += double(a[q]) * a[q];
          eb += double(b[q]) * b[q];
        }
        sum += std::pow(10 * std::log10(eb / ea), 2);
      }
      distance.push_back(std::sqrt(sum / (std::size(edges) - 1)));
    }
  }
  std::sort(distance.begin(), distance.end());
  double signal = 0, noise = 0;
  for (int c = 0; c < channels; c++)
    for (int i = 0; i < length && i < int(d.Samples[c].size()); i++) {
      signal += double(source[c][i]) * source[c][i];
      noise += std::pow(double(d.Samples[c][i]) - source[c][i], 2);
    }
  std::printf("indices alone, other fields at the base frame (chord, 2 s): median log-spectral distance "
              "%.1f dB, SNR %.1f dB\n", distance[distance.size() / 2], 10 * std::log10(signal / noise));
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
  return 0;
}
