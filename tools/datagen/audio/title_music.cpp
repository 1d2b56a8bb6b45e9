/*
 * Composes the title song as an XM module from one fixed style, renders it to stereo PCM and takes
 * the lead channel's notes. WriteTitleMusic learns an encoder model from the installed TwinVQ
 * decoder while the song renders on another thread, then encodes the PCM and writes the file.
 * CheckTitleMusic reads the file back, decodes it and compares it with a freshly made song rather
 * than a stored copy, so it depends on MakeTitleSong giving the same PCM on every call. Each fault
 * becomes a sentence in `problems`, and the measured figures go to `figures`.
 */
#include "title_music.h"

#include <chrono>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>

#include "audio_compose.h"
#include "audio_synth.h"
#include "screens/intro_overlay.h"
#include "core/errors.h"
#include "core/file_read.h"
#include "title_quality.h"
#include "twinvq/vqf_decode.h"
#include "twinvq/vqf_encoder.h"

namespace {
// The rate the song is rendered at, and the only rate the decoded file may have.
const int TitleRate = 44100;
// The intro ticks every 30 ms until IntroLastTick; the song lasts past that.
const double IntroSeconds = IntroLastTick * 0.030;

// One constant style, so every call composes from the same inputs.
const SongStyle TitleStyle = {
    "vontel", 62, MajorScale, 112, 6, {0, 4, 5, 3, 0, 5, 3, 4},
    LeadTimbre::Organ, LeadTimbre::Bell, BassTimbre::Round, PadTimbre::Strings, Groove::HalfTime,
    Arpeggio::Eighths, 0x71e1u, 60};

// Bounds of the check: the decode keeps the spectrum, the melody and the tone.
const double MaxDistanceDb = 3.0;
// At least 95 % of the judged lead notes must keep their dominant pitch.
const double MinNotesKept = 0.95;
// Limit on the absolute difference between the decoded and the source flatness, checked in both
// directions.
const double MaxFlatnessChange = 0.1;

// Steady-clock seconds, which are only meaningful as differences between two calls.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the text at 511 characters, so a longer message is truncated rather than
// overflowing.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}
}  // namespace

TitleSong MakeTitleSong() {
  TitleSong song;
  // Asks for one second more than the intro runs.
  song.Module = ComposeSong(TitleStyle, IntroSeconds + 1);
  song.Pcm = RenderXm(song.Module, TitleRate);
  song.Lead = XmChannelNotes(song.Module, LeadChannel);
  return song;
}

TitleMusicFigures WriteTitleMusic(const std::string& dataDir) {
  TitleMusicFigures figures;
  double started = Now();
  // The song renders while the decoder is measured.
  std::future<TitleSong> song = std::async(std::launch::async, MakeTitleSong);
  VqfEncoderModel model = LearnVqfEncoder();
  figures.LearnSeconds = Now() - started;
  // Waits for the rendering and rethrows any exception it raised.
  TitleSong title = song.get();
  // An empty model means the decoder could not be measured; this is checked after get() so the
  // rendering thread has finished before the error is thrown.
  if (model.Fields.empty()) {
    throw GameError("The installed TwinVQ decoder does not decode as the title-music encoder expects, "
                    "so " + std::string(TitleMusicFile) + " cannot be made.");
  }
  double encoding = Now();
  std::string file = EncodeVqf(model, title.Pcm, TitleSongName);
  figures.EncodeSeconds = Now() - encoding;
  // The length of the left channel in seconds.
  figures.SongSeconds = double(title.Pcm[0].size()) / TitleRate;
  figures.Bytes = long(file.size());
  WriteBinaryFile(dataDir + "/" + TitleMusicFile, std::vector<uint8_t>(file.begin(), file.end()));
  return figures;
}

void CheckTitleMusic(const std::string& dataDir, std::vector<std::string>& problems,
                     std::vector<std::string>& figures) {
  const std::string path = dataDir + "/" + TitleMusicFile;
  std::string bytes;
  int error = 0;
  // The read is capped at TitleMusicFileLimit; any refusal ends the check with one problem.
  TFileProblem problem = ReadRegularFile(path, TitleMusicFileLimit, bytes, &error);
  if (problem != TFileProblem::None) {
    problems.push_back(FileProblemText(problem, "title music", path, error));
    return;
  }
  VqfDecoded d = DecodeVqf(bytes);
  // Everything below indexes two channels, so anything other than stereo stops the check here.
  if (!d.Opened || d.Samples.size() != 2) {
    problems.push_back("The title music " + path + " does not decode as stereo TwinVQ audio.");
    return;
  }
  // Decoder complaints are reported, but the measurement still goes ahead.
  if (!d.Complaints.empty()) {
    problems.push_back(Format("The title music %s is damaged: the decoder complains %zu times, first: %s",
                              path.c_str(), d.Complaints.size(), d.Complaints.front().c_str()));
  }
  TitleSong song = MakeTitleSong();
  double seconds = double(d.Samples[0].size()) / TitleRate;
  // The measurement assumes 44.1 kHz samples aligned with the source, so a wrong rate or a short
  // decode stops before it.
  if (d.SampleRate != TitleRate || seconds < IntroSeconds) {
    problems.push_back(Format("The title music %s plays %.1f s at %d Hz; the intro needs %.1f s at %d Hz.",
                              path.c_str(), seconds, d.SampleRate, IntroSeconds, TitleRate));
    return;
  }
  TitleQuality q = MeasureTitleQuality(song.Pcm, d.Samples, song.Lead);
  // With no note long enough to judge, the share is 0, which then fails the MinNotesKept check.
  double kept = q.Notes ? double(q.NotesKept) / q.Notes : 0;
  figures.push_back(Format("%s: %.1f s, %ld kbit/s; median log-spectral distance %.2f dB, lead pitches kept "
                           "%.1f %% (%d of %d notes), spectral flatness %.3f (source %.3f)",
                           TitleMusicFile, seconds, d.BitRate / 1000, q.MedianDistanceDb, 100 * kept,
                           q.NotesKept, q.Notes, q.DecodedFlatness, q.SourceFlatness));
  if (q.MedianDistanceDb > MaxDistanceDb)
    problems.push_back(Format("The title music %s is too far from its source: %.2f dB of spectral distance "
                              "(at most %.1f).", path.c_str(), q.MedianDistanceDb, MaxDistanceDb));
  if (kept < MinNotesKept)
    problems.push_back(Format("The title music %s loses its melody: %d of %d lead notes keep their pitch "
                              "(at least %.0f %% must).", path.c_str(), q.NotesKept, q.Notes, 100 * MinNotesKept));
  if (std::fabs(q.DecodedFlatness - q.SourceFlatness) > MaxFlatnessChange)
    problems.push_back(Format("The title music %s sounds like noise: spectral flatness %.3f against the "
                              "source's %.3f.", path.c_str(), q.DecodedFlatness, q.SourceFlatness));
}
