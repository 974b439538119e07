#pragma once
// A loopback address where connections are refused, for servers a test must not reach.

#include <string>

// "127.0.0.1:PORT" with PORT bound by this process and never listened on, for as long as the
// process runs: a connection there is refused, and no other program can take the port and
// answer, as it could a port only probed free.
std::string ClosedLoopbackAddress();
