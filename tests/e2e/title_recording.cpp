// Compares a recording of the game's sound (SDL's disk driver: 16-bit stereo at 44.1 kHz)
// with the first half minute of the title music, decoded by the installed decoder.
//   title_recording title TITLE.vqf RECORDING   the recording is the title music
//   title_recording other TITLE.vqf RECORDING   the recording holds sound, but not the title music
// Prints the best normalised correlation of two seconds of the recording with the title
// music and where it lies; exits 0 when the claim holds.
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_fft.h"

namespace {
const int Rate = 44100;

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<double> RecordingMono(const std::string& bytes) {
  std::vector<double> mono(bytes.size() / 4);
  for (size_t i = 0; i < mono.size(); i++) {
    int16_t l, r;
    std::memcpy(&l, &bytes[4 * i], 2);
    std::memcpy(&r, &bytes[4 * i + 2], 2);
    mono[i] = (l + r) / 65536.0;
  }
  return mono;
}

// The best correlation of `part` with `whole` at any lag, and that lag.
double BestCorrelation(const std::vector<double>& part, const std::vector<double>& whole, size_t& lag) {
  const size_t n = FftSize(whole.size() + part.size());
  std::vector<std::complex<double>> a(n), b(n);
  for (size_t i = 0; i < whole.size(); i++) a[i] = whole[i];
  for (size_t i = 0; i < part.size(); i++) b[i] = part[i];
  Fft(a);
  Fft(b);
  for (size_t i = 0; i < n; i++) a[i] *= std::conj(b[i]);
  Fft(a, true);
  double partEnergy = 0;
  for (double x : part) partEnergy += x * x;
  std::vector<double> prefix(whole.size() + 1, 0.0);
  for (size_t i = 0; i < whole.size(); i++) prefix[i + 1] = prefix[i] + whole[i] * whole[i];
  double best = 0;
  lag = 0;
  for (size_t k = 0; k + part.size() <= whole.size(); k++) {
    double energy = prefix[k + part.size()] - prefix[k];
    if (energy <= 0) continue;
    double c = a[k].real() / double(n) / std::sqrt(partEnergy * energy);
    if (c > best) {
      best = c;
      lag = k;
    }
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "title") && std::strcmp(argv[1], "other"))) {
    std::fprintf(stderr, "usage: title_recording title|other TITLE.vqf RECORDING\n");
    return 2;
  }
  const bool wantTitle = std::strcmp(argv[1], "title") == 0;
  VqfDecoded d = DecodeVqf(ReadAll(argv[2]));
  if (!d.Opened || d.Samples.size() != 2 || d.SampleRate != Rate) {
    std::fprintf(stderr, "%s does not decode as 44.1 kHz stereo\n", argv[2]);
    return 1;
  }
  std::vector<double> title(std::min(d.Samples[0].size(), size_t(30 * Rate)));
  for (size_t i = 0; i < title.size(); i++) title[i] = 0.5 * (d.Samples[0][i] + d.Samples[1][i]);
  std::vector<double> recording = RecordingMono(ReadAll(argv[3]));
  // Two seconds from the recording's second second: past the device's start.
  if (recording.size() < size_t(3 * Rate)) {
    std::fprintf(stderr, "%s holds %.1f s, too little to compare\n", argv[3], double(recording.size()) / Rate);
    return 1;
  }
  std::vector<double> part(recording.begin() + Rate, recording.begin() + 3 * Rate);
  double square = 0;
  for (double x : part) square += x * x;
  const double level = 10 * std::log10(square / double(part.size()) + 1e-30);
  size_t lag = 0;
  const double best = BestCorrelation(part, title, lag);
  std::printf("recording %.1f s at %.1f dB of full scale; best correlation with the title music %.3f, "
              "its part from %.2f s matching the music at %.2f s\n",
              double(recording.size()) / Rate, level, best, 1.0, double(lag) / Rate);
  if (level < -60) {
    std::printf("the recording is silent\n");
    return 1;
  }
  return wantTitle ? (best >= 0.9 ? 0 : 1) : (best < 0.5 ? 0 : 1);
}
