#pragma once
// The stream time-outs that a firmware update needs at the least.

namespace StreamIO {
class CIoStream;
}

namespace Device {

// Raises the stream's read and write time-outs to the update's minimum when either is lower;
// false when the stream cannot tell its time-outs or take the new ones.
bool RaiseToUpdateTimeouts(StreamIO::CIoStream& stream);

}  // namespace Device
