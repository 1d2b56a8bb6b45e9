/*
 * Scans /proc/<pid>/status for the VmRSS line and parses its number, skipping the six-character
 * label.
 */
#include "support/process_memory.h"

#include <cstdlib>
#include <fstream>
#include <string>

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
