/*
 * Copies the control's window image into 32-bit pixels and keeps, row by row, the colour of each
 * pixel that lies within kRings pixels of any edge.
 */
#include "tests/support/ui/ControlFrame.h"

#include "platform/gdi/Bitmap.h"
#include "platform/ui/WindowImage.h"

namespace {

constexpr int kRings = 2;

}  // namespace

std::vector<DWORD> ControlFrame(CWnd* control) {
  CBitmap picture;
  picture.Attach(CopyWindowImage(control));
  BITMAP info{};
  if (!picture.m_hObject || !picture.GetBitmap(&info)) return {};
  const int stride = info.bmWidthBytes / int(sizeof(DWORD));
  std::vector<DWORD> pixels(std::size_t(stride) * std::size_t(info.bmHeight));
  picture.GetBitmapBits(DWORD(pixels.size() * sizeof(DWORD)), pixels.data());
  std::vector<DWORD> frame;
  for (int y = 0; y < info.bmHeight; ++y) {
    for (int x = 0; x < info.bmWidth; ++x) {
      // For a 10 by 10 picture the inner square runs from 2 to 7 on each axis, so 64 of the 100
      // pixels are kept; a picture 4 high keeps every row.
      const bool onRing =
          x < kRings || y < kRings || x >= info.bmWidth - kRings || y >= info.bmHeight - kRings;
      if (onRing) frame.push_back(pixels[std::size_t(y * stride + x)] & 0xFFFFFF);
    }
  }
  return frame;
}
