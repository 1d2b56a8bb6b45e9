#include "title_quality.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "twinvq/vqf_encoder.h"
#include "twinvq/vqf_fft.h"

namespace {
const double Rate = 44100;

// Power spectrum of `count` samples under a Hann window, zero-padded to `size`.
std::vector<double> PowerSpectrum(const float* x, int count, size_t size) {
  std::vector<std::complex<double>> a(size);
  for (int i = 0; i < count && size_t(i) < size; i++)
    a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / count));
  Fft(a);
  std::vector<double> p(size / 2);
  for (size_t k = 0; k < p.size(); k++) p[k] = std::norm(a[k]);
  return p;
}

std::vector<float> Mono(const std::vector<std::vector<float>>& s) {
  std::vector<float> m(s[0].size());
  for (size_t i = 0; i < m.size(); i++) m[i] = 0.5f * (s[0][i] + (s.size() > 1 ? s[1][i] : s[0][i]));
  return m;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Spectral flatness (geometric over arithmetic mean of the power) within each Bark-like
// band, averaged over the bands: near 0.56 for noise, low for tones. Within a band, power
// below the band's peak minus 60 dB counts at that floor, so a band the codec leaves
// empty does not count as tonal. `p` holds the bins of a 4096-point spectrum.
double Flatness(const std::vector<double>& p) {
  double total = 0;
  for (int b = 0; b < VqfBands; b++) {
    const int from = std::max(1, VqfBandEdges[b]), to = VqfBandEdges[b + 1];
    const double floor = *std::max_element(p.begin() + from, p.begin() + to) * 1e-6 + 1e-30;
    double logs = 0, sum = 0;
    for (int k = from; k < to; k++) {
      double x = std::max(p[k], floor);
      logs += std::log(x);
      sum += x;
    }
    total += std::exp(logs / (to - from)) / (sum / (to - from));
  }
  return total / VqfBands;
}
}  // namespace

int DominantPitch(const float* samples, int count, int low, int high) {
  const size_t size = 16384;  // 2.7 Hz a bin
  std::vector<double> p = PowerSpectrum(samples, std::min<int>(count, int(size)), size);
  auto band = [&](double hz) {  // energy within a quarter tone of hz
    size_t a = size_t(hz * std::pow(2.0, -1 / 24.0) / Rate * size), b = size_t(hz * std::pow(2.0, 1 / 24.0) / Rate * size);
    double e = 0;
    for (size_t k = a; k <= b && k < p.size(); k++) e += p[k];
    return e;
  };
  int best = low;
  double bestScore = -1;
  for (int midi = low; midi <= high; midi++) {
    double hz = 440 * std::pow(2.0, (midi - 69) / 12.0), score = 0;
    for (int h = 1; h <= 3; h++) score += std::log(band(hz * h) + 1e-9);
    if (score > bestScore) {
      bestScore = score;
      best = midi;
    }
  }
  return best;
}

TitleQuality MeasureTitleQuality(const std::vector<std::vector<float>>& source,
                                 const std::vector<std::vector<float>>& decoded,
                                 const std::vector<XmNoteSpan>& lead) {
  TitleQuality q;
  q.MedianDistanceDb = MedianLogSpectralDistance(source, decoded);
  const std::vector<float> a = Mono(source), b = Mono(decoded);
  const size_t length = std::min(a.size(), b.size());
  for (const XmNoteSpan& n : lead) {
    // The note after its attack, at most 0.4 s of it; notes under 80 ms are not judged.
    size_t from = size_t((n.Start + 0.02) * Rate), to = std::min(length, size_t(std::min(n.End, n.Start + 0.42) * Rate));
    if (to < from + size_t(0.08 * Rate)) continue;
    int count = int(to - from);
    int wanted = DominantPitch(&a[from], count, n.Midi - 12, n.Midi + 12);
    int heard = DominantPitch(&b[from], count, n.Midi - 12, n.Midi + 12);
    q.Notes++;
    if (heard == wanted) q.NotesKept++;
    if (wanted == n.Midi) q.NotesOnLead++;
  }
  std::vector<double> sf, df;
  const int frame = 4096;
  for (size_t at = 0; at + frame <= length; at += frame) {
    double square = 0;
    for (int i = 0; i < frame; i++) square += double(a[at + i]) * a[at + i];
    if (square < 1e-6 * frame) continue;  // quieter than -60 dB of full scale: silence
    std::vector<double> ps = PowerSpectrum(&a[at], frame, frame), pd = PowerSpectrum(&b[at], frame, frame);
    sf.push_back(Flatness(ps));
    df.push_back(Flatness(pd));
  }
  q.SourceFlatness = Median(sf);
  q.DecodedFlatness = Median(df);
  return q;
}
