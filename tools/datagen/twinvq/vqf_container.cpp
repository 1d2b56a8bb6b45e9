#include "twinvq/vqf_container.h"

#include <cstdint>

static void PutBigEndian32(std::string& b, uint32_t v) {
  for (int i = 3; i >= 0; i--) b.push_back(char(v >> (8 * i)));
}

// A header chunk: its name, the size of its body, the body.
static void PutChunk(std::string& b, const char* name, const std::string& body) {
  b.append(name, 4);
  PutBigEndian32(b, uint32_t(body.size()));
  b += body;
}

int VqfSampleRate(const VqfMode& mode) {
  switch (mode.SampleRateKhz) {
    case 44: return 44100;
    case 22: return 22050;
    case 11: return 11025;
    default: return mode.SampleRateKhz * 1000;
  }
}

int VqfFrameSamples(const VqfMode& mode) {
  int rate = VqfSampleRate(mode);
  if (rate >= 44100) return 2048;
  if (rate >= 22050) return 1024;
  return 512;
}

int VqfFrameBits(const VqfMode& mode) {
  // A frame carries the bits its samples take at the rate of all channels, rounded down;
  // the demuxer cuts the stream the same way.
  int64_t bitsPerSecond = int64_t(mode.KbitPerChannel) * 1000 * mode.Channels;
  return int(bitsPerSecond * VqfFrameSamples(mode) / VqfSampleRate(mode));
}

std::string BuildVqfFile(const VqfMode& mode, const std::string& title, const VqfBitWriter& frames) {
  std::string chunks;
  std::string comm;
  PutBigEndian32(comm, uint32_t(mode.Channels - 1));
  PutBigEndian32(comm, uint32_t(mode.KbitPerChannel * mode.Channels));
  PutBigEndian32(comm, uint32_t(mode.SampleRateKhz));
  PutBigEndian32(comm, 0);  // no copy protection
  PutChunk(chunks, "COMM", comm);
  if (!title.empty()) PutChunk(chunks, "NAME", title);
  std::string dsiz;
  PutBigEndian32(dsiz, uint32_t(frames.Bytes.size()));
  PutChunk(chunks, "DSIZ", dsiz);

  std::string file = "TWIN97012000";
  PutBigEndian32(file, uint32_t(chunks.size()));
  file += chunks;
  file += "DATA";
  file += frames.Bytes;
  return file;
}
