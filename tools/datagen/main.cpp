// The data generator.
//   datagen OUTDIR                          write a complete data directory
//   datagen --no-title-music OUTDIR         the same without the title song, which takes
//                                           most of the time (for quick test data)
//   datagen --check DIR                     check a data directory; non-zero when anything is wrong
//   datagen --render-maps DIR OUTDIR [--track]   top-down pictures of its levels
//   datagen --render-models DIR OUTDIR      pictures of its models
//   datagen --icons OUTDIR                  the desktop icons, OUTDIR/NxN/apps/vontel.png
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string>

#include "audio/audio_data.h"
#include "audio/title_music.h"
#include "check/check_data.h"
#include "check/level_map_render.h"
#include "icons/icon_art.h"
#include "levels/level_dataset.h"
#include "models/model_files.h"
#include "models/model_preview.h"
#include "pictures/pictures.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: datagen OUTDIR\n"
               "       datagen --no-title-music OUTDIR\n"
               "       datagen --check DIR\n"
               "       datagen --render-maps DIR OUTDIR [--track]\n"
               "       datagen --render-models DIR OUTDIR\n"
               "       datagen --icons OUTDIR\n");
  return 2;
}

int Generate(const std::string& dir, bool titleMusic) {
  std::filesystem::create_directories(dir);
  // The title song is the longest piece of work: it is encoded beside everything else.
  std::future<TitleMusicFigures> title;
  if (titleMusic) title = std::async(std::launch::async, WriteTitleMusic, dir);
  WriteInstallConfig(dir);
  WriteModels(dir);
  WritePictures(dir);
  WriteSounds(dir);
  WriteMusic(dir);
  bool allFinished = true;
  for (const LevelTiming& t : WriteLevels(dir)) {
    if (!t.finished) {
      std::fprintf(stderr, "%s: the autopilot cannot finish this course\n", t.terrainName.c_str());
      allFinished = false;
      continue;
    }
    if (t.targetSeconds == 0) {
      std::printf("%s: course %.0f cells, %d objects\n", t.terrainName.c_str(), t.courseLength, t.objects);
      continue;
    }
    std::printf("%s: course %.0f cells, %d objects, autopilot %.2f s (%d crashes), target %d s\n",
                t.terrainName.c_str(), t.courseLength, t.objects, t.autopilotSeconds, t.crashes,
                t.targetSeconds);
  }
  if (!titleMusic) return allFinished ? 0 : 1;
  TitleMusicFigures music = title.get();
  std::printf("%s: %.1f s of music, %ld bytes, encoded in %.1f s (%.0f times real time) after %.1f s "
              "measuring the decoder\n",
              TitleMusicFile, music.SongSeconds, music.Bytes, music.EncodeSeconds,
              music.SongSeconds / music.EncodeSeconds, music.LearnSeconds);
  return allFinished ? 0 : 1;
}

int Check(const std::string& dir) {
  CheckReport report = CheckDataDirectory(dir);
  for (const std::string& f : report.figures) std::printf("%s\n", f.c_str());
  for (const std::string& p : report.problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!report.problems.empty()) {
    std::fprintf(stderr, "%s: %zu problems found.\n", dir.c_str(), report.problems.size());
    return 1;
  }
  std::printf("%s: everything is in order.\n", dir.c_str());
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--check" && argc == 3) return Check(argv[2]);
    if (first == "--render-maps" && (argc == 4 || argc == 5)) {
      bool track = argc == 5 && std::string(argv[4]) == "--track";
      if (argc == 5 && !track) return Usage();
      int count = RenderLevelMaps(argv[2], argv[3], track);
      std::printf("%d maps written to %s\n", count, argv[3]);
      return 0;
    }
    if (first == "--icons" && argc == 3) {
      std::printf("%d icons written to %s\n", WriteIcons(argv[2]), argv[2]);
      return 0;
    }
    if (first == "--render-models" && argc == 4) {
      std::printf("%d model pictures written to %s\n", RenderModelPreviews(argv[2], argv[3]), argv[3]);
      return 0;
    }
    if (first == "--no-title-music" && argc == 3 && argv[2][0] != '-') return Generate(argv[2], false);
    if (argc == 2 && !first.empty() && first[0] != '-') return Generate(first, true);
    return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datagen: %s\n", e.what());
    return 1;
  }
}
