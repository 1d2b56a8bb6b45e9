/*
 * Saves a file by writing the new bytes to a sibling ending in ".new", flushing them to disk and
 * renaming that sibling over the target, so a reader sees either the whole old file or the whole
 * new one. RemoveStaleTemporaries deletes siblings that a killed save left behind. A test hook can
 * cut a write short, as a full disk would.
 */
#include "shell/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "shell/errors.h"

long AtomicWriteFailAfterBytes = -1;

// WriteFileAtomically writes the new file beside the old one, named with this ending.
static const char TempSuffix[] = ".new";

void RemoveStaleTemporaries(const std::string& dataDir) {
  DIR* dir = opendir(dataDir.c_str());
  if (!dir) return;  // no data directory: nothing was left behind
  // The name must be longer than the ending, so a file named just ".new" stays.
  const size_t suffixLength = sizeof TempSuffix - 1;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > suffixLength &&
        name.compare(name.size() - suffixLength, suffixLength, TempSuffix) == 0)
      unlink((dataDir + "/" + name).c_str());  // a symlink goes, never what it points at
  }
  closedir(dir);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".new";
  auto fail = [&](const char* what, int err) {
    unlink(temp.c_str());
    throw FileError("Could not save " + path + " (" + what + ": " + std::strerror(err) +
                    "). The old file was kept.");
  };
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("create", errno);
  // For example, a hook of 10 with 100 bytes writes 10 bytes and then fails as ENOSPC.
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
  // The bytes are flushed before the rename, so the name never points at unwritten data.
  if (fsync(fd) != 0) {
    int err = errno;
    close(fd);
    fail("flush", err);
  }
  if (close(fd) != 0) fail("close", errno);
  if (rename(temp.c_str(), path.c_str()) != 0) fail("rename", errno);
}
