#include "twinvq/vqf_mdct.h"

#include <cmath>

#include "twinvq/vqf_fft.h"

using Complex = std::complex<double>;

// Plain complex product; the library's also checks for infinities, which costs here.
static inline Complex Times(const Complex& a, const Complex& b) {
  return Complex(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// In-place radix-2 FFT of t.Twiddle.size() points; inverse without the 1/n factor.
static void Fft(const VqfMdct& t, std::vector<Complex>& a, bool inverse) {
  size_t n = a.size();
  BitReversePermute(a);
  for (size_t len = 2; len <= n; len <<= 1) {
    size_t step = n / len;
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; k++) {
        Complex w = t.Twiddle[k * step];
        if (inverse) w = std::conj(w);
        Complex u = a[i + k], v = Times(a[i + k + len / 2], w);
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

VqfMdct MakeMdct(int coefficients) {
  VqfMdct t;
  int n = coefficients;
  t.N = n;
  t.Window.resize(2 * n);
  for (int i = 0; i < 2 * n; i++) t.Window[i] = float(std::sin(M_PI * (i + 0.5) / (2 * n)));
  t.Twiddle.resize(2 * n);
  for (int i = 0; i < 2 * n; i++) t.Twiddle[i] = std::polar(1.0, -2 * M_PI * i / (2 * n));
  double n0 = 0.5 + n / 2.0;
  t.Turn.resize(2 * n);
  for (int i = 0; i < 2 * n; i++) t.Turn[i] = std::polar(1.0, -M_PI * i / (2 * n));
  t.Phase.resize(n);
  for (int k = 0; k < n; k++) t.Phase[k] = std::polar(1.0, -M_PI * n0 * (k + 0.5) / n);
  return t;
}

// X[k] = sum x[i] w[i] cos(pi/N (i + n0)(k + 1/2)), n0 = 1/2 + N/2: the sum is the real
// part of a phase times the 2N-point FFT of the windowed input turned by -pi i/(2N).
void ForwardMdct(const VqfMdct& t, const float* samples, float* coefficients) {
  int n = t.N;
  std::vector<Complex> a(2 * n);
  for (int i = 0; i < 2 * n; i++) a[i] = double(samples[i]) * t.Window[i] * t.Turn[i];
  Fft(t, a, false);
  for (int k = 0; k < n; k++)
    coefficients[k] = float(t.Phase[k].real() * a[k].real() - t.Phase[k].imag() * a[k].imag());
}

// y[i] = (2/N) w[i] sum X[k] cos(pi/N (i + n0)(k + 1/2)), by one inverse FFT of 2N points.
void InverseMdct(const VqfMdct& t, const float* coefficients, float* samples) {
  int n = t.N;
  std::vector<Complex> a(2 * n, Complex(0, 0));
  for (int k = 0; k < n; k++) a[k] = double(coefficients[k]) * std::conj(t.Phase[k]);
  Fft(t, a, true);
  for (int i = 0; i < 2 * n; i++)
    samples[i] = float((a[i].real() * t.Turn[i].real() + a[i].imag() * t.Turn[i].imag()) * t.Window[i] * 2.0 / n);
}
