// Checks that every sample and song of the data set loads through the game's own sound
// loading, and, beyond what the game asks, that no sample is empty and every song is read
// as a tracker module.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "audio/soundlib.h"
#include "audio_data.h"

static const char* const SampleFiles[] = {"thunder.wav",  "click.wav",    "vontelstart.wav", "vontel1.wav",
                                          "vontel2.wav",  "vontel3.wav",  "crash.wav"};

static bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Opens the game's sound on the silent dummy driver, as the game opens it.
static bool OpenCheckMixer(bool& openedHere) {
  const char* previous = SDL_getenv("SDL_AUDIODRIVER");
  std::string saved = previous ? previous : "";
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool ok = FSOUND_Init(44100, 42, 0);
  if (previous) {
    SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  openedHere = ok;
  return ok;
}

void CheckAudio(const std::string& dataDir, std::vector<std::string>& problems) {
  bool openedHere;
  if (!OpenCheckMixer(openedHere)) {
    problems.push_back(std::string("The sounds could not be checked: the sound mixer does not open (") +
                       SDL_GetError() + ").");
    return;
  }
  for (const char* name : SampleFiles) {
    std::string path = dataDir + "/" + name;
    if (!Exists(path)) {
      problems.push_back("The sound " + path + " is missing.");
      continue;
    }
    if (!FSOUND_Sample_Load(FSOUND_FREE, path.c_str(), FSOUND_2D, 0)) {
      problems.push_back("The sound " + path + " does not load: " + SDL_GetError() + ".");
      continue;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk && chunk->alen == 0) {
      problems.push_back("The sound " + path + " is empty.");
    }
    if (chunk) Mix_FreeChunk(chunk);
  }
  std::vector<std::string> songs = {"lomira.xm"};
  for (int level = 1; level <= 8; level++) songs.push_back(LevelSongFile(level));
  for (const std::string& name : songs) {
    std::string path = dataDir + "/" + name;
    if (!Exists(path)) {
      problems.push_back("The song " + path + " is missing.");
      continue;
    }
    FMUSIC_MODULE* song = FMUSIC_LoadSong(path.c_str());
    if (!song) {
      problems.push_back("The song " + path + " does not load: " + SDL_GetError() + ".");
      continue;
    }
    FMUSIC_FreeSong(song);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music && Mix_GetMusicType(music) != MUS_MOD) {
      problems.push_back("The song " + path + " is not read as a tracker module.");
    }
    if (music) Mix_FreeMusic(music);
  }
  if (openedHere) FSOUND_Close();
}
