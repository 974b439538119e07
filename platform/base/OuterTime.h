#pragma once
// The time of outer time-outs (see COuterTimeout), in milliseconds. It passes at the clock's
// pace, but at the real pace while the real-time part of a time-out is under way (see
// CTimeoutWait).

#include <chrono>
#include <cstdint>

double OuterTimeMs();

// A real-time part under way from now until `end` or, when that comes first, until it is
// released with the number returned.
std::uint64_t HoldOuterTime(std::chrono::steady_clock::time_point end);
void ReleaseOuterTime(std::uint64_t hold);
