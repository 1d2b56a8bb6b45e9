#pragma once
// The model files and the model list of the data directory.
#include <string>

void WriteModels(const std::string& dataDir);
