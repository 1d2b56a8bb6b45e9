#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

long AtomicWriteFailAfterBytes = -1;

static const char TempInfix[] = ".new";
static const size_t UniqueLength = 6;  // the XXXXXX mkstemp fills in

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  // mkstemp opens with O_CREAT | O_EXCL: the name it picks did not exist, and a link
  // planted under any name is never followed.
  std::string temp = path + TempInfix + "." + std::string(UniqueLength, 'X');
  bool created = false;
  // Only a file that was there before can be said to be kept.
  bool existed = access(path.c_str(), F_OK) == 0;
  auto fail = [&](const char* what, int err) {
    if (created) unlink(temp.c_str());
    throw FileError("Could not save " + path + " (" + what + ": " + std::strerror(err) + ")." +
                    (existed ? " The old file was kept." : ""));
  };
  int fd = mkstemp(temp.data());
  if (fd < 0) fail("create", errno);
  created = true;
  // mkstemp makes the file readable by its owner only; a saved file is readable by all,
  // as any other file the user creates.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0644 & ~mask) != 0) {
    int err = errno;
    close(fd);
    fail("create", err);
  }
  size_t limit = bytes.size();
  if (AtomicWriteFailAfterBytes >= 0 && (size_t)AtomicWriteFailAfterBytes < limit)
    limit = (size_t)AtomicWriteFailAfterBytes;
  size_t done = 0;
  while (done < limit) {
    ssize_t n = write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      fail("write", err);
    }
    done += (size_t)n;
  }
  if (limit < bytes.size()) {
    close(fd);
    fail("write", ENOSPC);
  }
  if (fsync(fd) != 0) {
    int err = errno;
    close(fd);
    fail("flush", err);
  }
  if (close(fd) != 0) fail("close", errno);
  if (rename(temp.c_str(), path.c_str()) != 0) fail("rename", errno);
}

static bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsSaveTemporaryName(const std::string& fileName) {
  const std::string infix = TempInfix;
  if (EndsWith(fileName, infix)) return fileName.size() > infix.size();
  // "<name>.new." followed by the six characters mkstemp chose.
  size_t tail = infix.size() + 1 + UniqueLength;
  if (fileName.size() <= tail) return false;
  size_t at = fileName.size() - tail;
  if (fileName.compare(at, infix.size() + 1, infix + ".") != 0) return false;
  for (size_t i = fileName.size() - UniqueLength; i < fileName.size(); i++) {
    char c = fileName[i];
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& dataDir) {
  DIR* dir = opendir(dataDir.c_str());
  if (!dir) return;  // a missing directory is reported by whoever reads from it
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!IsSaveTemporaryName(name)) continue;
    std::string path = dataDir + "/" + name;
    struct stat info;
    // lstat: a link is looked at (and removed) itself, never what it points to.
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}
