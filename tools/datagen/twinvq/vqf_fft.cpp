/*
 * An in-place iterative radix-2 FFT. The input is first put into bit-reversed index order.
 * Butterflies of doubling length then combine element pairs, with each twiddle built by repeatedly
 * multiplying a unit rotation.
 */
#include "twinvq/vqf_fft.h"

#include <cmath>
#include <utility>

void BitReversePermute(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    // Advances j as a bit-reversed counter: it clears set bits from the top down, and the
    // following line sets the first clear one.
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
}

void Fft(std::vector<std::complex<double>>& a, bool inverse) {
  const size_t n = a.size();
  BitReversePermute(a);
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = (inverse ? 2 : -2) * M_PI / double(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1, 0);
      for (size_t k = 0; k < len / 2; k++, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

size_t FftSize(size_t n) {
  size_t size = 1;
  while (size < n) size <<= 1;
  return size;
}
