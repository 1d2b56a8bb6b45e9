#pragma once
// The HTTP side: one thread reads and writes every connection without blocking (epoll), a
// fixed pool of workers runs the requests that reach the database. A slow or silent client
// holds a few kilobytes and a file descriptor, never a worker.
#include <functional>

#include "command_line.h"
#include "result_store.h"

// Serves until StopResultsServer is called (from another thread, or a signal thread).
// `ready` runs once the port is bound. False when the address cannot be bound.
bool RunResultsServer(const ServerOptions& options, ResultStore& store,
                      const std::function<void()>& ready = nullptr);
// Stops accepting, drops connections waiting for a request, lets the requests in the
// workers finish and their answers go out, all within StopSecondsMax.
void StopResultsServer();

inline constexpr double StopSecondsMax = 1.5;
inline constexpr int KeepAliveSeconds = 2;      // an idle kept-alive connection closes
inline constexpr int KeepAliveRequestsMax = 100;
