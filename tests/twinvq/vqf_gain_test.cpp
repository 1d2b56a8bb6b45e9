// The gain fields against the installed decoder: one scalar field per coded channel,
// its scale rising with its value over a wide range, one scale for the whole channel,
// and a value chosen for a level decoding at that level.
#include <gtest/gtest.h>

#include <cmath>

#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_gain.h"
#include "twinvq/vqf_mdct.h"
#include "vqf_probed_decoder.h"

class VqfGainTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Facts = new VqfDecoderFacts;
    ProbeLongFrames(*Facts, CodebookEnd);
    if (HasFatalFailure()) return;
    // The gains sit among the first side bits.
    auto side = ClassifySideBits(*Facts, CodebookEnd, CodebookEnd + 128, CodebookEnd);
    Fields = new std::vector<VqfGainField>(MeasureGainFields(*Facts, side, CodebookEnd));
  }
  static void TearDownTestSuite() {
    delete Facts;
    delete Fields;
    Facts = nullptr;
    Fields = nullptr;
  }
  static VqfDecoderFacts* Facts;
  static std::vector<VqfGainField>* Fields;
  static int CodebookEnd;
};
VqfDecoderFacts* VqfGainTest::Facts = nullptr;
std::vector<VqfGainField>* VqfGainTest::Fields = nullptr;
int VqfGainTest::CodebookEnd = 0;

TEST_F(VqfGainTest, OneRisingScalarPerCodedChannel) {
  ASSERT_EQ(Fields->size(), 2u);
  for (int c = 0; c < 2; c++) {
    const VqfGainField& f = (*Fields)[c];
    SCOPED_TRACE(f.First);
    EXPECT_EQ(f.Channel, c) << "the sum channel's gain comes first";
    EXPECT_GE(f.Width, 6);
    ASSERT_EQ(f.Db.size(), size_t(1) << f.Width);
    for (size_t v = 1; v < f.Db.size(); v++) EXPECT_GT(f.Db[v], f.Db[v - 1]) << "value " << v;
    EXPECT_GT(f.Db.back() - f.Db.front(), 60);
    EXPECT_GT(f.WorstAgreementDb, 60) << "a gain scales its whole channel alike";
    // The base frame's own value is the reference.
    std::vector<uint8_t> base = ProbeBaseFrame(Facts->FrameBits, Facts->LongWindowType);
    int own = 0;
    for (int k = 0; k < f.Width; k++) own = own * 2 + base[f.First + k];
    EXPECT_NEAR(f.Db[own], 0, 1e-3);
  }
  if (Fields->size() == 2) {
    EXPECT_EQ((*Fields)[0].First + (*Fields)[0].Width, (*Fields)[1].First);
  }
}

TEST_F(VqfGainTest, ChosenValueDecodesAtItsLevel) {
  ASSERT_FALSE(Fields->empty());
  const VqfGainField& f = (*Fields)[0];
  const int n = Facts->FrameSamples;
  std::vector<uint8_t> base = ProbeBaseFrame(Facts->FrameBits, Facts->LongWindowType);
  std::vector<uint8_t> other = base;
  for (int b = VqfWindowTypeBits; b < CodebookEnd; b += 3) other[b] ^= 1;
  auto codebookPart = [&](int value) {
    // The sum channel's change between two choices of indices, at this gain.
    std::vector<uint8_t> a = base, b = other;
    for (int k = 0; k < f.Width; k++) a[f.First + k] = b[f.First + k] = uint8_t((value >> (f.Width - 1 - k)) & 1);
    VqfMdct t = MakeMdct(n);
    double e = 0;
    std::vector<float> xa(2 * n), xb(2 * n);
    for (const auto* frame : {&a, &b}) {
      VqfDecoded d = DecodeFrameRun(Facts->Mode, std::vector<const std::vector<uint8_t>*>(Facts->DelayFrames + 3, frame));
      std::vector<float>& x = frame == &a ? xa : xb;
      for (int c = 0; c < 2; c++) ForwardMdct(t, &d.Samples[c][0], &x[size_t(c) * n]);
      ToCodedChannels(x, 2, n);
    }
    for (int k = 0; k < n; k++) e += std::pow(double(xb[k]) - xa[k], 2);
    return 10 * std::log10(e);
  };
  int own = 0;
  for (int k = 0; k < f.Width; k++) own = own * 2 + base[f.First + k];
  const double reference = codebookPart(own);
  for (double want : {-30.0, -12.0, 0.0, 6.0}) {
    SCOPED_TRACE(want);
    int v = NearestGain(f, want);
    double step = std::fabs(f.Db[std::min(v + 1, int(f.Db.size()) - 1)] - f.Db[std::max(v - 1, 0)]);
    EXPECT_NEAR(f.Db[v], want, step);
    EXPECT_NEAR(codebookPart(v) - reference, f.Db[v], 0.01);
  }
}
