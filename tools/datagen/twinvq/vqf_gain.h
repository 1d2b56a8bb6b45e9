// The gains of a long frame, measured against the installed decoder: among the side bits
// that shape only their own frame, runs that scale one coded channel as a whole. Each run
// is one scalar field; every value of it is decoded and its scale read off.
#pragma once
#include <vector>

#include "twinvq/vqf_side_info.h"

struct VqfGainField {
  int First = 0, Width = 0;  // bits [First, First + Width), highest first
  int Channel = 0;           // the coded channel it scales (0 sum, 1 difference)
  std::vector<double> Db;    // the scale of each value, in dB against the base frame's value
  double WorstAgreementDb = 0;  // one scale for the whole channel against the decodes
};

// `side` from ClassifySideBits; codebook indices are [VqfWindowTypeBits, codebookEnd).
std::vector<VqfGainField> MeasureGainFields(const VqfDecoderFacts& facts, const std::vector<VqfSideBit>& side,
                                            int codebookEnd);

// The value of `field` whose scale lies closest to `db`.
int NearestGain(const VqfGainField& field, double db);
