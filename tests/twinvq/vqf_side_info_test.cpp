// The side information of a long frame against the installed decoder: in the coded
// (sum and difference) channels every side bit either scales the codebook part per
// coefficient or adds a part of its own, nothing reaches past the next frame, and the
// scaling measured for a whole set of side bits predicts decodes with other indices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "twinvq/vqf_side_info.h"
#include "vqf_probed_decoder.h"

class VqfSideInfoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Facts = new VqfDecoderFacts;
    ProbeLongFrames(*Facts, CodebookEnd);
    if (HasFatalFailure()) return;
    Bits = new std::vector<VqfSideBit>(ClassifySideBits(*Facts, CodebookEnd, Facts->FrameBits, CodebookEnd));
  }
  static void TearDownTestSuite() {
    delete Facts;
    delete Bits;
    Facts = nullptr;
    Bits = nullptr;
  }
  static VqfDecoderFacts* Facts;
  static std::vector<VqfSideBit>* Bits;
  static int CodebookEnd;
};
VqfDecoderFacts* VqfSideInfoTest::Facts = nullptr;
std::vector<VqfSideBit>* VqfSideInfoTest::Bits = nullptr;
int VqfSideInfoTest::CodebookEnd = 0;

TEST_F(VqfSideInfoTest, EverySideBitScalesOrAdds) {
  ASSERT_EQ(int(Bits->size()), Facts->FrameBits - CodebookEnd);
  int shaping = 0, additive = 0, predicted = 0, silent = 0;
  for (const VqfSideBit& b : *Bits) {
    SCOPED_TRACE(b.Bit);
    EXPECT_NE(b.Kind, VqfSideKind::Other) << "shaping " << b.ShapingDb << " dB, additive " << b.AdditiveDb << " dB";
    EXPECT_FALSE(b.ReachesLater) << "the decoder predicts from one frame back only";
    shaping += b.Kind == VqfSideKind::Shaping;
    additive += b.Kind == VqfSideKind::Additive;
    silent += b.Kind == VqfSideKind::Silent;
    predicted += b.ShapesNextFrame;
    if (b.Kind == VqfSideKind::Shaping) {
      EXPECT_LT(b.AdditiveDb, 20) << "a shaping bit's change depends on the indices";
    }
  }
  EXPECT_GT(shaping, 32);
  EXPECT_GT(additive, 32);
  EXPECT_GT(predicted, 16);
  EXPECT_LT(silent, 8) << "a few spare bits at most";
  // The runs alternate between kinds rather than scattering bit by bit.
  EXPECT_LT(SideRuns(*Bits).size(), 16u);
}

TEST_F(VqfSideInfoTest, IndexChangesFallInOneCodedChannel) {
  // A codebook bit's change is the same on both sides of the stereo image, or opposite:
  // in the coded channels it touches each coefficient in one channel only.
  MapFrameBits(*Facts, VqfWindowTypeBits, VqfWindowTypeBits + 14);
  const int n = Facts->FrameSamples;
  int checked = 0;
  for (const VqfBitEffect& e : Facts->Bits) {
    if (e.Bit >= VqfWindowTypeBits + 14) continue;
    std::vector<float> x(size_t(2) * n, 0.0f);
    for (size_t j = 0; j < e.Coefficients.size(); j++) x[e.Coefficients[j]] = e.Change[j];
    std::vector<float> lr = x;
    ToCodedChannels(x, 2, n);
    double largest = 0;
    for (float v : lr) largest = std::max(largest, double(std::fabs(v)));
    for (int k = 0; k < n; k++) {
      double sum = std::fabs(x[k]), difference = std::fabs(x[size_t(n) + k]);
      EXPECT_LT(std::min(sum, difference), 1e-3 * largest) << "bit " << e.Bit << " coefficient " << k;
    }
    checked++;
  }
  EXPECT_EQ(checked, 14);
}

TEST_F(VqfSideInfoTest, ShapingOfWholeSideSettingsPredictsDecodes) {
  std::mt19937 random(7);
  std::vector<uint8_t> base = ProbeBaseFrame(Facts->FrameBits, Facts->LongWindowType);
  for (double share : {0.1, 0.3, 0.5}) {
    SCOPED_TRACE(share);
    std::vector<uint8_t> side = base;
    for (int b = CodebookEnd; b < Facts->FrameBits; b++)
      if (random() % 1000 < share * 1000) side[b] ^= 1;
    VqfShaping shaping = MeasureShaping(*Facts, side, CodebookEnd);
    for (uint32_t seed : {21u, 22u}) EXPECT_GT(ShapingAgreementDb(*Facts, shaping, side, CodebookEnd, seed), 60);
    // A shaping measured for other side bits does not fit.
    std::vector<uint8_t> other = side;
    for (int b = CodebookEnd; b < CodebookEnd + 40; b++) other[b] ^= 1;
    EXPECT_LT(ShapingAgreementDb(*Facts, shaping, other, CodebookEnd, 21), 20);
  }
}

