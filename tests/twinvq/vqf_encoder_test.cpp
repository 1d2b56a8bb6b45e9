// Our encoder's round trip through the installed decoder on short generated signals: the
// file opens cleanly, the decoded spectrum stays within 3 dB (median log-spectral
// distance) of the source, the dominant pitch of tonal signals is kept, the decode is no
// more and no less noise-like than the source, and silence stays silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_encoder.h"
#include "twinvq/vqf_mdct.h"

namespace {
const int Rate = 44100, N = 2048;

struct Signal {
  const char* Name;
  double NoteSeconds;  // > 0: notes of a lead voice this long, whose pitch must be kept
  bool Silent;
};


std::vector<std::vector<float>> Make(int which, int length) {
  std::vector<std::vector<float>> s(2, std::vector<float>(length, 0.0f));
  uint32_t noise = 1;
  for (int i = 0; i < length; i++) {
    double v = 0, time = double(i) / Rate;
    if (which == 0) {
      for (double hz : {261.6, 329.6, 392.0}) v += 0.06 * std::sin(2 * M_PI * hz * time);
      v += 0.2 * std::sin(2 * M_PI * 523.3 * time);  // the lead note on top

    } else if (which == 1) {
      v = 0.2 * std::sin(2 * M_PI * (100 * time + (4000.0 - 100) / 4 * time * time));
    } else if (which == 2) {
      double since = std::fmod(time, 0.5);
      noise = noise * 1664525u + 1013904223u;
      v = std::exp(-since * 30) * (0.3 * std::sin(2 * M_PI * 60 * since) + 0.1 * (double(noise >> 8) / (1 << 24) - 0.5));
    }
    s[0][i] = float(v);
    s[1][i] = float(0.8 * v);
  }
  return s;
}

// The strongest coefficient of the power summed over the frames that lie wholly inside
// [from, to) seconds, first channel.
int DominantBin(const std::vector<float>& x, double from, double to) {
  VqfMdct t = MakeMdct(N);
  std::vector<float> c(N);
  std::vector<double> power(N, 0.0);
  for (size_t at = size_t(from * Rate); at + 2 * N <= size_t(to * Rate) && at + 2 * N <= x.size(); at += N / 4) {
    ForwardMdct(t, &x[at], c.data());
    for (int k = 0; k < N; k++) power[k] += double(c[k]) * c[k];
  }
  return int(std::max_element(power.begin(), power.end()) - power.begin());
}

// Per frame of the first channel: the strongest coefficient, the spectral flatness
// (geometric over arithmetic mean of the power) below 10.7 kHz, and whether the frame is
// above -60 dB.
void Describe(const std::vector<float>& x, std::vector<int>& peak, std::vector<double>& flatness,
              std::vector<bool>& loud) {
  VqfMdct t = MakeMdct(N);
  std::vector<float> c(N);
  for (size_t at = N; at + 2 * N <= x.size(); at += N) {
    ForwardMdct(t, &x[at], c.data());
    double sum = 0, logs = 0, largest = -1;
    int where = 0;
    for (int k = 0; k < 1000; k++) {
      double p = double(c[k]) * c[k] + 1e-12;
      sum += p;
      logs += std::log(p);
      if (p > largest) {
        largest = p;
        where = k;
      }
    }
    loud.push_back(10 * std::log10(sum) >= -60);
    peak.push_back(where);
    flatness.push_back(std::exp(logs / 1000) / (sum / 1000));
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

TEST(VqfEncoder, RoundTripThroughTheInstalledDecoder) {
  VqfEncoderModel model = LearnVqfEncoder();
  ASSERT_FALSE(model.Fields.empty());
  ASSERT_EQ(model.Gains.size(), 2u);
  const int length = 2 * Rate;
  const Signal signals[] = {{"chord", 2.0, false}, {"sweep", 0, false}, {"drum hit", 0, false}, {"silence", 0, true}};
  for (int which = 0; which < 4; which++) {
    const Signal& s = signals[which];
    SCOPED_TRACE(s.Name);
    std::vector<std::vector<float>> source = Make(which, length);
    std::string file = EncodeVqf(model, source, "test");
    VqfDecoded d = DecodeVqf(file);
    ASSERT_TRUE(d.Opened);
    EXPECT_TRUE(d.Complaints.empty()) << d.Complaints.front();
    ASSERT_EQ(d.Samples.size(), 2u);
    ASSERT_GE(d.Samples[0].size(), size_t(length));
    if (s.Silent) {
      double peak = 0;
      for (const auto& channel : d.Samples)
        for (float v : channel) peak = std::max(peak, double(std::fabs(v)));
      EXPECT_LT(peak, 1e-3) << "silence decodes below -60 dB of full scale";
      continue;
    }
    EXPECT_LE(MedianLogSpectralDistance(source, d.Samples), 3.0);
    std::vector<int> peakSource, peakDecoded;
    std::vector<double> flatSource, flatDecoded, flatSourceLoud, flatDecodedLoud;
    std::vector<bool> loud, unused;
    Describe(source[0], peakSource, flatSource, loud);
    d.Samples[0].resize(source[0].size());
    Describe(d.Samples[0], peakDecoded, flatDecoded, unused);
    ASSERT_EQ(peakSource.size(), peakDecoded.size());
    size_t frames = 0;
    for (size_t i = 0; i < loud.size(); i++) {
      if (!loud[i]) continue;
      frames++;
      flatSourceLoud.push_back(flatSource[i]);
      flatDecodedLoud.push_back(flatDecoded[i]);
    }
    ASSERT_GT(frames, 10u);
    EXPECT_NEAR(Median(flatDecodedLoud), Median(flatSourceLoud), 0.1);
    if (s.NoteSeconds > 0) {
      int notes = 0, kept = 0;
      for (double from = 0; from + s.NoteSeconds <= 2.0 + 1e-9; from += s.NoteSeconds, notes++) {
        int want = DominantBin(source[0], from, from + s.NoteSeconds), got = DominantBin(d.Samples[0], from, from + s.NoteSeconds);
        kept += std::abs(want - got) <= 1;
      }
      EXPECT_GE(kept, 0.95 * notes) << "the lead voice's pitch is kept, note by note";
    }
  }
}
