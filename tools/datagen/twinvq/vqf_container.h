// The VQF container: "TWIN", a version, the header chunks (COMM with the coding mode,
// NAME with the song's title, DSIZ with the size of the frame data) and DATA, then the
// frames as one stream of bits.
#pragma once
#include <string>

#include "twinvq/vqf_bits.h"

struct VqfMode {
  int Channels = 2;
  int KbitPerChannel = 48;  // the COMM chunk carries the rate of all channels together
  int SampleRateKhz = 44;  // 44, 22 or 11 (the COMM chunk's rate code)
};

// The sample rate a rate code stands for (44 -> 44100).
int VqfSampleRate(const VqfMode& mode);
// Samples per channel in one frame of the mode.
int VqfFrameSamples(const VqfMode& mode);
// Bits in one frame of the mode (all channels).
int VqfFrameBits(const VqfMode& mode);

// The whole file: header chunks and the frame bits `frames` (written with PutBits).
std::string BuildVqfFile(const VqfMode& mode, const std::string& title, const VqfBitWriter& frames);
