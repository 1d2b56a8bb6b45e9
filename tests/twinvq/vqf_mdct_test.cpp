// The transform the decoder's long frames are checked against: the FFT route agrees with
// the defining sums, and overlapped frames give their input back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "twinvq/vqf_mdct.h"

static std::vector<float> Noise(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = float(int32_t(seed) / 2147483648.0);
  }
  return v;
}

TEST(VqfMdct, MatchesTheDefiningSums) {
  for (int n : {8, 64, 256}) {
    SCOPED_TRACE(n);
    VqfMdct t = MakeMdct(n);
    std::vector<float> x = Noise(2 * n, 7 + n), fast(n);
    ForwardMdct(t, x.data(), fast.data());
    double n0 = 0.5 + n / 2.0;
    for (int k = 0; k < n; k++) {
      double sum = 0;
      for (int i = 0; i < 2 * n; i++)
        sum += x[i] * std::sin(M_PI * (i + 0.5) / (2 * n)) * std::cos(M_PI / n * (i + n0) * (k + 0.5));
      EXPECT_NEAR(fast[k], sum, 1e-4 * n);
    }
    std::vector<float> c = Noise(n, 99), y(2 * n);
    InverseMdct(t, c.data(), y.data());
    for (int i = 0; i < 2 * n; i++) {
      double sum = 0;
      for (int k = 0; k < n; k++) sum += c[k] * std::cos(M_PI / n * (i + n0) * (k + 0.5));
      EXPECT_NEAR(y[i], sum * std::sin(M_PI * (i + 0.5) / (2 * n)) * 2.0 / n, 1e-4);
    }
  }
}

TEST(VqfMdct, OverlappedFramesGiveTheSignalBack) {
  const int n = 2048, frames = 6;
  VqfMdct t = MakeMdct(n);
  std::vector<float> x = Noise(size_t(n) * (frames + 1), 3), out(x.size(), 0.0f), c(n), y(2 * n);
  for (int f = 0; f < frames; f++) {
    ForwardMdct(t, &x[size_t(f) * n], c.data());
    InverseMdct(t, c.data(), y.data());
    for (int i = 0; i < 2 * n; i++) out[size_t(f) * n + i] += y[i];
  }
  // the first and last half-frames have only one frame over them
  double err = 0, energy = 0;
  for (size_t i = n; i < size_t(n) * frames; i++) {
    err += (out[i] - x[i]) * (out[i] - x[i]);
    energy += x[i] * x[i];
  }
  EXPECT_LT(err / energy, 1e-9);
}
