// What the installed TwinVQ decoder does with our bits, as the title-music encoder's
// probe measures it: delay, window types, the map of a long frame's bits, and how well
// the model (our transform, changes that add up, the learned index contributions)
// agrees with the decoder.
//   bench_twinvq [channels kbit-per-channel rate-code]   (default 2 48 44)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "twinvq/vqf_index_model.h"
#include <random>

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
  return 0;
}
