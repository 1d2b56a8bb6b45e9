// The modified discrete cosine transform with a sine window, the transform of the
// decoder's long frames: 2N windowed samples <-> N coefficients, consecutive frames
// overlapping by N samples. Both directions go through one complex FFT of 2N points.
#pragma once
#include <complex>
#include <vector>

struct VqfMdct {
  int N = 0;                                  // coefficients per frame (a power of two)
  std::vector<float> Window;                  // 2N
  std::vector<std::complex<double>> Twiddle;  // 2N roots of unity for the FFT
  std::vector<std::complex<double>> Turn;     // 2N: the forward input's turn, -pi i/(2N)
  std::vector<std::complex<double>> Phase;    // N: the forward output's phase, -pi n0 (k + 1/2)/N
};

VqfMdct MakeMdct(int coefficients);
// N coefficients of the 2N samples starting at `samples` (windowed here).
void ForwardMdct(const VqfMdct& t, const float* samples, float* coefficients);
// 2N windowed samples of N coefficients, to be overlapped-and-added with their
// neighbours; the overlap of consecutive frames gives the input of ForwardMdct back.
void InverseMdct(const VqfMdct& t, const float* coefficients, float* samples);
