#pragma once
// Sockets on 127.0.0.1 for the tests, fuzzers and benchmarks that talk to a server.
#include <string>

// A TCP socket bound to a free loopback port, not yet listening; -1 when none could be
// made. `port` gets the port's number.
int BindLoopback(int& port);
// A loopback port nothing is bound to at this moment, for a server started next.
int FreePort();
// "127.0.0.1:<port>"
std::string LoopbackAddress(int port);
