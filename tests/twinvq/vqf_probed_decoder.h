#pragma once
// The installed decoder probed in the encoder's mode, with the end of a long frame's
// codebook indices found: what the side-information and gain tests start from.
#include <gtest/gtest.h>

#include "twinvq/vqf_probe.h"

inline void ProbeLongFrames(VqfDecoderFacts& facts, int& codebookEnd) {
  facts = ProbeDecoder(VqfMode{2, 48, 44});
  ASSERT_GE(facts.LongWindowType, 0);
  const int from = facts.FrameBits - facts.FrameBits / 10;
  codebookEnd = FindCodebookEnd(facts);
  ASSERT_GT(codebookEnd, from) << "the mapped window must start inside the codebook indices";
}
