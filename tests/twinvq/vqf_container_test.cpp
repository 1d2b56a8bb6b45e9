// The VQF writer: bits packed most significant first across frame boundaries, and files
// whose header the installed demuxer reads back as written and whose frames the
// installed decoder takes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "twinvq/vqf_bits.h"
#include "twinvq/vqf_container.h"
#include "twinvq/vqf_decode.h"

TEST(VqfBits, FieldsArePackedHighestBitFirstWithoutGaps) {
  VqfBitWriter w;
  PutBits(w, 0b101, 3);
  PutBits(w, 0xF, 4);
  PutBits(w, 1, 1);
  PutBits(w, 0x3, 2);
  PutZeroBits(w, 3);
  PutBits(w, 0x7, 3);
  EXPECT_EQ(w.BitCount, 16);
  ASSERT_EQ(w.Bytes.size(), 2u);
  EXPECT_EQ(uint8_t(w.Bytes[0]), 0xBF);  // 101 1111 1
  EXPECT_EQ(uint8_t(w.Bytes[1]), 0xC7);  // 11 000 111
}

TEST(VqfBits, BitArraysPackLikeSingleBitsAtAnyOffset) {
  // Arrays of one bit a byte, of lengths that end inside and on byte edges, after fields
  // that leave the writer at every offset within a byte.
  const std::vector<uint8_t> bits = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1};
  for (int lead = 0; lead < 8; lead++)
    for (size_t count : {size_t(0), size_t(1), size_t(8), bits.size()}) {
      SCOPED_TRACE(::testing::Message() << lead << " bits before, " << count << " bits");
      VqfBitWriter array, single;
      PutBits(array, 0x55, lead);
      PutBits(single, 0x55, lead);
      PutBitArray(array, bits.data(), count);
      for (size_t i = 0; i < count; i++) PutBits(single, bits[i], 1);
      PutBits(array, 0x3, 2);
      PutBits(single, 0x3, 2);
      EXPECT_EQ(array.BitCount, single.BitCount);
      EXPECT_EQ(array.Bytes, single.Bytes);
    }
}

TEST(VqfBits, ReadBackAtAnyOffsetAndWidth) {
  struct Field {
    uint32_t Value;
    int Bits;
  };
  const std::vector<Field> fields = {{0, 0},   {1, 1},      {0x5, 3},        {0x1FF, 9},  {0, 5},
                                     {0xABCDE, 20}, {0xFFFFFFFFu, 32}, {0x12345678, 32}, {2, 2},
                                     {0x2A, 7}};
  VqfBitWriter w;
  std::vector<int64_t> at;
  for (const Field& f : fields) {
    at.push_back(w.BitCount);
    PutBits(w, f.Value, f.Bits);
  }
  EXPECT_EQ(int64_t(w.Bytes.size()), (w.BitCount + 7) / 8);
  for (size_t i = 0; i < fields.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetBits(w.Bytes, at[i], fields[i].Bits), fields[i].Value);
  }
  EXPECT_EQ(GetBits(w.Bytes, w.BitCount + 100, 8), 0u) << "past the end reads zero";
}

// A file of `frames` frames, each a long-window frame with every other field zero.
static std::string QuietFile(const VqfMode& mode, int frames, const std::string& title) {
  VqfBitWriter w;
  for (int f = 0; f < frames; f++) {
    PutBits(w, 0, 4);
    PutZeroBits(w, VqfFrameBits(mode) - 4);
  }
  EXPECT_EQ(w.BitCount, int64_t(frames) * VqfFrameBits(mode));
  return BuildVqfFile(mode, title, w);
}

TEST(VqfContainer, DemuxerReadsTheCommChunkAndTheFrameCount) {
  struct Case {
    VqfMode Mode;
    int FrameBits;  // what the demuxer must cut: the rate of all channels over one frame
    int Frames;
  };
  const Case cases[] = {
      {{2, 48, 44}, 4458, 12},  // 96 kbit/s over 2048 samples at 44100 Hz
      {{1, 48, 44}, 2229, 7},
      {{1, 40, 44}, 1857, 9},
      {{1, 20, 22}, 928, 5},    // 1024 samples at 22050 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Mode.Channels << " ch " << c.Mode.KbitPerChannel
                                      << " kbit/s " << c.Mode.SampleRateKhz << " kHz");
    EXPECT_EQ(VqfFrameBits(c.Mode), c.FrameBits);
    VqfDecoded d = DecodeVqf(QuietFile(c.Mode, c.Frames, "Vontel Title"));
    ASSERT_TRUE(d.Opened);
    EXPECT_EQ(d.Channels, c.Mode.Channels);
    EXPECT_EQ(d.SampleRate, VqfSampleRate(c.Mode));
    EXPECT_EQ(d.BitRate, long(c.Mode.KbitPerChannel) * 1000 * c.Mode.Channels);
    EXPECT_EQ(d.Title, "Vontel Title");
    EXPECT_EQ(d.Packets, c.Frames);
    double frameSeconds = double(VqfFrameSamples(c.Mode)) / VqfSampleRate(c.Mode);
    EXPECT_EQ(std::lround(d.Duration / frameSeconds), c.Frames);
    EXPECT_TRUE(d.Complaints.empty()) << d.Complaints.front();
    // The decoder holds two frames back and gives the rest, one frame a packet.
    ASSERT_EQ(int(d.Samples.size()), c.Mode.Channels);
    EXPECT_EQ(int(d.Samples[0].size()), (c.Frames - 2) * VqfFrameSamples(c.Mode));
  }
}

TEST(VqfContainer, FileWithoutTitleHasNoNameChunk) {
  VqfMode mode;
  std::string file = QuietFile(mode, 3, "");
  EXPECT_EQ(file.find("NAME"), std::string::npos);
  EXPECT_EQ(file.compare(0, 12, "TWIN97012000"), 0);
  VqfDecoded d = DecodeVqf(file);
  ASSERT_TRUE(d.Opened);
  EXPECT_EQ(d.Title, "");
}

// The harness must notice a file the decoder refuses, or a quiet test proves nothing.
TEST(VqfContainer, ModeTheDecoderLacksIsRefusedAndReported) {
  VqfMode mode{2, 24, 44};
  VqfDecoded d = DecodeVqf(QuietFile(mode, 4, "x"));
  EXPECT_FALSE(d.Opened);
  EXPECT_FALSE(d.Complaints.empty());
  VqfDecoded garbage = DecodeVqf("TWIN97012000 this is not a header at all");
  EXPECT_FALSE(garbage.Opened);
  EXPECT_FALSE(garbage.Complaints.empty());
  // A header chunk that claims more than the file holds never reaches the libraries.
  std::string file = QuietFile(mode, 4, "x");
  file[16 + 4] = '\x7f';  // the COMM chunk's length, high byte
  VqfDecoded overlong = DecodeVqf(file);
  EXPECT_FALSE(overlong.Opened);
  ASSERT_FALSE(overlong.Complaints.empty());
  EXPECT_NE(overlong.Complaints[0].find("do not fit"), std::string::npos);
}
