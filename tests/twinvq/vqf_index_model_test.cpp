// The learned model of codebook indices against the installed decoder: frames with
// indices chosen at random are predicted by summing what each index was measured to add,
// and a model with its measurements mixed up is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "twinvq/vqf_index_model.h"

class VqfIndexModelTest : public ::testing::Test {
 protected:
  // Probes the decoder in two-channel, 48 kbit/s, 44 kHz mode, maps the frame from bit 0 through
  // the window-type bits and the 3 × 14 bits after them, then learns one model from the indices
  // found there; every test shares this model.
  static void SetUpTestSuite() {
    VqfDecoderFacts facts = ProbeDecoder(VqfMode{2, 48, 44});
    ASSERT_GE(facts.LongWindowType, 0);
    MapFrameBits(facts, 0, VqfWindowTypeBits + 3 * 14);
    Model = new VqfIndexModel(LearnIndexModel(facts, FindIndices(facts)));
  }
  static void TearDownTestSuite() {
    delete Model;
    Model = nullptr;
  }
  static VqfIndexModel* Model;

  // The seed is fixed, so every call draws the same sequence, and RandomChoices(3) equals the
  // first three entries of RandomChoices(6). Each value lies in 0 to 2^width − 1; a 3-bit index,
  // for example, gets random() % 8.
  std::vector<std::vector<int>> RandomChoices(int count) {
    std::mt19937 random(5);
    std::vector<std::vector<int>> choices(count);
    for (auto& values : choices)
      for (const auto& bits : Model->Indices) values.push_back(int(random() % (1u << bits.size())));
    return choices;
  }
};
VqfIndexModel* VqfIndexModelTest::Model = nullptr;

TEST_F(VqfIndexModelTest, IndicesAreRunsOfBitsThatSelectTogether) {
  ASSERT_GE(Model->Indices.size(), 4u);
  // `next` is not reset between indices, so they must lie back to back with no gap, starting right
  // after the window-type bits.
  int next = VqfWindowTypeBits;
  for (const auto& bits : Model->Indices) {
    ASSERT_GE(bits.size(), 2u);
    for (int b : bits) EXPECT_EQ(b, next++) << "an index is a run of consecutive bits";
  }
  for (size_t i = 0; i < Model->Indices.size(); i++) {
    EXPECT_FALSE(Model->Coefficients[i].empty());
    // One contribution entry per possible value of the index, so a 4-bit index needs 16.
    EXPECT_EQ(Model->Contribution[i].size(), size_t(1) << Model->Indices[i].size());
  }
}

TEST_F(VqfIndexModelTest, PredictsFramesOfRandomIndices) {
  // Six frames of random index values must each be predicted to better than 60 dB.
  for (const auto& values : RandomChoices(6)) EXPECT_GT(IndexModelAgreementDb(*Model, values), 60);
  // the base frame's own values change nothing
  std::vector<uint8_t> base = ProbeBaseFrame(Model->Facts.FrameBits, Model->Facts.LongWindowType);
  std::vector<int> own;
  for (const auto& bits : Model->Indices) {
    int v = 0;
    // The first bit read is the most significant: base bits 1, 0, 1 give 5.
    for (int b : bits) v = (v << 1) | base[b];
    own.push_back(v);
  }
  float largest = 0, left = 0;
  for (const auto& table : Model->Contribution)
    for (const auto& v : table)
      for (float x : v) largest = std::max(largest, std::fabs(x));
  for (float x : PredictChange(*Model, own)) left = std::max(left, std::fabs(x));
  EXPECT_GT(largest, 0);
  EXPECT_LT(left, 1e-4f * largest) << "only rounding of other indices' changes";
  // Rebuilding a frame from the base frame's own values must give back the base frame bit for bit.
  EXPECT_EQ(IndexFrame(*Model, own), base);
}

TEST_F(VqfIndexModelTest, MixedUpMeasurementsDisagree) {
  VqfIndexModel wrong = *Model;
  // Rotating left by one gives value v the contribution measured for v + 1, and the last value
  // gets value 0's. No table is left unchanged, so agreement must drop below 10 dB.
  for (auto& table : wrong.Contribution) std::rotate(table.begin(), table.begin() + 1, table.end());
  for (const auto& values : RandomChoices(3)) EXPECT_LT(IndexModelAgreementDb(wrong, values), 10);
}
