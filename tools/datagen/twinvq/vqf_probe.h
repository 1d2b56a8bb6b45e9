// What the installed decoder does with our bits, measured by decoding crafted frames:
// how many frames it holds back, which window type codes a long frame, and for every bit
// of a long frame, which transform coefficients a flip of it changes. A long frame's
// output is checked against our own transform (vqf_mdct.h); the agreement is the model's
// figure of merit.
#pragma once
#include <string>
#include <vector>

#include "twinvq/vqf_container.h"

struct VqfBitEffect {
  int Bit = 0;                  // position in the frame
  double Energy = 0;            // energy of the change, all channels
  bool ReachesNextFrame = false;  // the change goes on past the frame's own output
  double AgreementDb = 0;       // the change against our transform of it
  std::vector<int> Coefficients;  // touched coefficients, channel * N + k
  std::vector<float> Change;      // the change of each touched coefficient
};

struct VqfDecoderFacts {
  VqfMode Mode;
  int FrameBits = 0;
  int FrameSamples = 0;
  int DelayFrames = -1;               // frames the decoder holds back
  std::vector<int> AcceptedWindowTypes;
  int LongWindowType = -1;            // -1: no type decodes as one long transform
  std::vector<double> WindowTypeAgreementDb;  // per accepted type, in that order
  std::vector<VqfBitEffect> Bits;     // the bits mapped by MapFrameBits, in order
  double Seconds = 0;                 // the time the probing took
};

// The window type occupies the first four bits of a frame.
constexpr int VqfWindowTypeBits = 4;

// Measures the decoder in `mode`: its delay and its window types.
VqfDecoderFacts ProbeDecoder(const VqfMode& mode);
// Adds to facts.Bits what a flip of each bit in [first, last) of a long frame changes.
void MapFrameBits(VqfDecoderFacts& facts, int first, int last);

// A bit is local when its change stays in its frame and touches at most this many
// coefficients: the vector-quantised part of the frame, as opposed to side information
// that shapes the whole spectrum.
constexpr int VqfLocalCoefficients = 64;
bool IsLocal(const VqfBitEffect& e);

// The codebook indices end where the first bit that is not local is: maps the frame's
// last tenth into facts.Bits and returns that bit, or 0 when every bit there is local.
int FindCodebookEnd(VqfDecoderFacts& facts);

// Runs of consecutive local bits that touch mostly the same coefficients: the bits of one
// codebook vector (its indices share the coefficients).
std::vector<std::vector<int>> GroupIndexBits(const VqfDecoderFacts& facts);

// The codebook indices among the mapped local bits: runs of consecutive bits whose
// changes do not add up (flipping two bits of one index selects a third codeword, while
// changes of different indices add). Each neighbouring pair is decoded flipped together.
std::vector<std::vector<int>> FindIndices(const VqfDecoderFacts& facts);

// The median agreement over the bits whose change stays in their frame.
double MedianLocalAgreementDb(const VqfDecoderFacts& facts);

// The model's prediction for flipping several local bits at once in one long frame: the
// sum of their single changes. Returns how closely the decoder agrees, in dB (signal
// over the difference between prediction and decode).
double SuperpositionAgreementDb(const VqfDecoderFacts& facts, const std::vector<int>& bits);

// The probe's frames, one bit a byte: its base frame (pseudo-random bits behind the
// window type) and a decode of a run of frames.
std::vector<uint8_t> ProbeBaseFrame(int bits, int windowType);
struct VqfDecoded;
VqfDecoded DecodeFrameRun(const VqfMode& mode, const std::vector<const std::vector<uint8_t>*>& frames);
