// A learned model of a long frame's codebook indices, at the probe's fixed side
// information: every index (a run of bits whose values select one codebook vector) is
// set to each of its values in turn, decoded, and what it adds to the transform
// coefficients is kept. The decoder adds the indices' parts (they were measured to add
// up), so any choice of indices is predicted by summing.
#pragma once
#include <vector>

#include "twinvq/vqf_probe.h"

struct VqfIndexModel {
  VqfDecoderFacts Facts;
  std::vector<std::vector<int>> Indices;       // the bits of each index, highest first
  std::vector<std::vector<int>> Coefficients;  // what each index touches (channel * N + k)
  // Contribution[i][v][j]: what value v of index i adds to coefficient Coefficients[i][j],
  // against the probe's base frame.
  std::vector<std::vector<std::vector<float>>> Contribution;
  int ProbeFrames = 0;
  double Seconds = 0;
};

// Splits groups of index bits (GroupIndexBits) into the indices that add up.
std::vector<std::vector<int>> SplitIndices(const VqfDecoderFacts& facts, const std::vector<std::vector<int>>& groups);

// Learns every index of `indices`; facts.Bits must map their bits.
VqfIndexModel LearnIndexModel(const VqfDecoderFacts& facts, const std::vector<std::vector<int>>& indices);

// The base frame with each index set to values[i], and the change of its transform
// coefficients the model predicts (channels * N).
std::vector<uint8_t> IndexFrame(const VqfIndexModel& model, const std::vector<int>& values);
std::vector<float> PredictChange(const VqfIndexModel& model, const std::vector<int>& values);

// How closely the decoder's output of IndexFrame(values) agrees with the prediction, in
// dB of the change over the prediction's error.
double IndexModelAgreementDb(const VqfIndexModel& model, const std::vector<int>& values);