TEST_F(VqfSideInfoTest, ShapingsMeasuredTogetherEqualThoseMeasuredAlone) {
  // Settings far apart, one after the other: any state carried from one run into the
  // next would show as a difference.
  std::mt19937 random(9);
  std::vector<uint8_t> base = ProbeBaseFrame(Facts->FrameBits, Facts->LongWindowType);
  std::vector<std::vector<uint8_t>> sides = {base};
  for (double share : {0.5, 0.1, 0.5, 0.3}) {
    std::vector<uint8_t> side = base;
    for (int b = CodebookEnd; b < Facts->FrameBits; b++)
      if (random() % 1000 < share * 1000) side[b] ^= 1;
    sides.push_back(side);
  }
  std::vector<VqfShaping> together = MeasureShapings(*Facts, sides, CodebookEnd);
  ASSERT_EQ(together.size(), sides.size());
  for (size_t i = 0; i < sides.size(); i++) {
    SCOPED_TRACE(i);
    VqfShaping alone = MeasureShaping(*Facts, sides[i], CodebookEnd);
    ASSERT_EQ(together[i].Scale.size(), alone.Scale.size());
    double energy = 0, error = 0;
    for (size_t k = 0; k < alone.Scale.size(); k++) {
      energy += double(alone.Offset[k]) * alone.Offset[k] + double(alone.Scale[k]) * alone.Scale[k];
      error += std::pow(double(together[i].Offset[k]) - alone.Offset[k], 2) +
               std::pow(double(together[i].Scale[k]) - alone.Scale[k], 2);
    }
    EXPECT_LE(error, 1e-8 * energy);
  }
  EXPECT_TRUE(MeasureShapings(*Facts, {}, CodebookEnd).empty());
}

TEST_F(VqfSideInfoTest, ShapingFieldsPartitionTheBitsAndMultiply) {
  std::vector<VqfShapingField> fields = SplitShapingFields(*Facts, *Bits, CodebookEnd);
  // Every shaping bit lies in exactly one field, in order.
  std::vector<int> covered;
  for (const VqfShapingField& f : fields) {
    EXPECT_GE(f.Width, 1);
    EXPECT_LE(f.Width, 12);
    for (int b = f.First; b < f.First + f.Width; b++) covered.push_back(b);
  }
  std::vector<int> shaping;
  for (const VqfSideBit& b : *Bits)
    if (b.Kind == VqfSideKind::Shaping) shaping.push_back(b.Bit);
  EXPECT_EQ(covered, shaping);
  // Both coded channels have fields predicted into the next frame, of several bits.
  int wide[2] = {0, 0};
  for (const VqfShapingField& f : fields)
    if (f.ShapesNextFrame && f.Width >= 4) wide[f.Channel]++;
  EXPECT_GE(wide[0], 4);
  EXPECT_GE(wide[1], 4);

  // A flip in each of two fields scales the codebook part by the product of the two
  // flips' scales; a field shapes its own coded channel only.
  const int n = Facts->FrameSamples;
  std::vector<uint8_t> base = ProbeBaseFrame(Facts->FrameBits, Facts->LongWindowType);
  auto db = [&](const std::vector<int>& flips) {
    std::vector<uint8_t> side = base;
    for (int b : flips) side[b] ^= 1;
    std::vector<float> scale = MeasureShaping(*Facts, side, CodebookEnd).Scale;
    std::vector<double> l(scale.size());
    for (size_t k = 0; k < l.size(); k++) l[k] = 20 * std::log10(std::fabs(scale[k]) + 1e-30);
    return l;
  };
  const std::vector<double> plain = db({});
  for (auto [i, j] : {std::pair{0, 5}, std::pair{2, 9}, std::pair{6, 13}}) {
    if (j >= int(fields.size())) continue;
    const VqfShapingField &fi = fields[i], &fj = fields[j];
    SCOPED_TRACE(::testing::Message() << fi.First << " and " << fj.First);
    std::vector<double> a = db({fi.First + fi.Width - 1}), b = db({fj.First}), both = db({fi.First + fi.Width - 1, fj.First});
    double energy = 0, error = 0, elsewhere = 0;
    for (size_t k = 0; k < both.size(); k++) {
      double ca = a[k] - plain[k], cb = b[k] - plain[k], cab = both[k] - plain[k];
      energy += cab * cab;
      error += (cab - ca - cb) * (cab - ca - cb);
      if (int(k) / n != fi.Channel) elsewhere += ca * ca;
    }
    EXPECT_GT(energy, 0);
    EXPECT_GT(10 * std::log10(energy / std::max(error, 1e-30)), 30);
    EXPECT_LT(elsewhere, 1e-3 * energy) << "the other channel keeps its scale";
  }
}
