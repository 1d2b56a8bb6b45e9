#include "known_levels.h"

#include <dirent.h>

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/codepage.h"
#include "core/percent_encoding.h"
#include "race/level_file.h"
#include "results_query.h"

namespace {

// "level" + digits + ".dcc"
bool IsLevelFileName(const char* name) {
  if (std::strncmp(name, "level", 5) != 0) return false;
  const char* p = name + 5;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') p++;
  return std::strcmp(p, ".dcc") == 0;
}

}  // namespace

std::string UploadedLevelName(const std::string& nameLine) {
  size_t begin = nameLine.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = nameLine.find_first_of(" \t", begin);
  std::string word = nameLine.substr(begin, end == std::string::npos ? end : end - begin);
  // Sent and read as the game's upload is, so it is made canonical as an import's level.
  ImportRequest parsed;
  std::string query = "mirvak+" + EncodeQueryItem(word) + "+x+1";
  return ParseImportQuery(query, parsed).Status == 200 ? parsed.Level : Cp1252ToUtf8(word);
}

std::string UploadedLevelNameOfFile(const std::string& path) {
  // Line 1 tells whether the level is open; a locked level's name follows all the
  // same, and a player who opened it may send its results.
  LevelFileReader file;
  OpenLevelFile(file, path);
  ReadAvailableLine(file);
  if (AtEndOfLevelFile(file))
    throw std::runtime_error("The level file " + path + " has no name line.");
  return UploadedLevelName(ReadPlainLine(file));
}

bool LoadKnownLevels(const std::string& dir, std::set<std::string>& levels, std::string& error) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
  if (!d) {
    error = "cannot read the level directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  while (dirent* e = readdir(d.get())) {
    if (!IsLevelFileName(e->d_name)) continue;
    std::string path = dir + "/" + e->d_name;
    try {
      std::string name = UploadedLevelNameOfFile(path);
      if (!name.empty()) levels.insert(name);
    } catch (const std::exception& ex) {
      error = ex.what();
      return false;
    }
  }
  if (levels.empty()) {
    error = "no level files (levelN.dcc) in " + dir;
    return false;
  }
  return true;
}
