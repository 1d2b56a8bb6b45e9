#include "twinvq/vqf_decode.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

namespace {
struct MemoryInput {
  const std::string* Data;
  size_t At = 0;
};

int ReadMemory(void* opaque, uint8_t* buf, int size) {
  auto* in = static_cast<MemoryInput*>(opaque);
  size_t left = in->Data->size() - in->At;
  if (left == 0) return AVERROR_EOF;
  size_t n = std::min(left, size_t(size));
  std::memcpy(buf, in->Data->data() + in->At, n);
  in->At += n;
  return int(n);
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(opaque);
  if (whence == AVSEEK_SIZE) return int64_t(in->Data->size());
  int64_t base = whence == SEEK_CUR ? int64_t(in->At) : whence == SEEK_END ? int64_t(in->Data->size()) : 0;
  int64_t to = base + offset;
  if (to < 0 || to > int64_t(in->Data->size())) return -1;
  in->At = size_t(to);
  return to;
}

// The libraries log through one callback, from the thread that called them: while a
// decode runs on a thread, its warnings and errors are collected for that decode, so
// decodes may run on several threads at once. Other messages take the default way.
thread_local std::vector<std::string>* LogSink = nullptr;
std::once_flag LogCallbackSet;

void CollectLog(void* avcl, int level, const char* fmt, va_list vl) {
  if (!LogSink) {
    av_log_default_callback(avcl, level, fmt, vl);
    return;
  }
  if (level > AV_LOG_WARNING) return;
  char line[512];
  std::vsnprintf(line, sizeof line, fmt, vl);
  // The container has no duration field, so libavformat works it out from the bit rate
  // and says so for every VQF file: that notice is not a fault of the file.
  if (std::strstr(line, "Estimating duration from bitrate")) return;
  LogSink->push_back(line);
}

void Decode(AVCodecContext* codec, AVPacket* packet, AVFrame* frame, VqfDecoded& out) {
  if (avcodec_send_packet(codec, packet) < 0) {
    out.Complaints.push_back("the decoder refused a packet");
    return;
  }
  while (avcodec_receive_frame(codec, frame) == 0) {
    int channels = frame->ch_layout.nb_channels;
    if (int(out.Samples.size()) < channels) out.Samples.resize(channels);
    for (int c = 0; c < channels; c++) {
      std::vector<float>& dst = out.Samples[c];
      if (frame->format == AV_SAMPLE_FMT_FLTP) {
        const float* src = reinterpret_cast<const float*>(frame->extended_data[c]);
        dst.insert(dst.end(), src, src + frame->nb_samples);
      } else if (frame->format == AV_SAMPLE_FMT_FLT) {
        const float* src = reinterpret_cast<const float*>(frame->extended_data[0]);
        for (int i = 0; i < frame->nb_samples; i++) dst.push_back(src[i * channels + c]);
      } else {
        out.Complaints.push_back("unexpected sample format");
        return;
      }
    }
    av_frame_unref(frame);
  }
}
}  // namespace

// The header's own lengths, checked before the libraries see the file: a length read from
// a damaged header would have them allocate as much as it claims (hundreds of megabytes
// from a few bytes of text) and lose it when reading then fails.
static bool VqfHeaderFits(const std::string& file) {
  auto bigEndian32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; i++) v = (v << 8) | uint8_t(file[at + i]);
    return v;
  };
  const size_t start = 16;  // "TWIN", the version, the header's length
  if (file.size() < start || file.compare(0, 4, "TWIN") != 0) return false;
  uint64_t headerEnd = start + uint64_t(bigEndian32(12));
  if (headerEnd > file.size()) return false;
  for (size_t at = start; at < headerEnd;) {
    if (at + 8 > headerEnd) return false;
    uint64_t next = at + 8 + uint64_t(bigEndian32(at + 4));
    if (next > headerEnd) return false;
    at = size_t(next);
  }
  return true;
}

VqfDecoded DecodeVqf(const std::string& file) {
  VqfDecoded out;
  if (!VqfHeaderFits(file)) {
    out.Complaints.push_back("not a VQF file: its header's lengths do not fit in the file");
    return out;
  }
  std::call_once(LogCallbackSet, [] { av_log_set_callback(CollectLog); });
  LogSink = &out.Complaints;

  MemoryInput input{&file};
  const int bufferSize = 4096;
  auto* buffer = static_cast<uint8_t*>(av_malloc(bufferSize));
  AVIOContext* io = avio_alloc_context(buffer, bufferSize, 0, &input, ReadMemory, nullptr, SeekMemory);
  AVFormatContext* format = avformat_alloc_context();
  format->pb = io;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const AVInputFormat* vqf = av_find_input_format("vqf");
  if (avformat_open_input(&format, nullptr, vqf, nullptr) == 0 &&
      avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
    AVStream* stream = format->streams[0];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec && avcodec_parameters_to_context(codec, stream->codecpar) >= 0 &&
        avcodec_open2(codec, decoder, nullptr) == 0) {
      out.Opened = true;
      out.Channels = codec->ch_layout.nb_channels;
      out.SampleRate = codec->sample_rate;
      out.BitRate = long(stream->codecpar->bit_rate);
      if (stream->duration != AV_NOPTS_VALUE)
        out.Duration = double(stream->duration) * av_q2d(stream->time_base);
      else if (format->duration != AV_NOPTS_VALUE)
        out.Duration = double(format->duration) / AV_TIME_BASE;
      const AVDictionaryEntry* title = av_dict_get(format->metadata, "title", nullptr, 0);
      if (title) out.Title = title->value;
      while (av_read_frame(format, packet) == 0) {
        out.Packets++;
        out.PacketBytes.push_back(packet->size);
        Decode(codec, packet, frame, out);
        av_packet_unref(packet);
      }
      Decode(codec, nullptr, frame, out);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  if (format) {
    avformat_close_input(&format);
  } else {
    avformat_free_context(format);
  }
  if (io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
  LogSink = nullptr;
  return out;
}
