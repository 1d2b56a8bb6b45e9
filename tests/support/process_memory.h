#pragma once
#include <sys/types.h>

// The resident memory of process `pid` in kilobytes, from /proc; -1 when it cannot be read.
long ResidentKilobytes(pid_t pid);
