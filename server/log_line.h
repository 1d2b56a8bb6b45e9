#pragma once
// The request log on standard error: one line per request, every byte a client chose
// written as an escape when it is not plain printable ASCII, so no client can forge a
// line or send terminal controls to whoever reads the log.
#include <string>

// Bytes outside 0x20-0x7E, and '"' and '\\', as \xHH; cut to `max` bytes of input with "...".
std::string EscapeForLog(const std::string& text, size_t max = 200);
void LogRequest(const std::string& client, const std::string& method, const std::string& target,
                const std::string& version, int status, size_t bytes);
