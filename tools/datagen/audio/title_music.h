#pragma once
// The title song of the intro: composed like the other songs, rendered to PCM by our own
// module player and encoded to TwinVQ (data/title.vqf), which the title-music plugin plays.
#include <string>
#include <vector>

#include "audio_render.h"
#include "audio_xm.h"

inline constexpr const char* TitleMusicFile = "title.vqf";
inline constexpr const char* TitleSongName = "Vontel (title)";

struct TitleSong {
  XmModule Module;
  std::vector<std::vector<float>> Pcm;  // stereo, 44.1 kHz
  std::vector<XmNoteSpan> Lead;         // the lead melody's notes
};
// The same song every time: it outlasts the intro.
TitleSong MakeTitleSong();

struct TitleMusicFigures {
  double SongSeconds = 0;
  double LearnSeconds = 0;   // measuring the installed decoder
  double EncodeSeconds = 0;
  long Bytes = 0;
};
// Writes dataDir/title.vqf. Throws an error naming the cause when the installed decoder
// cannot be measured or the file cannot be written.
TitleMusicFigures WriteTitleMusic(const std::string& dataDir);

// Decodes dataDir/title.vqf through the installed decoder and measures it against the
// song's PCM; the figures go to `figures`, anything out of bounds to `problems`.
void CheckTitleMusic(const std::string& dataDir, std::vector<std::string>& problems,
                     std::vector<std::string>& figures);
