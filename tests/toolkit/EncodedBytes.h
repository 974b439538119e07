#pragma once
// A picture encoded whole into memory, as the tests compare its bytes or read it back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "toolkit/ImageObj.h"

// Empty, after a failed expectation, when the encoding fails.
inline std::vector<BYTE> EncodeToBytes(CImageObj& image, DWORD type) {
  BYTE* buffer = nullptr;
  std::int32_t size = 0;
  EXPECT_TRUE(image.EncodeToMemory(buffer, size, type)) << image.GetLastError();
  std::vector<BYTE> bytes(buffer, buffer + (buffer ? size : 0));
  std::free(buffer);
  return bytes;
}
