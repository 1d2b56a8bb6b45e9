#pragma once
// Where the running program's own file lies, for finding what was installed beside it.
#include <string>

// The directory of the running program, without a trailing "/"; empty when unknown.
std::string ProgramDirectory();
