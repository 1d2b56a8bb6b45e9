#pragma once
// The HTTP side: routes, limits and the request log, on top of the HTTP library.
#include <functional>

#include "command_line.h"
#include "result_store.h"

inline constexpr size_t RequestLineMax = 2048;

// Serves until StopResultsServer is called (from another thread). `ready` runs once the
// port is bound. False when the address cannot be bound.
bool RunResultsServer(const ServerOptions& options, ResultStore& store,
                      const std::function<void()>& ready = nullptr);
void StopResultsServer();
