#include "core/file_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, size_t limit, TFileProblem& problem, int* error) {
  if (error) *error = 0;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error) *error = errno;
    problem = errno == ENOENT || errno == ENOTDIR ? TFileProblem::Missing : TFileProblem::Unreadable;
    // A FIFO without a writer opens at once; one that cannot (ENXIO) is no file either.
    if (errno == ENXIO) problem = TFileProblem::NotRegular;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    if (error) *error = errno;
    close(fd);
    problem = TFileProblem::Unreadable;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    problem = TFileProblem::NotRegular;
    return -1;
  }
  if ((unsigned long long)st.st_size > limit) {
    close(fd);
    problem = TFileProblem::TooLarge;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  problem = TFileProblem::None;
  return fd;
}

TFileProblem ReadRegularFile(const std::string& path, size_t limit, std::string& bytes,
                             int* error) {
  bytes.clear();
  if (error) *error = 0;
  TFileProblem problem;
  // The size is checked while reading, so a file that grows meanwhile is cut at the limit
  // too; here the limit is only the read's, the size on disk may exceed it.
  int fd = OpenRegularFile(path, (size_t)-1, problem, error);
  if (fd < 0) return problem;
  char buffer[65536];
  for (;;) {
    size_t room = limit + 1 - bytes.size();  // one byte past the limit tells a longer file
    ssize_t n = read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = errno;
      close(fd);
      return TFileProblem::Unreadable;
    }
    if (n == 0) break;
    bytes.append(buffer, (size_t)n);
    if (bytes.size() > limit) {
      bytes.resize(limit);
      close(fd);
      return TFileProblem::TooLarge;
    }
  }
  close(fd);
  return TFileProblem::None;
}

bool RegularFileExists(const std::string& path) {
  TFileProblem problem;
  int fd = OpenRegularFile(path, (size_t)-1, problem);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::string FileProblemText(TFileProblem problem, const std::string& what,
                            const std::string& path, int error) {
  std::string reason = error ? std::string(" (") + std::strerror(error) + ")" : std::string();
  switch (problem) {
    case TFileProblem::None:
      return std::string();
    case TFileProblem::Missing:
      return "The " + what + " " + path + " is missing.";
    case TFileProblem::NotRegular:
      return "The " + what + " " + path + " is not a regular file (a directory, device or pipe).";
    case TFileProblem::TooLarge:
      return "The " + what + " " + path + " is far too large to be a " + what + ".";
    case TFileProblem::Unreadable:
      break;
  }
  return "Could not read the " + what + " " + path + reason + ".";
}
