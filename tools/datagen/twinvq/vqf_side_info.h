// What the side information of a long frame does, measured against the installed decoder.
// A stereo frame codes a sum and a difference channel (left = sum + difference, right =
// sum - difference), and in that domain every side bit acts in one of two simple ways:
//   - shaping: it scales what the codebook indices add, by a factor for each coded
//     coefficient (envelope and gain);
//   - additive: it adds the same change whatever the codebook indices are (a component
//     of its own, with its own indices and gains).
// Some shaping bits also shape the next frame (prediction from the frame before), and no
// bit reaches further than that.
#pragma once
#include <vector>

#include "twinvq/vqf_probe.h"

enum class VqfSideKind { Silent, Shaping, Additive, Other };

struct VqfSideBit {
  int Bit = 0;
  VqfSideKind Kind = VqfSideKind::Other;
  double ShapingDb = 0;   // per-coefficient scaling of the codebook part against a decode
  double AdditiveDb = 0;  // the same change at other codebook indices against a decode
  bool ShapesNextFrame = false;  // the frame after changes too
  bool ReachesLater = false;     // a frame further on changes
};

// A model agrees when it predicts a decode to this many dB (rounding leaves about 100).
constexpr double VqfSideAgreementDb = 60;

// Turns the transform coefficients of a decode (channel * N + k) into the coded channels
// in place: (left + right) / 2 and (left - right) / 2. A mono frame stays as it is.
void ToCodedChannels(std::vector<float>& coefficients, int channels, int n);

// Classifies the bits [first, last) of a long frame. The bits [VqfWindowTypeBits,
// codebookEnd) are codebook indices: they are set to other values to tell how each side
// bit interacts with them.
std::vector<VqfSideBit> ClassifySideBits(const VqfDecoderFacts& facts, int first, int last, int codebookEnd);

// The codebook part of a frame under other side information: with the side bits of
// `side` and codebook indices X, the frame decodes (in coded channels) to
//   Offset + Scale * (decode of the base frame with X - decode of the base frame),
// coefficient by coefficient. Measured on runs of `side` (so the frame before carries the
// same side bits) with two other choices of indices.
struct VqfShaping {
  std::vector<float> Offset, Scale;
};
VqfShaping MeasureShaping(const VqfDecoderFacts& facts, const std::vector<uint8_t>& side, int codebookEnd);
// The shapings of many side settings at once, from a few long decodes: each setting's
// steady run follows the one before it.
std::vector<VqfShaping> MeasureShapings(const VqfDecoderFacts& facts, const std::vector<std::vector<uint8_t>>& sides,
                                        int codebookEnd);
// How closely a decode of `side` with random indices (from `seed`) agrees with the
// shaping's prediction, in dB.
double ShapingAgreementDb(const VqfDecoderFacts& facts, const VqfShaping& shaping, const std::vector<uint8_t>& side,
                          int codebookEnd, uint32_t seed);

// The shaping bits split into fields: consecutive bits of one coded channel whose scales,
// in dB, do not add when flipped together (they select one value together), while those
// of different fields add to within VqfFieldSplitDb.
struct VqfShapingField {
  int First = 0, Width = 0;
  int Channel = 0;               // the coded channel it shapes
  bool ShapesNextFrame = false;  // predicted into the next frame
};
constexpr double VqfFieldSplitDb = 15;
std::vector<VqfShapingField> SplitShapingFields(const VqfDecoderFacts& facts, const std::vector<VqfSideBit>& side,
                                                int codebookEnd);

// Consecutive bits of one kind and one reach, as (first bit, last bit + 1).
struct VqfSideRun {
  int First = 0, End = 0;
  VqfSideKind Kind = VqfSideKind::Other;
  bool ShapesNextFrame = false;
};
std::vector<VqfSideRun> SideRuns(const std::vector<VqfSideBit>& bits);

const char* SideKindName(VqfSideKind kind);
