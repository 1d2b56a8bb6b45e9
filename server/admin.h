#pragma once
// "vontel-results admin ...": an administrator's changes to the stored results, made on
// the database directly.
#include <string>
#include <vector>

std::string AdminUsageText();
// Runs the command in `args` (the words after "admin"); the process's exit status.
int RunAdmin(const std::vector<std::string>& args);
