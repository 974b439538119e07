#pragma once
// The times that the instruments' firmware-update steps share.

namespace Device {

// An update raises the stream's read and write time-outs to this when either is lower.
inline constexpr int kUpdateMinimumTimeoutMs = 3000;
// The binary request that switches an instrument's application to its boot loader waits this
// long for its answer.
inline constexpr int kBootLoaderSwitchTimeoutMs = 3000;
// The pause before each entry string of the burst that follows that request.
inline constexpr int kBootLoaderEntryPauseMs = 50;

}  // namespace Device
