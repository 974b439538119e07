#pragma once
// The size that a PNG file's header gives: the file starts with its signature and the IHDR
// chunk (length 13, "IHDR"), then the width and the height, big-endian.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/Geometry.h"

// (-1, -1) when the bytes do not start a PNG file.
inline CSize PngSize(const std::vector<BYTE>& png) {
  const std::vector<BYTE> start{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (png.size() < 24 || !std::equal(start.begin(), start.end(), png.begin())) return CSize(-1, -1);
  const auto bigEndian32 = [&png](std::size_t at) {
    return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
           png[at + 3];
  };
  return CSize(int(bigEndian32(16)), int(bigEndian32(20)));
}
