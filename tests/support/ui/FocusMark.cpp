#include "tests/support/ui/FocusMark.h"

#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/SystemInfo.h"
#include "platform/ui/WindowImage.h"

namespace {

// A side of the mark has at least this many dots.
constexpr int kLeastDots = 3;

class CPicture {
 public:
  explicit CPicture(CWnd* window) {
    CBitmap picture;
    picture.Attach(CopyWindowImage(window));
    BITMAP info{};
    if (!picture.m_hObject || !picture.GetBitmap(&info)) return;
    m_width = info.bmWidth;
    m_height = info.bmHeight;
    m_stride = info.bmWidthBytes / int(sizeof(DWORD));
    m_pixels.resize(std::size_t(m_stride) * std::size_t(m_height));
    picture.GetBitmapBits(DWORD(m_pixels.size() * sizeof(DWORD)), m_pixels.data());
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Red, green and blue of a pixel inside the picture (the bits are 0x00RRGGBB).
  DWORD At(int x, int y) const { return m_pixels[std::size_t(y * m_stride + x)] & 0xFFFFFF; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  bool IsInk(int x, int y) const {
    const DWORD c = At(x, y);
    const int luminance =
        (int((c >> 16) & 0xFF) * 299 + int((c >> 8) & 0xFF) * 587 + int(c & 0xFF) * 114) / 1000;
    return luminance < 128;
  }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  std::vector<DWORD> m_pixels;
};

// The colour of the mark, as the picture holds it.
DWORD MarkColour() {
  const COLORREF c = GetSysColor(COLOR_BTNTEXT);
  return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | DWORD(GetBValue(c));
}

// The longest dotted run along the line through (x, y) in the direction (dx, dy): pixels of
// the mark's colour every other pixel, with pixels of other colours between them. Its first and
// last dot, by their position along the line; false without a run of the least length.
bool LongestRun(const CPicture& picture, int x, int y, int dx, int dy, int& first, int& last) {
  const int length = dx ? picture.Width() : picture.Height();
  const DWORD mark = MarkColour();
  std::vector<bool> marked(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) marked[std::size_t(i)] = picture.At(x + i * dx, y + i * dy) == mark;
  int best = 0;
  for (int start = 0; start < length; ++start) {
    if (!marked[std::size_t(start)]) continue;
    int end = start;
    while (end + 2 < length && !marked[std::size_t(end + 1)] && marked[std::size_t(end + 2)]) end += 2;
    const int dots = (end - start) / 2 + 1;
    if (dots > best) {
      best = dots;
      first = start;
      last = end;
    }
  }
  return best >= kLeastDots;
}

}  // namespace

std::optional<SFocusMark> FindFocusMark(CWnd* window) {
  const CPicture picture(window);
  // The top and bottom sides: the first and last rows with a dotted run.
  int top = -1, bottom = -1, left = 0, right = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    int first = 0, last = 0;
    if (!LongestRun(picture, 0, y, 1, 0, first, last)) continue;
    if (top < 0) {
      top = y;
      left = first;
      right = last;
    }
    bottom = y;
  }
  if (top < 0 || bottom <= top) return std::nullopt;
  // The left and right sides run down the columns at the ends of the top side, give or take
  // the pixel that the dots' alternation shifts them by.
  auto side = [&](int x) {
    for (int column : {x, x - 1, x + 1}) {
      int first = 0, last = 0;
      if (column >= 0 && LongestRun(picture, column, 0, 0, 1, first, last) && first <= top + 1 &&
          last >= bottom - 1)
        return column;
    }
    return -1;
  };
  const int leftSide = side(left), rightSide = side(right);
  if (leftSide < 0 || rightSide < 0) return std::nullopt;
  SFocusMark found;
  found.rect = CRect(leftSide, top, rightSide + 1, bottom + 1);
  const DWORD mark = MarkColour();
  bool clear = true;
  auto look = [&](int x, int y) {
    if (picture.Inside(x, y) && picture.At(x, y) != mark && picture.IsInk(x, y)) clear = false;
  };
  for (int x = leftSide; x <= rightSide; ++x) {
    look(x, top);
    look(x, bottom);
  }
  for (int y = top; y <= bottom; ++y) {
    look(leftSide, y);
    look(rightSide, y);
    look(rightSide + 1, y);
  }
  found.clearOfInk = clear;
  for (int y = top + 1; y < bottom && !found.aroundInk; ++y)
    for (int x = leftSide + 1; x < rightSide && !found.aroundInk; ++x) found.aroundInk = picture.IsInk(x, y);
  return found;
}
