// Our TwinVQ encoder, built on the measured model of the installed decoder: per frame,
// the predicted envelope fields are chosen by coordinate descent on tables of their
// measured scales (in dB, fields multiply), the gains from the measured gain fields, the
// additive peak component is switched off (its gains at zero), and the codebook indices
// are searched on the learned model under each frame's measured shaping.
#pragma once
#include <iterator>
#include <string>
#include <vector>

#include "twinvq/vqf_gain.h"
#include "twinvq/vqf_index_model.h"

// The Bark-like band split the encoder and its quality figures use: edges in coefficients
// of a 2048-coefficient transform at 44.1 kHz (10.8 Hz each), up to 10.7 kHz.
inline constexpr int VqfBandEdges[] = {0,   4,   8,   12,  16,  20,  25,  30,  37,  44,  53,  63,
                                       75,  90,  108, 130, 160, 200, 250, 320, 420, 550, 740, 1000};
inline constexpr int VqfBands = int(std::size(VqfBandEdges)) - 1;

struct VqfEncoderModel {
  VqfDecoderFacts Facts;
  VqfIndexModel Indices;
  int CodebookEnd = 0;
  std::vector<std::pair<int, int>> Fields;  // predicted envelope fields (first, width), at most 6 bits
  std::vector<int> FieldChannel;
  std::vector<std::vector<std::vector<double>>> Table;  // [field][value][channel * bands + band] mean dB
  std::vector<VqfGainField> Gains;
  std::vector<int> PeakGains;  // additive bits that act on the whole spectrum: zero turns the peaks off
  std::vector<std::vector<int>> At;  // coded coefficients of each index
  std::vector<std::vector<std::vector<float>>> Part;
  std::vector<double> Spread;  // typical codebook energy at each coded coefficient
  std::vector<int> Own;
  std::vector<uint8_t> A, B;  // two other index choices, to measure a frame's shaping from
  std::vector<float> Plain, PlainA, PlainB;
  double Seconds = 0;  // the time learning took
};

// Measures the installed decoder in 44.1 kHz stereo at 48 kbit/s a channel. Returns a
// model with no fields when the decoder does not behave as the encoder needs.
VqfEncoderModel LearnVqfEncoder();

// Encodes stereo PCM (floats, full scale 1, 44.1 kHz) into a VQF file titled `title`.
std::string EncodeVqf(const VqfEncoderModel& m, const std::vector<std::vector<float>>& source,
                      const std::string& title);

// Median log-spectral distance between source and decode in dB, over 23 Bark-like bands
// up to 10.7 kHz, per channel and frame; band levels below the frame's loudest band minus
// 60 dB count as that floor, and frames whose loudest band is below `silent` (dB of
// summed squared coefficients) are left out.
double MedianLogSpectralDistance(const std::vector<std::vector<float>>& source,
                                 const std::vector<std::vector<float>>& decoded, double silent = -60);
