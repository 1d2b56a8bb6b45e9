// The player's data directory under $XDG_DATA_HOME, made from the installed data set.
#include "shell/user_data.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/message_box.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_read.h"

namespace fs = std::filesystem;

// XDG_DATA_HOME wins when absolute; a relative one falls back to HOME. For example, "/x" gives
// "/x/vontel", and HOME "/h" alone gives "/h/.local/share/vontel". Empty means neither gives a
// place.
std::string UserDataRoot(const char* xdgDataHome, const char* home) {
  // Relative paths in XDG variables are to be ignored, as if unset.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/vontel";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/vontel";
  return "";
}

std::string InstalledDataDirectory(const std::string& programDirectory) {
  if (programDirectory.empty()) return "";
  // A binary in /usr/bin looks in /usr/bin/../share/vontel/data; an empty program directory gives
  // an empty path, which the caller treats as no install.
  return programDirectory + "/../share/vontel/data";
}

bool IsPlayerFile(const std::string& fileName) {
  std::string ext = fs::path(fileName).extension().string();
  // Files the player changes (the config file and .dcc and .raw files) are copied; every other
  // installed file is linked.
  return fileName == "vontel.cfg" || ext == ".dcc" || ext == ".raw";
}

static std::string ReadWholeFile(const fs::path& path) {
  std::string bytes;
  TFileProblem problem = ReadRegularFile(path.string(), InstalledFileLimit, bytes);
  // Only a file that is not regular or is too large gets the specific text; any other problem gets
  // a generic one.
  if (problem == TFileProblem::NotRegular || problem == TFileProblem::TooLarge)
    throw FileError(FileProblemText(problem, "installed file", path.string()));
  if (problem != TFileProblem::None)
    throw FileError("Cannot read the installed file " + path.string() + ".");
  return bytes;
}

// A link made beside its place and renamed over it, so a second game starting at the same
// moment never sees a half-made link.
static void PlaceLink(const fs::path& target, const fs::path& link) {
  fs::path fresh = link;
  fresh += ".new-link";
  std::error_code error;
  // A leftover from an earlier failed attempt is removed first, since create_symlink will not
  // overwrite.
  fs::remove(fresh, error);
  fs::create_symlink(target, fresh, error);
  if (!error) fs::rename(fresh, link, error);
  if (error) {
    // The error of the failed step is already decided; this removal only tidies up.
    fs::remove(fresh, error);
    throw FileError("Cannot make the link " + link.string() + " to the installed file " +
                    target.string() + ".");
  }
}

void SeedUserData(const std::string& installed, const std::string& userData) {
  std::error_code error;
  // The path is made canonical so that links point at an absolute target and compare equal to
  // read_symlink below.
  fs::path source = fs::canonical(installed, error);
  if (error || !fs::is_directory(source))
    throw FileError("The installed game data " + installed + " is missing.");
  fs::create_directories(userData, error);
  if (!fs::is_directory(userData))
    throw FileError("Cannot make the directory " + userData + " for your settings and best times.");

  // Names are collected first, so only iteration errors land in this catch and the work below runs
  // outside it.
  std::vector<fs::path> files;
  try {
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
      if (entry.is_regular_file()) files.push_back(entry.path());
  } catch (const fs::filesystem_error&) {
    throw FileError("Cannot read the installed game data " + installed + ".");
  }
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    // Hidden files are never seeded.
    if (name.empty() || name[0] == '.') continue;
    fs::path mine = fs::path(userData) / name;
    fs::file_status status = fs::symlink_status(mine, error);
    if (IsPlayerFile(name)) {
      // The player's copy, once made, is theirs: best times, unlocks and settings stay.
      if (fs::exists(status) && !fs::is_symlink(status)) continue;
      // A link in a player file's place is replaced by a real copy, so later saves do not write
      // through to the installed file.
      if (fs::is_symlink(status)) fs::remove(mine, error);
      WriteFileAtomically(mine.string(), ReadWholeFile(file));
      continue;
    }
    if (fs::is_symlink(status)) {
      // A link already aimed at this installed file is kept; a link aimed anywhere else is
      // replaced.
      if (fs::read_symlink(mine, error) == file) continue;
    } else if (fs::exists(status)) {
      continue;  // a file of the player's own in place of the installed one: left alone
    }
    PlaceLink(file, mine);
  }
}

bool EnterDataDirectory(const std::string& installed) {
  std::error_code error;
  // A "data" directory in the current directory is used as it is: nothing is seeded and the
  // directory does not change.
  if (fs::is_directory("data", error)) return true;  // a play directory: as it always was
  std::string root = UserDataRoot(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  try {
    if (root.empty())
      throw FileError("There is no directory 'data' here, and neither XDG_DATA_HOME nor HOME "
                      "names a place for your settings and best times.");
    std::string userData = root + "/data";
    bool installedThere = !installed.empty() && fs::is_directory(installed, error);
    // Without an install, an earlier seeded directory is still accepted as long as its vontel.cfg
    // exists.
    if (installedThere)
      SeedUserData(installed, userData);
    else if (!fs::exists(userData + "/vontel.cfg", error))
      throw FileError("The game data was not found: there is no directory 'data' here and no "
                      "installed data in " + (installed.empty() ? "share/vontel/data" : installed) +
                      ".");
    // The root, not its data subdirectory, becomes the working directory, so the game's "data/..."
    // paths land in root/data.
    if (chdir(root.c_str()) != 0)
      throw FileError("Cannot enter the directory " + root + ".");
  } catch (const GameError& failure) {
    ShowErrorBox(failure.what());  // also on stderr
    // The caller turns this into exit status 1.
    return false;
  }
  return true;
}
