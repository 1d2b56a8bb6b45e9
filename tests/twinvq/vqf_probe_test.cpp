// The decoder probe against the installed libavcodec: it must find the delay and the
// long window, map a long frame's bits, and its model must agree with real decodes, while
// telling apart what does not fit the model (short windows, bits of one codebook index).
#include <gtest/gtest.h>

#include <algorithm>

#include "twinvq/vqf_probe.h"

TEST(VqfProbe, FindsDelayAndLongWindowInEachMode) {
  for (VqfMode mode : {VqfMode{2, 48, 44}, VqfMode{1, 48, 44}, VqfMode{1, 20, 22}}) {
    SCOPED_TRACE(::testing::Message() << mode.Channels << " ch " << mode.KbitPerChannel << " kbit/s "
                                      << mode.SampleRateKhz << " kHz");
    VqfDecoderFacts facts = ProbeDecoder(mode);
    // Two frames held back, as the decoded length of a file shows (container test).
    EXPECT_EQ(facts.DelayFrames, 2);
    ASSERT_GE(facts.LongWindowType, 0);
    ASSERT_EQ(facts.AcceptedWindowTypes.size(), facts.WindowTypeAgreementDb.size());
    EXPECT_LT(facts.AcceptedWindowTypes.size(), 16u) << "some window types must be refused";
    auto at = std::find(facts.AcceptedWindowTypes.begin(), facts.AcceptedWindowTypes.end(), facts.LongWindowType);
    ASSERT_NE(at, facts.AcceptedWindowTypes.end());
    EXPECT_GT(facts.WindowTypeAgreementDb[at - facts.AcceptedWindowTypes.begin()], 80);
    double worst = *std::min_element(facts.WindowTypeAgreementDb.begin(), facts.WindowTypeAgreementDb.end());
    EXPECT_LT(worst, 30) << "split windows do not fit one long transform";
  }
}

TEST(VqfProbe, MapsIndexBitsAndSideInformation) {
  VqfDecoderFacts facts = ProbeDecoder(VqfMode{2, 48, 44});
  ASSERT_GE(facts.LongWindowType, 0);
  const int first = VqfWindowTypeBits, count = 84;
  MapFrameBits(facts, first, first + count);
  MapFrameBits(facts, facts.FrameBits - 64, facts.FrameBits);
  ASSERT_EQ(int(facts.Bits.size()), count + 64);

  // The frame's start is codebook indices: every flip changes a few coefficients of this
  // frame only, spread over the band of both channels, and our transform reproduces it.
  for (int i = 0; i < count; i++) {
    const VqfBitEffect& e = facts.Bits[i];
    SCOPED_TRACE(e.Bit);
    EXPECT_EQ(e.Bit, first + i);
    ASSERT_TRUE(IsLocal(e));
    EXPECT_GT(e.AgreementDb, 80);
    EXPECT_LT(e.Coefficients.front(), facts.FrameSamples / 8);
    EXPECT_GT(e.Coefficients.back(), facts.FrameSamples + facts.FrameSamples / 2);
  }
  auto groups = GroupIndexBits(facts);
  ASSERT_GE(groups.size(), 4u);
  // Its end is side information: some flips reshape the whole spectrum.
  int whole = 0;
  for (int i = count; i < count + 64; i++)
    if (facts.Bits[i].Energy > 0 && !IsLocal(facts.Bits[i])) whole++;
  EXPECT_GT(whole, 8);

  // Changes of different indices add up; changes of bits of one index do not.
  std::vector<int> apart = {groups[0][0], groups[1][1], groups[2][2], groups[3][0]};
  EXPECT_GT(SuperpositionAgreementDb(facts, apart), 80);
  std::vector<int> together(groups[1].begin(), groups[1].begin() + 3);
  EXPECT_LT(SuperpositionAgreementDb(facts, together), 20);
}
