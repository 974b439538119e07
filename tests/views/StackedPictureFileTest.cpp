#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestEnvironment.h"
#include "toolkit/ImageObj.h"
#include "views/StackedPictureFile.h"

namespace {

constexpr int kWidth = 12;
constexpr int kStripHeight = 3;

// A picture of two strips, the first of the picture's shape; false when the second is refused.
bool StackStrips(const std::string& path, DWORD secondWidth, DWORD secondBitsPerPixel) {
  CStackedPictureFile picture;
  if (picture.Start(CString::FromUtf8(path), IMAGE_TYPE_PNG, kWidth, 2 * kStripHeight, 90) !=
      CStackedPictureFile::NStart::Started) {
    ADD_FAILURE() << path << " was not started";
    return false;
  }
  CImageObj first, second;
  EXPECT_TRUE(first.Create(kWidth, kStripHeight, 24, IMAGE_TYPE_UNKNOWN));
  EXPECT_TRUE(second.Create(secondWidth, kStripHeight, secondBitsPerPixel, IMAGE_TYPE_UNKNOWN));
  EXPECT_TRUE(picture.AddStrip(first));
  return picture.AddStrip(second) && picture.Finish();
}

// A strip of another shape than the picture fails the picture, and no file takes the name,
// rather than one that shows the strip as black rows.
TEST(StackedPictureFile, AStripOfAnotherShapeFailsThePicture) {
  struct SCase {
    const char* what;
    DWORD width;
    DWORD bitsPerPixel;
  };
  const SCase cases[] = {
      {"narrower", kWidth - 1, 24}, {"wider", kWidth + 4, 24}, {"8 bits a pixel", kWidth, 8}};
  for (const SCase& c : cases) {
    const std::string path = TestPath(std::to_string(&c - cases) + ".png");
    EXPECT_FALSE(StackStrips(path, c.width, c.bitsPerPixel)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
  }
  const std::string path = TestPath("same.png");
  EXPECT_TRUE(StackStrips(path, kWidth, 24)) << "a strip of the picture's shape";
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
