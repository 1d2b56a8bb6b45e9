// Decoding a VQF file held in memory through the installed libavformat and libavcodec:
// the decoder the player has is the authority on what our frames sound like.
#pragma once
#include <string>
#include <vector>

struct VqfDecoded {
  bool Opened = false;       // the demuxer took the file and found a decoder for it
  int Channels = 0;
  int SampleRate = 0;
  long BitRate = 0;          // bits per second, as the demuxer reports it
  double Duration = 0;       // seconds, as the demuxer reports it
  int Packets = 0;
  std::vector<int> PacketBytes;  // the size of each packet the demuxer handed over
  std::string Title;         // the "title" metadata, if any
  std::vector<std::vector<float>> Samples;  // per channel
  std::vector<std::string> Complaints;      // warnings and errors the libraries logged, less the
                                            // duration notice that every VQF file gets
};

VqfDecoded DecodeVqf(const std::string& file);
