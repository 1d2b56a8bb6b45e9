// A plain radix-2 complex FFT, for the measurements around the encoder (spectra of the
// title song, cross-correlation of recordings). The transform itself keeps its own.
#pragma once
#include <complex>
#include <vector>

// Puts the elements in bit-reversed order of their index, the first step of an in-place
// radix-2 FFT; the size must be a power of two.
void BitReversePermute(std::vector<std::complex<double>>& a);
// In place; the size must be a power of two. The inverse is not scaled by 1/N.
void Fft(std::vector<std::complex<double>>& a, bool inverse = false);
// The smallest power of two at least n.
size_t FftSize(size_t n);
