/*
 * Finds the running program's directory from the /proc/self/exe link.
 */
#include "platform/program_path.h"

#include <unistd.h>

std::string ProgramDirectory() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, n);
  size_t slash = path.rfind('/');
  // "/opt/game/run" gives "/opt/game"; a program at "/run" gives "", the same as unknown.
  return slash == std::string::npos ? "" : path.substr(0, slash);
}
