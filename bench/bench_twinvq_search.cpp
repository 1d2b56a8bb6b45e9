// How far our TwinVQ encoder (tools/datagen/twinvq/vqf_encoder.h) gets on short test
// signals: the median log-spectral distance of the round trip through the installed
// decoder for a chord, a sweep, a drum hit and a melody, the decoded peak of silence, and the
// encoding speed as a multiple of real time.
//   bench_twinvq_search
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_encoder.h"

static double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

int main() {
  VqfEncoderModel m = LearnVqfEncoder();
  std::printf("model learned in %.1f s: %zu indices, %zu envelope fields, %zu gain fields, %zu peak bits\n", m.Seconds,
              m.Indices.Indices.size(), m.Fields.size(), m.Gains.size(), m.PeakGains.size());
  const int rate = 44100, length = 2 * rate;
  const char* names[] = {"chord C-E-G", "sweep 100 Hz to 4 kHz", "drum hit every 0.5 s", "silence",
                         "melody of four 0.5 s notes with overtones over a bass"};
  const double melody[] = {440.0, 523.3, 392.0, 659.3};
  for (int signal = 0; signal < 5; signal++) {
    std::vector<std::vector<float>> source(2, std::vector<float>(length));
    uint32_t noise = 1;
    for (int i = 0; i < length; i++) {
      double s = 0, time = double(i) / rate;
      if (signal == 0) {
        for (double hz : {261.6, 329.6, 392.0}) s += 0.1 * std::sin(2 * M_PI * hz * time);
      } else if (signal == 1) {
        s = 0.2 * std::sin(2 * M_PI * (100 * time + (4000.0 - 100) / 4 * time * time));
      } else if (signal == 2) {
        double since = std::fmod(time, 0.5);
        noise = noise * 1664525u + 1013904223u;
        s = std::exp(-since * 30) * (0.3 * std::sin(2 * M_PI * 60 * since) + 0.1 * (double(noise >> 8) / (1 << 24) - 0.5));
      } else if (signal == 4) {
        double hz = melody[std::min(3, int(time / 0.5))];
        for (int h = 1; h <= 3; h++) s += 0.2 / h * std::sin(2 * M_PI * hz * h * time);
        s += 0.05 * std::sin(2 * M_PI * 110 * time);
      }
      source[0][i] = float(s);
      source[1][i] = float(0.8 * s);
    }
    double begun = Now();
    std::string file = EncodeVqf(m, source, "");
    double seconds = Now() - begun;
    VqfDecoded d = DecodeVqf(file);
    double peak = 0;
    for (const auto& channel : d.Samples)
      for (float v : channel) peak = std::max(peak, double(std::fabs(v)));
    if (signal == 3) {
      std::printf("%s, 2 s: decoded peak %.2g (full scale 1); encoding %.1fx real time\n", names[signal], peak, 2.0 / seconds);
      continue;
    }
    std::printf("%s, 2 s: median log-spectral distance %.1f dB; encoding %.1fx real time\n", names[signal],
                MedianLogSpectralDistance(source, d.Samples), 2.0 / seconds);
  }
  return 0;
}
