/*
 * Writes whole files, reads whole files with a size limit, turning failures into text, and joins
 * paths with "/".
 */
#include "level_io.h"

#include <fstream>
#include <stdexcept>

#include "core/file_read.h"

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), (std::streamsize)bytes.size());
  file.close();
  // Tested after close, so that a failed final flush is also reported.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path, size_t limit, const std::string& what,
                          std::string& bytes) {
  int error = 0;
  TFileProblem problem = ReadRegularFile(path, limit, bytes, &error);
  // An empty string means the file was read whole, and it is passed back as the result.
  return FileProblemText(problem, what, path, error);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // "data" and "a.raw" give "data/a.raw", "data/" gives the same, and an empty dir gives "a.raw".
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}
